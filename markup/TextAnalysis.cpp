#include "markup/TextAnalysis.h"

#include "markup/Tags.h"
#include "markup/TextCodec.h"
#include "markup/TextUtils.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <array>
#include <memory>

namespace lumetta {

namespace {

// A long paragraph is analysed a window at a time, so that the text ahead of
// a line costs no more than its share however far the paragraph goes.
constexpr std::size_t kWindow = 16 * 1024;
// How much of the text before a window its analysis reads, for the rules
// that look back.
constexpr std::size_t kContextUnits = 32;

constexpr char16_t kObjectReplacement = 0xFFFC; // what a picture is to the algorithms
constexpr char16_t kLineSeparator = 0x2028;     // a break inside the paragraph

constexpr char16_t kTab = 0x0009; // what an indentation is to them

enum class TagRole { None, Picture, LineBreak, Indent, ParagraphStart };

TagRole RoleOf(std::string_view tag)
{
    if (tag.size() > 1 && tag[1] == '/') {
        if (StartsWithNoCase(tag, "</UL>"))
            return TagRole::ParagraphStart;
        return ClosingTagHandler(tag) == CloseParagraph ? TagRole::LineBreak : TagRole::None;
    }
    const TagHandler handler = OpeningTagHandler(tag);
    if (handler == Image)
        return TagRole::Picture;
    if (handler == LineBreak)
        return TagRole::LineBreak;
    if (handler == Indent)
        return TagRole::Indent;
    if (handler == OpenParagraph || handler == ListItem || handler == OpenList || handler == HorizontalRule)
        return TagRole::ParagraphStart;
    return TagRole::None;
}

// The paragraph's text in UTF-16, each unit with the offset of the markup
// character it comes from, and the offsets of the tags standing between
// characters.
struct ParagraphText {
    std::u16string Units;
    std::vector<std::size_t> At;
    std::vector<std::size_t> Tags;       // the "<" of every tag read
    std::vector<std::size_t> TagsBefore; // for each tag, how many units came before it
    std::size_t End = 0;
    bool EndsParagraph = false;

    void Add(char32_t code, std::size_t offset)
    {
        if (code > 0xFFFF) {
            Units += static_cast<char16_t>(U16_LEAD(code));
            Units += static_cast<char16_t>(U16_TRAIL(code));
            At.push_back(offset);
            At.push_back(offset);
        } else {
            Units += static_cast<char16_t>(code);
            At.push_back(offset);
        }
    }
};

char32_t DecodeAt(std::string_view markup, std::size_t& i)
{
    static constexpr std::array<std::pair<std::string_view, char>, 4> kEntities{
        {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}}};
    if (markup[i] == '&') {
        for (const auto& [entity, c] : kEntities) {
            if (StartsWithNoCase(markup.substr(i), entity)) {
                i += entity.size();
                return static_cast<char32_t>(c);
            }
        }
    }
    char32_t code = 0;
    i += DecodeChar(markup.substr(i), code);
    return code;
}

ParagraphText ReadParagraph(std::string_view markup, std::size_t offset)
{
    ParagraphText text;
    std::size_t i = offset;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            const std::size_t at = i;
            text.Add(DecodeAt(markup, i), at);
            continue;
        }
        const std::string_view tag = markup.substr(i);
        const TagRole role = RoleOf(tag);
        const auto close = tag.find('>');
        if (role == TagRole::ParagraphStart || close == std::string_view::npos || i - offset >= kWindow) {
            text.EndsParagraph = role == TagRole::ParagraphStart || close == std::string_view::npos;
            break;
        }
        text.Tags.push_back(i);
        text.TagsBefore.push_back(text.Units.size());
        if (role == TagRole::Picture)
            text.Add(kObjectReplacement, i);
        else if (role == TagRole::LineBreak)
            text.Add(kLineSeparator, i);
        else if (role == TagRole::Indent) // a jump of the pen, as a tab is
            text.Add(kTab, i);
        i += close + 1;
    }
    text.End = std::min(i, markup.size());
    return text;
}

