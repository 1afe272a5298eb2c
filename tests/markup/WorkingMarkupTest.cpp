#include "markup/WorkingMarkup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace lumetta;

namespace {

// The unwrapping as the engine first did it: the whole rest always written
// out, each "<#" and its ">" erased in place. Simple and slow, and so what
// the working markup must read as, as far as its Rest() reaches.
class ErasingMarkup {
public:
    explicit ErasingMarkup(std::string text) : text_(std::move(text)) {}
    std::string_view Rest() const { return std::string_view(text_).substr(front_); }
    void Consume(std::size_t count) { front_ += count; }
    void Clear() { front_ = text_.size(); }
    void UnwrapHashTags()
    {
        const std::size_t p = text_.find("<#", front_);
        if (p == std::string::npos)
            return;
        const std::size_t q = text_.find('>', p + 2);
        if (q != std::string::npos)
            text_.erase(q, 1);
        text_.erase(p, 1);
    }

private:
    std::string text_;
    std::size_t front_ = 0;
};

// Markup of the bytes that unwrapping and the scan react to.
std::string RandomMarkup(std::mt19937& random)
{
    static const char* const kPieces[] = {"<#", ">", "<", "#", "a", " ", "<B>", "x>", "<>#", "<<#"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::string markup;
    for (int n = length(random); n > 0; --n)
        markup += kPieces[piece(random)];
    return markup;
}

} // namespace

// Driven as the line layout drives it: a run, an unwrapping, a tag, over and
// over; what each step sees is what the erasing form shows.
TEST(WorkingMarkup, ReadsAsErasingEachHashTagInPlace)
{
    std::mt19937 random(22);
    for (int round = 0; round < 20000; ++round) {
        const std::string markup = RandomMarkup(random);
        WorkingMarkup working(markup);
        ErasingMarkup erasing(markup);
        for (int step = 0; step < 200 && !working.Empty(); ++step) {
            const std::string_view rest = working.Rest();
            const std::string_view whole = erasing.Rest();
            ASSERT_EQ(whole.substr(0, rest.size()), rest) << markup;
            const std::size_t tagEnd = whole.find('>');
            const std::size_t runEnd = whole.find_first_of("< ");
            ASSERT_TRUE(rest.size() == whole.size() ||
                        (tagEnd != std::string_view::npos && tagEnd < rest.size() && runEnd < rest.size()))
                << markup;
            const std::size_t run = runEnd == std::string_view::npos ? rest.size() : runEnd + (rest[runEnd] == ' ');
            working.Consume(run);
            erasing.Consume(run);
            working.UnwrapHashTags();
            erasing.UnwrapHashTags();
            if (!working.StartsWith('<'))
                continue;
            const std::size_t end = working.Rest().find('>');
            if (end == std::string_view::npos) {
                working.Clear();
                erasing.Clear();
            } else {
                working.Consume(end + 1);
                erasing.Consume(end + 1);
            }
        }
        ASSERT_EQ(working.Empty(), erasing.Rest().empty()) << markup;
    }
}
