// Unicode's own line-breaking cases, laid out through the engine: at a width
// of one pixel every piece between two break opportunities takes a line of
// its own, so the lines drawn show where the engine breaks.

#include "markup/TextCodec.h"
#include "tests/markup/LayoutFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace lumetta;
using namespace lumetta::test;

namespace {

// The Unicode data file as a system package installs it. The test reads it in place and skips when
// it cannot be opened.
const char* const kTestFile = "/usr/share/unicode/auxiliary/LineBreakTest.txt";

// Encodes one code point in one to four bytes without checking its range; ParseCase passes only
// what Expressible lets through, so no surrogate arrives. U+00E9 takes the second branch: 0xC0 | 3
// gives C3 and 0x80 | 0x29 gives A9.
std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

struct BreakCase {
    std::string Line;
    std::string Markup;
    std::vector<std::size_t> Breaks; // in characters, inside the text
};

// Control characters, surrogates and the markup's own delimiters cannot be
// written as text of the markup.
bool Expressible(char32_t c)
{
    return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && !(c >= 0xD800 && c <= 0xDFFF) && c != '<' && c != '>' && c != '&';
}

// Turns one line into markup and the break offsets expected in it. "÷ 0061 × 0020 ÷ 0062 ÷" gives
// the text "a b" and Breaks {2}: the first sign stands before any character and is skipped, the
// last records 3 and is taken off again. Blank and comment-only lines hold no characters and give
// nullopt.
std::optional<BreakCase> ParseCase(const std::string& line)
{
    const std::string body = line.substr(0, line.find('#'));
    std::istringstream in(body);
    BreakCase c;
    c.Line = line;
    std::string token;
    std::size_t characters = 0;
    while (in >> token) {
        if (token == "\xC3\xB7") { // ÷
            if (characters > 0)
                c.Breaks.push_back(characters);
        } else if (token != "\xC3\x97") { // ×
            // A token that is neither sign nor a hexadecimal number makes stoul throw, which fails
            // the test instead of passing over a changed format.
            const auto code = static_cast<char32_t>(std::stoul(token, nullptr, 16));
            // One such character drops the whole case: leaving out just that character would shift
            // the offsets and give its neighbours a different context.
            if (!Expressible(code))
                return std::nullopt;
            c.Markup += Utf8(code);
            ++characters;
        }
    }
    if (characters == 0)
        return std::nullopt;
    if (!c.Breaks.empty() && c.Breaks.back() == characters)
        c.Breaks.pop_back(); // the end of the text
    return c;
}

// Runs sharing a bottom edge are joined as one line, and the map hands the lines over from top to
// bottom. The offset of each line but the first is a break: lines of 2, 1 and 3 characters give
// {2, 3}.
std::vector<std::size_t> EngineBreaks(const std::string& markup)
{
    const Layout l = RunLayout(markup, {0, 0, 1, 1000000});
    std::map<int, std::string> lines;
    for (const DrawOp& op : l.ops)
        if (op.Kind == OpKind::Text)
            lines[op.Rect.Bottom] += op.Text;
    std::vector<std::size_t> breaks;
    std::size_t characters = 0;
    for (const auto& [bottom, text] : lines) {
        if (characters > 0)
            breaks.push_back(characters);
        // Counted after decoding, since BreakCase::Breaks counts characters and not UTF-8 bytes.
        characters += DecodeText(text).size();
    }
    return breaks;
}

} // namespace

TEST(LineBreakConformance, AgreesWithUnicodesCases)
{
    std::ifstream file(kTestFile);
    if (!file)
        GTEST_SKIP() << kTestFile << " is missing (Debian's unicode-data)";
    std::size_t cases = 0;
    std::vector<std::string> disagreeing;
    std::string line;
    while (std::getline(file, line)) {
        const std::optional<BreakCase> c = ParseCase(line);
        if (!c)
            continue;
        ++cases;
        if (EngineBreaks(c->Markup) != c->Breaks)
            disagreeing.push_back(c->Line);
    }
    // Guards against a file that opens but yields few cases, where the share below would prove
    // little.
    ASSERT_GT(cases, 5000u);
    RecordProperty("cases", static_cast<int>(cases));
    RecordProperty("disagreeing", static_cast<int>(disagreeing.size()));
    std::string sample;
    for (std::size_t i = 0; i < disagreeing.size() && i < 10; ++i)
        sample += disagreeing[i] + "\n";
    // Up to one case in a hundred may disagree: of 6000 cases, 60 pass and 61 fail. The message
    // shows ten at most.
    EXPECT_LE(disagreeing.size() * 100, cases) << disagreeing.size() << " of " << cases << " disagree, e.g.\n"
                                               << sample;
}