struct BreakIteratorClose {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
struct BidiClose {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// Opening a line-break iterator loads its rules: one per thread is kept.
UBreakIterator* LineBreaker()
{
    static thread_local std::unique_ptr<UBreakIterator, BreakIteratorClose> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UBreakIterator, BreakIteratorClose> it(ubrk_open(UBRK_LINE, "", nullptr, 0, &status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return breaker.get();
}

bool IsRightToLeftClass(UCharDirection d)
{
    switch (d) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE: return true;
    default: return false;
    }
}

// What a text whose every character reads left to right needs no bidi run for.
struct Directions {
    bool NeedsBidi = false;
    int FirstStrongLevel = -1; // -1 without a strong character
};

Directions ScanDirections(std::u16string_view units)
{
    Directions found;
    for (std::size_t i = 0; i < units.size();) {
        UChar32 c;
        U16_NEXT(units.data(), i, units.size(), c);
        if (c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
            continue;
        const UCharDirection d = u_charDirection(c);
        if (found.FirstStrongLevel < 0 && (d == U_LEFT_TO_RIGHT || d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC))
            found.FirstStrongLevel = d == U_LEFT_TO_RIGHT ? 0 : 1;
        if (IsRightToLeftClass(d)) {
            found.NeedsBidi = true;
            if (found.FirstStrongLevel >= 0)
                break;
        }
    }
    return found;
}

int LevelOf(TextDirection direction) { return direction == TextDirection::RightToLeft ? 1 : 0; }

} // namespace

bool StartsParagraph(std::string_view tag) { return RoleOf(tag) == TagRole::ParagraphStart; }

void ParagraphAnalysis::Analyse(std::string_view markup, std::size_t offset, Start start, TextDirection direction,
                                TextDirection neutral)
{
    ParagraphText text = ReadParagraph(markup, offset);

    std::u16string units;
    std::size_t contextUnits = 0;
    if (start == Start::SameParagraph) {
        for (std::size_t i = 0; i < context_.size(); ++i) {
            if (contextAt_[i] < offset) {
                units += context_[i];
                ++contextUnits;
            }
        }
    }
    units += text.Units;

    start_ = offset;
    end_ = text.End;
    flags_.assign(end_ - start_, 0);

    const Directions directions = ScanDirections(text.Units);
    if (start == Start::NewParagraph) {
        if (direction != TextDirection::Auto)
            paragraphLevel_ = static_cast<std::uint8_t>(LevelOf(direction));
        else
            paragraphLevel_ = static_cast<std::uint8_t>(directions.FirstStrongLevel >= 0 ? directions.FirstStrongLevel
                                                                                         : LevelOf(neutral));
    }
    bidi_ = directions.NeedsBidi || paragraphLevel_ != 0;

    if (bidi_ && !units.empty()) {
        std::unique_ptr<UBiDi, BidiClose> bidi(ubidi_open());
        UErrorCode status = U_ZERO_ERROR;
        ubidi_setPara(bidi.get(), units.data(), static_cast<int32_t>(units.size()), paragraphLevel_, nullptr, &status);
        const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
        if (levels && U_SUCCESS(status)) {
            for (std::size_t u = contextUnits; u < units.size(); ++u) {
                const std::size_t from = text.At[u - contextUnits];
                const std::size_t to = u + 1 < units.size() ? text.At[u + 1 - contextUnits] : end_;
                // Every byte of the character, up to the next one or a tag.
                for (std::size_t b = from; b < to && b < end_ && (b == from || markup[b] != '<'); ++b)
                    flags_[b - start_] = static_cast<std::uint8_t>(std::min<int>(levels[u], kLevelMask));
            }
        }
    }

    // A line may always break at the start of a paragraph, and where the
    // rules allow inside it.
    std::vector<bool> breakBefore(text.Units.size() + 1, false);
    breakBefore[0] = start == Start::NewParagraph;
    breakBefore[text.Units.size()] = true;
    if (UBreakIterator* breaker = LineBreaker(); breaker && !units.empty()) {
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(breaker, units.data(), static_cast<int32_t>(units.size()), &status);
        for (int32_t b = U_SUCCESS(status) ? ubrk_first(breaker) : UBRK_DONE; b != UBRK_DONE; b = ubrk_next(breaker)) {
            if (static_cast<std::size_t>(b) > contextUnits)
                breakBefore[static_cast<std::size_t>(b) - contextUnits] = true;
        }
    }
    for (std::size_t u = 0; u < text.Units.size(); ++u) {
        if (breakBefore[u] && (u == 0 || text.At[u] != text.At[u - 1]))
            flags_[text.At[u] - start_] |= kBreakBefore | kPieceEnd;
    }
    // A tag ends a piece when the text after it starts one.
    for (std::size_t t = 0; t < text.Tags.size(); ++t) {
        if (breakBefore[text.TagsBefore[t]])
            flags_[text.Tags[t] - start_] |= kPieceEnd;
        const std::size_t u = text.TagsBefore[t];
        if (u < text.At.size() && text.At[u] == text.Tags[t])
            flags_[text.Tags[t] - start_] |= kCharacterTag;
    }

    const std::size_t keep = std::min(kContextUnits, units.size());
    context_ = units.substr(units.size() - keep);
    contextAt_.assign(keep, 0);
    for (std::size_t i = 0; i < keep; ++i) {
        const std::size_t u = units.size() - keep + i;
        contextAt_[i] = u >= contextUnits ? text.At[u - contextUnits] : 0;
    }
}

} // namespace lumetta
