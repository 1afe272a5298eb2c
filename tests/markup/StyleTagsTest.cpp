/*
 * Checks how inline style tags turn into drawing operations and line metrics. A test lays out a
 * short markup through the shared fixture and compares the recorded operations, as text, with the
 * expected ones. The numbers rest on fixed metrics: text starts at x 1, a size 9 character is 6
 * wide, or 7 in bold, and its line is 14 high. A rectangle's left edge therefore shows the width
 * of the text before it.
 */
#include "tests/markup/LayoutFixture.h"

#include <gtest/gtest.h>

using namespace lumetta;
using namespace lumetta::test;
using Lines = std::vector<std::string>;

namespace {

// Wide enough to keep these short texts on one line; the expected rectangles run to its right
// edge, 200, not to the end of their text.
const TRect kWide{0, 0, 200, 100};

// The face is fixed to Sans, so a case with another face spells its line out. The rest holds size,
// style letters or a dash, colour, brush and an optional angle. Colours print blue first, so clred
// reads 0000FF.
std::string TextOp(const char* text, TRect r, const char* rest)
{
    // Four 32-bit numbers of at most 11 characters, five punctuation marks and the terminator need
    // 50 bytes.
    char rect[64];
    std::snprintf(rect, sizeof rect, "(%d,%d,%d,%d)", r.Left, r.Top, r.Right, r.Bottom);
    return std::string("text \"") + text + "\" " + rect + " Sans " + rest;
}

} // namespace

TEST(StyleTags, StylesOpenAndCloseWithoutNesting)
{
    struct Case {
        const char* markup;
        Lines ops;
    };
    // The left edges show whether bold took effect: after a bold a, b starts at 1 + 7 = 8, but in
    // the B x case it starts at 7.
    const Case cases[] = {
        {"<b>a</b>b",
         {TextOp("a", {1, 0, 200, 14}, "9 B color=000000 brush=none"),
          TextOp("b", {8, 0, 200, 14}, "9 - color=000000 brush=none")}},
        {"<B><I><U><S>a</S></U></I>b</B>c",
         {TextOp("a", {1, 0, 200, 14}, "9 BIUS color=000000 brush=none"),
          TextOp("b", {8, 0, 200, 14}, "9 B color=000000 brush=none"),
          TextOp("c", {15, 0, 200, 14}, "9 - color=000000 brush=none")}},
        // One closer ends bold however many openers came before.
        {"<B><B>a</B>b",
         {TextOp("a", {1, 0, 200, 14}, "9 B color=000000 brush=none"),
          TextOp("b", {8, 0, 200, 14}, "9 - color=000000 brush=none")}},
        // The exact tag text is needed: with an attribute the tag is only consumed.
        {"<B x>a<S y>b",
         {TextOp("a", {1, 0, 200, 14}, "9 - color=000000 brush=none"),
          TextOp("b", {7, 0, 200, 14}, "9 - color=000000 brush=none")}},
        // A body closer removes bold, an IND closer italic.
        {"<B><I>a</BODY></IND>b",
         {TextOp("a", {1, 0, 200, 14}, "9 BI color=000000 brush=none"),
          TextOp("b", {8, 0, 200, 14}, "9 - color=000000 brush=none")}},
        // A list closer outside a list removes underline.
        {"<U>a</UL>b",
         {TextOp("a", {1, 0, 200, 14}, "9 U color=000000 brush=none"),
          TextOp("b", {7, 0, 200, 14}, "9 - color=000000 brush=none")}},
    };
    // Whole lists are compared, so a missing, extra or reordered operation fails too.
    for (const Case& c : cases)
        EXPECT_EQ(RunLayout(c.markup, kWide).Lines(), c.ops) << c.markup;
}

