// Text of every language on the fixed canvas (6 x 14 pixels a character):
// breaks where Unicode allows them, right-to-left and mixed paragraphs in
// their visual order.

#include "markup/TextCodec.h"
#include "tests/markup/LayoutFixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace lumetta;
using namespace lumetta::test;
using Lines = std::vector<std::string>;

namespace {

const TRect kWide{0, 0, 200, 1000};

// Each drawn line as its runs, left to right: "text@x", with "/N" for a run
// of odd level N.
Lines VisualLines(const Layout& l)
{
    std::map<int, std::map<int, std::string>> rows;
    for (const DrawOp& op : l.ops) {
        if (op.Kind != OpKind::Text)
            continue;
        std::string run = op.Text + "@" + std::to_string(op.Rect.Left);
        if (op.Level % 2 == 1)
            run += "/" + std::to_string(op.Level);
        rows[op.Rect.Top][op.Rect.Left] = run;
    }
    Lines lines;
    for (const auto& [bottom, runs] : rows) {
        std::string line;
        for (const auto& [left, run] : runs)
            line += (line.empty() ? "" : " | ") + run;
        lines.push_back(line);
    }
    return lines;
}

// Each drawn line's text in the order it was drawn, which is the markup's.
Lines LogicalLines(const Layout& l)
{
    std::map<int, std::string> rows;
    for (const DrawOp& op : l.ops)
        if (op.Kind == OpKind::Text)
            rows[op.Rect.Top] += op.Text;
    Lines lines;
    for (const auto& [bottom, text] : rows)
        lines.push_back(text);
    return lines;
}

std::string Joined(const Lines& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

} // namespace

struct VisualCase {
    const char* name;
    const char* markup;
    TextDirection direction;
    Lines visual;
};

class VisualOrderTest : public testing::TestWithParam<VisualCase> {};

TEST_P(VisualOrderTest, RunsStandInTheirVisualOrder)
{
    const VisualCase& c = GetParam();
    MarkupArgs args;
    args.Direction = c.direction;
    EXPECT_EQ(VisualLines(RunLayout(c.markup, kWide, args)), c.visual);
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, VisualOrderTest,
    testing::Values(
        // A right-to-left paragraph is aligned to the right, its words from the right.
        VisualCase{"hebrew", "שלום עולם", TextDirection::Auto, {"עולם@146/1 |  @170/1 | שלום@176/1"}},
        VisualCase{"arabic", "مرحبا بالعالم", TextDirection::Auto, {"بالعالم@122/1 |  @164/1 | مرحبا@170/1"}},
        // Latin and numbers inside Hebrew keep their own order; the spaces at the joins stay.
        VisualCase{"mixed",
                   "גיבוי to Disk 123 כל יום",
                   TextDirection::Auto,
                   {"יום@56/1 |  @74/1 | כל@80/1 |  @92/1 | to@98 |  @110 | Disk@116 |  @140 | 123@146 |  @164/1 | "
                    "גיבוי@170/1"}},
        // An English paragraph keeps a Hebrew phrase in its place, read from the right.
        VisualCase{"hebrewInEnglish",
                   "Back up כל יום now",
                   TextDirection::Auto,
                   {"Back@1 |  @25 | up@31 |  @43 | יום@49/1 |  @67/1 | כל@73/1 |  @85 | now@91"}},
        // The owner's direction wins over the first strong character.
        VisualCase{"forcedRtl", "Hi there", TextDirection::RightToLeft, {"Hi@152 |  @164 | there@170"}},
        VisualCase{"absoluteLeft", "<P align=\"left\">שלום", TextDirection::Auto, {"שלום@1/1"}}),
    [](const testing::TestParamInfo<VisualCase>& param) { return param.param.name; });

struct UnicodeWrapCase {
    const char* name;
    const char* markup;
    int right;
    Lines lines; // each line's text, in the markup's order
};

class UnicodeWrapTest : public testing::TestWithParam<UnicodeWrapCase> {};

TEST_P(UnicodeWrapTest, LinesBreakWhereUnicodeAllows)
{
    const UnicodeWrapCase& c = GetParam();
    EXPECT_EQ(LogicalLines(RunLayout(c.markup, {0, 0, c.right, 1000})), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Latin, UnicodeWrapTest,
                         testing::Values(
                             // An anchor keeps the punctuation after it.
                             UnicodeWrapCase{"commaAfterAnchor",
                                             "Back up to <A href=\"d\">Disk</A>, then more",
                                             100,
                                             {"Back up to ", "Disk, then more"}},
                             // A tag inside a word is no place to break.
                             UnicodeWrapCase{
                                 "subscriptInWord", "H<SUB>2</SUB>O is water", 20, {"H2O ", "is ", "water"}},
                             UnicodeWrapCase{"boldInWord", "aaaa<B>bbb</B>c dd", 30, {"aaaabbbc ", "dd"}},
                             // A word wider than the line starts a line of its own; none is lost.
                             UnicodeWrapCase{"twoWideWords", "aaaa bbbb", 1, {"aaaa ", "bbbb"}},
                             // No break before a colon, even after a space.
                             UnicodeWrapCase{"spaceBeforeColon", "projects : Yes", 60, {"projects : ", "Yes"}},
                             // Breaks after hyphens too.
                             UnicodeWrapCase{"hyphen", "well-known words", 50, {"well-", "known ", "words"}}),
                         [](const testing::TestParamInfo<UnicodeWrapCase>& param) { return param.param.name; });

TEST(UnicodeWrap, ScriptsWithoutSpacesWrapWithNothingLost)
{
    for (const std::string text : {"日本語のテキストを折り返します。これは二行目です。", "中文文本没有空格也能换行。",
                                   "ภาษาไทยเป็นภาษาที่ไม่มีการเว้นวรรคระหว่างคำ"}) {
        const Lines lines = LogicalLines(RunLayout(text, {0, 0, 60, 1000}));
        EXPECT_GE(lines.size(), 2u) << text;
        EXPECT_EQ(Joined(lines), text);
        for (const std::string& line : lines)
            EXPECT_LE(DecodeText(line).size() * 6, 59) << text << ": " << line;
    }
}

TEST(RightToLeft, ListsIndentFromTheRightWithTheirBullets)
{
    const Layout l = RunLayout("<UL><LI>שלום<UL><LI>עולם</UL></UL>", kWide);
    EXPECT_EQ(l.Lines({OpKind::Char, OpKind::Text}),
              (Lines{"char \"\xB7\" (188,0,200,14) Symbol 9 - color=000000 brush=none",
                     "text \"שלום\" (164,0,200,14) Sans 9 - color=000000 brush=none level=1",
                     "char \"o\" (176,14,200,28) Symbol 9 - color=000000 brush=none",
                     "text \"עולם\" (152,14,200,28) Sans 9 - color=000000 brush=none level=1"}));
}

struct BidiHitCase {
    const char* name;
    const char* markup;
    int x;
    std::string hitName; // empty: none
    TRect anchorRect;
};

class BidiHitTest : public testing::TestWithParam<BidiHitCase> {};

TEST_P(BidiHitTest, HitsFollowTheVisualPlaces)
{
    const BidiHitCase& c = GetParam();
    Layout l = RunLayout(c.markup, kWide, HitAt(c.x, 7));
    EXPECT_EQ(l.out.HitName, c.hitName);
    if (!c.hitName.empty()) {
        EXPECT_EQ(l.out.AnchorRect, c.anchorRect);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, BidiHitTest,
    testing::Values(
        // Right to left: the first anchor is the right one.
        BidiHitCase{"firstWord", "<A href=\"a\">שלום</A> <A href=\"b\">עולם</A>", 188, "a", {176, 0, 200, 14}},
        BidiHitCase{"secondWord", "<A href=\"a\">שלום</A> <A href=\"b\">עולם</A>", 158, "b", {146, 0, 170, 14}},
        BidiHitCase{"spaceBetween", "<A href=\"a\">שלום</A> <A href=\"b\">עולם</A>", 173, "", {}},
        // An anchor split by the reordering reports the box around its pieces,
        // and the word between them is not part of it.
        BidiHitCase{"splitPiece", "<A href=\"x\">abc שלום</A> עולם", 60, "x", {1, 0, 79, 14}},
        BidiHitCase{"splitLatinPiece", "<A href=\"x\">abc שלום</A> עולם", 10, "x", {1, 0, 79, 14}},
        BidiHitCase{"betweenPieces", "<A href=\"x\">abc שלום</A> עולם", 30, "", {}}),
    [](const testing::TestParamInfo<BidiHitCase>& param) { return param.param.name; });

// A store lets the same text be analysed once; what is laid out must not
// depend on whether it was found there.
TEST(AnalysisStore, LayoutsAreThoseWithoutIt)
{
    const std::vector<std::string> markups = {
        "Back up <A href=\"t\">every day</A> to <A href=\"d\">Disk</A>, then more<P>and a second paragraph",
        "גבה <A href=\"t\">כל יום</A> אל <A href=\"d\">Disk 2</A>, ואז (בדוק)<UL><LI>פריט<LI>second</UL>",
        "日本語のテキストを折り返します。<BR>ภาษาไทยเป็นภาษาที่ไม่มีการเว้นวรรค",
        "a <#ff0000> b c<#x> well-known <IMG src=\"idx:0\">picture",
    };
    AnalysisStore store;
    MarkupArgs stored;
    stored.Analyses = &store;
    for (int round = 0; round < 2; ++round) {
        for (std::string markup : markups) {
            if (round == 1) // an edit moves what follows it
                markup.insert(markup.find(' ') + 1, "inserted words ");
            for (const int right : {1, 30, 61, 97, 150, 400}) {
                const TRect bounds{0, 0, right, 1000};
                EXPECT_EQ(RunLayout(markup, bounds, stored).Lines(), RunLayout(markup, bounds).Lines())
                    << markup << " at " << right;
            }
        }
    }
    MarkupArgs forced = stored;
    forced.Direction = TextDirection::RightToLeft;
    MarkupArgs plainForced;
    plainForced.Direction = TextDirection::RightToLeft;
    EXPECT_EQ(RunLayout(markups[0], kWide, forced).Lines(), RunLayout(markups[0], kWide, plainForced).Lines());
}

// The focus frame goes around the focused parameter where it is drawn.
TEST(RightToLeft, FocusFrameIsAroundTheVisualParameter)
{
    MarkupArgs args;
    args.FocusIndex = 0;
    const Layout first = RunLayout("<A href=\"a\">שלום</A> <A href=\"b\">עולם</A>", kWide, args);
    EXPECT_EQ(first.Lines({OpKind::FocusRect}), (Lines{"focus (175,0,201,14)"}));
    args.FocusIndex = 0;
    const Layout split = RunLayout("<A href=\"x\">abc שלום</A> עולם", kWide, args);
    EXPECT_EQ(split.Lines({OpKind::FocusRect}), (Lines{"focus (0,0,80,14)"}));
}

// Markup known only part of the way (its hash tags not yet unwrapped ahead)
// is analysed short of what is known, and as the whole would be there.
TEST(ParagraphAnalysis, PartlyKnownMarkupStopsShortOfItsEnd)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += (i % 7 == 3) ? "<B>bold</B> (word), " : "plain words, ";
    ParagraphAnalysis whole;
    whole.Analyse({text, true}, 0, ParagraphAnalysis::Start::NewParagraph, TextDirection::Auto,
                  TextDirection::LeftToRight);
    ParagraphAnalysis part;
    const std::size_t known = 301;
    part.Analyse({std::string_view(text).substr(0, known), false}, 0, ParagraphAnalysis::Start::NewParagraph,
                 TextDirection::Auto, TextDirection::LeftToRight);
    EXPECT_FALSE(part.Covers(known - ParagraphAnalysis::kMargin));
    EXPECT_TRUE(part.Covers(known / 2));
    for (std::size_t at = 0; part.Covers(at); ++at) {
        EXPECT_EQ(part.BreakBefore(at), whole.BreakBefore(at)) << at;
        EXPECT_EQ(part.PieceEndsAt(at), whole.PieceEndsAt(at)) << at;
    }
}

// A window that starts at a tag whose ">" lies beyond the known markup reads
// no further than the tag, and ends.
TEST(ParagraphAnalysis, PartlyKnownMarkupEndingInsideATagEnds)
{
    ParagraphAnalysis analysis;
    analysis.Analyse({"<#ab <IMG src=\"x", false}, 0, ParagraphAnalysis::Start::NewParagraph, TextDirection::Auto,
                     TextDirection::LeftToRight);
    EXPECT_FALSE(analysis.BreakBefore(3));
    const Layout l = RunLayout("a<#b <#c <IMG src=\"idx:0\" <#d", kWide);
    EXPECT_EQ(l.out.PlainText, "a#b #c ");
}
