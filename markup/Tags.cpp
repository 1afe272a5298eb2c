/*
 * Picks the handler for a tag in two steps: one letter indexes a table of selectors, and the
 * selector looks at more of the tag where several share that letter. A null result at either step
 * means the tag has no handler. The two functions at the end cut attribute text out of a tag for
 * the handlers to read.
 */
#include "markup/Tags.h"

#include "markup/TextUtils.h"

#include <array>

namespace lumetta {

namespace {

TagHandler OpenB(std::string_view m)
{
    // Patterns ending in ">" take no attributes, so "<BR/>" matches nothing here; those without
    // it, such as "<BODY", do.
    if (StartsWithNoCase(m, "<BR>"))
        return LineBreak;
    if (StartsWithNoCase(m, "<B>"))
        return AddBold;
    if (StartsWithNoCase(m, "<BLINK"))
        return OpenBlink;
    if (StartsWithNoCase(m, "<BODY"))
        return Body;
    return nullptr;
}

TagHandler OpenI(std::string_view m)
{
    if (StartsWithNoCase(m, "<I>"))
        return AddItalic;
    if (StartsWithNoCase(m, "<IND"))
        return Indent;
    if (StartsWithNoCase(m, "<IMG"))
        return Image;
    return nullptr;
}

TagHandler OpenS(std::string_view m)
{
    if (StartsWithNoCase(m, "<S>"))
        return AddStrikeOut;
    if (StartsWithNoCase(m, "<SUB>"))
        return OpenSubscript;
    if (StartsWithNoCase(m, "<SUP>"))
        return OpenSuperscript;
    if (StartsWithNoCase(m, "<SHAD>"))
        return OpenShadow;
    return nullptr;
}

TagHandler OpenU(std::string_view m) { return StartsWithNoCase(m, "<UL>") ? OpenList : AddUnderline; }

// Any other closer in B, "</BODY>" included, ends bold.
TagHandler CloseB(std::string_view m) { return StartsWithNoCase(m, "</BL") ? CloseBlink : RemoveBold; }

TagHandler CloseS(std::string_view m)
{
    // "</SUB>" and "</SUP>" both have U here and "</SHAD>" has H; "</S>" has ">", which falls
    // through to strikeout.
    const char fourth = m.size() > 3 ? FoldCase(m[3]) : '\0';
    if (fourth == 'U')
        return CloseSubSuperscript;
    if (fourth == 'H')
        return CloseShadow;
    return RemoveStrikeOut;
}

using Selector = TagHandler (*)(std::string_view markup);

// For letters with a single handler: "<HR>" and "<H1>" both give HorizontalRule. StartsParagraph
// counts on this for P, L and H, so narrowing one of them means changing it too.
template <TagHandler handler> TagHandler Always(std::string_view) { return handler; }

struct LetterTable {
    std::array<Selector, 26> ByLetter{};
    Selector operator[](char letter) const
    {
        const char c = FoldCase(letter);
        // Letters without an entry are null from the initialiser, and "/" or "#" is no letter, so
        // neither reaches a selector.
        return (c >= 'A' && c <= 'Z') ? ByLetter[static_cast<std::size_t>(c - 'A')] : nullptr;
    }
};

constexpr std::size_t L(char c) { return static_cast<std::size_t>(c - 'A'); }

// Opening tags, keyed by their second character.
const LetterTable kOpening = [] {
    LetterTable t;
    t.ByLetter[L('A')] = Always<OpenAnchor>;
    t.ByLetter[L('B')] = OpenB;
    t.ByLetter[L('F')] = Always<OpenFont>;
    t.ByLetter[L('H')] = Always<HorizontalRule>;
    t.ByLetter[L('I')] = OpenI;
    t.ByLetter[L('L')] = Always<ListItem>;
    t.ByLetter[L('P')] = Always<OpenParagraph>;
    t.ByLetter[L('R')] = Always<OpenRotation>;
    t.ByLetter[L('S')] = OpenS;
    t.ByLetter[L('U')] = OpenU;
    t.ByLetter[L('Z')] = Always<OpenHidden>;
    return t;
}();

// Closing tags, keyed by their third character.
const LetterTable kClosing = [] {
    LetterTable t;
    t.ByLetter[L('A')] = Always<CloseAnchor>;
    t.ByLetter[L('B')] = CloseB;
    t.ByLetter[L('F')] = Always<CloseFont>;
    t.ByLetter[L('I')] = Always<RemoveItalic>;
    t.ByLetter[L('P')] = Always<CloseParagraph>;
    t.ByLetter[L('R')] = Always<CloseRotation>;
    t.ByLetter[L('S')] = CloseS;
    t.ByLetter[L('U')] = Always<CloseUnderlineOrList>;
    t.ByLetter[L('Z')] = Always<CloseHidden>;
    return t;
}();

TagHandler Select(const LetterTable& table, std::string_view markup, std::size_t keyIndex)
{
    // A tag cut off before its key letter, such as "</" with key index 2, has no handler.
    if (markup.size() <= keyIndex)
        return nullptr;
    const Selector selector = table[markup[keyIndex]];
    return selector ? selector(markup) : nullptr;
}

} // namespace

// The list depth is state, so this choice is made by the handler itself.
void CloseUnderlineOrList(std::string_view m, LinePass& pass)
{
    if (StartsWithNoCase(m, "</UL>") && pass.State.Flow.ListLevel > 0)
        CloseList(m, pass);
    else
        RemoveUnderline(m, pass);
}

// RoleOf in the text analysis compares the returned pointer with Image, LineBreak and Indent,
// after a filter on the tag's letter: a new tag for one of these under another letter must be let
// through there as well.
TagHandler OpeningTagHandler(std::string_view markup) { return Select(kOpening, markup, 1); }

TagHandler ClosingTagHandler(std::string_view markup) { return Select(kClosing, markup, 2); }

std::string_view TagText(std::string_view markup, int start)
{
    const int p = FindExact(">", markup);
    return Piece(markup, start, p - 1);
}

std::string_view AttributeValue(std::string_view tagText, std::string_view name, int skip)
{
    // Positions count from 1. In ' a="90"' the name "a" is at 2, and skip 2 starts the rest at the
    // opening quote, giving 90. A missing name gives 0, so OpenFont tests for the name before it
    // asks.
    const int p = FindNoCase(name, tagText);
    const std::string_view rest = Piece(tagText, p + skip, static_cast<int>(tagText.size()));
    const auto open = rest.find('"');
    if (open == std::string_view::npos)
        return {};
    const auto close = rest.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    // A view into tagText, valid only as long as the markup behind it.
    return rest.substr(open + 1, close - open - 1);
}

} // namespace lumetta