TEST(StyleTags, SubscriptAndSuperscriptShiftByAQuarterOfTheHeight)
{
    // A quarter of 14, cut to 3, moves the bottom of b from 14 to 17. The neighbours keep 14, and
    // the line grows to hold the lowered text.
    const Layout sub = RunLayout("a<SUB>b</SUB>c", kWide);
    EXPECT_EQ(sub.Lines(), (Lines{TextOp("a", {1, 0, 200, 14}, "9 - color=000000 brush=none"),
                                  TextOp("b", {7, 0, 200, 17}, "9 - color=000000 brush=none"),
                                  TextOp("c", {13, 0, 200, 14}, "9 - color=000000 brush=none")}));
    EXPECT_EQ(sub.out.TotalHeight, 17);
    // Either closer ends both.
    const Layout sup = RunLayout("a<SUP>b</SUB>c", kWide);
    // Raised text works the other way round: b keeps its bottom at 14 while its neighbours move
    // down to 17.
    EXPECT_EQ(sup.Lines(), (Lines{TextOp("a", {1, 0, 200, 17}, "9 - color=000000 brush=none"),
                                  TextOp("b", {7, 0, 200, 14}, "9 - color=000000 brush=none"),
                                  TextOp("c", {13, 0, 200, 17}, "9 - color=000000 brush=none")}));
    EXPECT_EQ(sup.out.TotalHeight, 17);
}

TEST(StyleTags, FontTags)
{
    struct Case {
        const char* markup;
        Lines ops;
    };
    const Case cases[] = {
        // A larger size raises the whole line; the closer goes back to the base font.
        {"a<FONT size=\"18\">b</FONT>c",
         {TextOp("a", {1, 0, 200, 28}, "9 - color=000000 brush=none"),
          TextOp("b", {7, 0, 200, 28}, "18 - color=000000 brush=none"),
          TextOp("c", {19, 0, 200, 28}, "9 - color=000000 brush=none")}},
        // FONT tags do not nest: the inner closer returns to the base colour and size.
        {"<FONT color=\"clred\">a<FONT size=\"12\">b</FONT>c</FONT>",
         {TextOp("a", {1, 0, 200, 19}, "9 - color=0000FF brush=none"),
          TextOp("b", {7, 0, 200, 19}, "12 - color=0000FF brush=none"),
          TextOp("c", {15, 0, 200, 19}, "9 - color=000000 brush=none")}},
        {"<FONT bgcolor=\"#FFFF00\" color=\"clblue\">a</FONT>b",
         {TextOp("a", {1, 0, 200, 14}, "9 - color=FF0000 brush=00FFFF"),
          TextOp("b", {7, 0, 200, 14}, "9 - color=000000 brush=none")}},
        {"<FONT color=\"clblue\" bgcolor=\"#FFFF00\" face=\"Serif\">a</FONT>",
         {"text \"a\" (1,0,200,14) Serif 9 - color=FF0000 brush=00FFFF"}},
        // A colour value naming no colour leaves the colour as it was.
        {"<FONT color=\"red\">a", {TextOp("a", {1, 0, 200, 14}, "9 - color=000000 brush=none")}},
        {"<FONT color=\"#FF0000\"><B>start</B></FONT> x",
         {TextOp("start", {1, 0, 200, 14}, "9 B color=0000FF brush=none"),
          TextOp(" ", {36, 0, 200, 14}, "9 - color=000000 brush=none"),
          TextOp("x", {42, 0, 200, 14}, "9 - color=000000 brush=none")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunLayout(c.markup, kWide).Lines(), c.ops) << c.markup;
}

TEST(StyleTags, NoColorsSkipsColourChangesButNotTheBlinkCloser)
{
    MarkupArgs args;
    args.NoColors = true;
    const Layout l = RunLayout("<FONT color=\"clred\" bgcolor=\"clblue\">a</FONT><A href=\"x\">b</A>"
                               "<BLINK>c</BLINK>d",
                               kWide, args);
    // The anchor keeps its underline but not its green. Blink text is still drawn white, so its
    // closer must restore the colour even under NoColors, or d would stay white.
    EXPECT_EQ(l.Lines(), (Lines{TextOp("a", {1, 0, 200, 14}, "9 - color=000000 brush=none"),
                                TextOp("b", {7, 0, 200, 14}, "9 U color=000000 brush=none"),
                                TextOp("c", {13, 0, 200, 14}, "9 - color=FFFFFF brush=none"),
                                TextOp("d", {19, 0, 200, 14}, "9 - color=000000 brush=none")}));
}

TEST(StyleTags, BlinkTextTakesItsWidthInTheEntryBrushColour)
{
    const Layout off = RunLayout("<BLINK>ab</BLINK>c", kWide);
    // In the off phase the text is painted white instead of being left out, so c stays at 1 + 2 *
    // 6 = 13.
    EXPECT_EQ(off.Lines(), (Lines{TextOp("ab", {1, 0, 200, 14}, "9 - color=FFFFFF brush=none"),
                                  TextOp("c", {13, 0, 200, 14}, "9 - color=000000 brush=none")}));
    MarkupArgs on;
    on.BlinkOn = true;
    EXPECT_EQ(RunLayout("<BLINK>ab</BLINK>c", kWide, on).ops.at(0).TextFont.Color, clBlack);
}

TEST(StyleTags, HiddenTextTakesHeightButNoWidth)
{
    const Layout l = RunLayout("a<Z><FONT size=\"18\">bbb</FONT></Z>c", kWide);
    EXPECT_EQ(l.Lines(), (Lines{TextOp("a", {1, 0, 200, 28}, "9 - color=000000 brush=none"),
                                TextOp("c", {7, 0, 200, 28}, "9 - color=000000 brush=none")}));
    // Hidden text stays in the plain text and its size 18 still raises the line, but the width
    // counts only a and c, 6 + 6 = 12.
    EXPECT_EQ(l.out.PlainText, "abbbc");
    EXPECT_EQ(l.out.MaxWidth, 12);
    EXPECT_EQ(l.out.TotalHeight, 28);
}

TEST(StyleTags, ShadowDrawsAnOffsetCopyFirst)
{
    MarkupArgs args;
    args.ShadowOffset = 3;
    args.ShadowColor = clSilver;
    const Layout l = RunLayout("<SHAD>a</SHAD>b", kWide, args);
    // The shadow comes first so that the text paints over it. The offset moves all four edges by 3
    // and adds nothing to the advance: b still starts at 7.
    EXPECT_EQ(l.Lines(), (Lines{TextOp("a", {4, 3, 203, 17}, "9 - color=C0C0C0 brush=none"),
                                TextOp("a", {1, 0, 200, 14}, "9 - color=000000 brush=none"),
                                TextOp("b", {7, 0, 200, 14}, "9 - color=000000 brush=none")}));
}

TEST(StyleTags, RotationIsOneSlotDeep)
{
    struct Case {
        const char* markup;
        Lines ops;
    };
    // Rotation leaves the advance alone: x at 90 degrees still takes 6, so y starts at 7. Where a
    // style change has already dropped the angle, the closer of R leaves the other styles on, so z
    // stays bold or underlined.
    const Case cases[] = {
        {"<R a=\"90\">x</R>y",
         {TextOp("x", {1, 0, 200, 14}, "9 - color=000000 brush=none angle=90"),
          TextOp("y", {7, 0, 200, 14}, "9 - color=000000 brush=none")}},
        // A second R replaces the first; its closer ends both.
        {"<R a=\"90\"><R A=\"45\">x</R>y",
         {TextOp("x", {1, 0, 200, 14}, "9 - color=000000 brush=none angle=45"),
          TextOp("y", {7, 0, 200, 14}, "9 - color=000000 brush=none")}},
        {"</R>x", {TextOp("x", {1, 0, 200, 14}, "9 - color=000000 brush=none")}},
        // A font change inside the span selects the font anew, unrotated.
        {"<R a=\"90\">x<B>y</R>z",
         {TextOp("x", {1, 0, 200, 14}, "9 - color=000000 brush=none angle=90"),
          TextOp("y", {7, 0, 200, 14}, "9 B color=000000 brush=none"),
          TextOp("z", {14, 0, 200, 14}, "9 B color=000000 brush=none")}},
        // So does an anchor's styling, at its opener and at its closer.
        {"<R a=\"90\">x<A>y</A>z",
         {TextOp("x", {1, 0, 200, 14}, "9 - color=000000 brush=none angle=90"),
          TextOp("y", {7, 0, 200, 14}, "9 U color=008000 brush=none"),
          TextOp("z", {13, 0, 200, 14}, "9 - color=000000 brush=none")}},
        {"<R a=\"90\">x<A>y</R>z",
         {TextOp("x", {1, 0, 200, 14}, "9 - color=000000 brush=none angle=90"),
          TextOp("y", {7, 0, 200, 14}, "9 U color=008000 brush=none"),
          TextOp("z", {13, 0, 200, 14}, "9 U color=008000 brush=none")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunLayout(c.markup, kWide).Lines(), c.ops) << c.markup;

    // This looks at the font left in the canvas, not at recorded operations: an angle left behind
    // would turn whatever is drawn there next.
    Layout open;
    DrawMarkup(open.canvas, "<R a=\"30\">x", kWide, {}, open.out);
    EXPECT_EQ(open.canvas.font.Orientation, 0); // an R left open is undone at the end
}
