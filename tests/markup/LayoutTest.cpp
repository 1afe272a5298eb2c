#include "tests/markup/LayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumetta;
using namespace lumetta::test;
using Lines = std::vector<std::string>;

namespace {

const TRect kWide{0, 0, 200, 100};

} // namespace

TEST(Layout, EmptyMarkupTakesOneLineOfHeight)
{
    const Layout l = RunLayout("", kWide, HitAt(5, 5));
    EXPECT_FALSE(l.result);
    EXPECT_TRUE(l.ops.empty());
    EXPECT_EQ(l.out.TotalHeight, 14);
    EXPECT_EQ(l.out.MaxWidth, 0);
    EXPECT_EQ(l.out.AnchorCount, 0);
    EXPECT_EQ(l.out.HitIndex, -1);
}

TEST(Layout, RunsAreDrawnOneAfterAnotherFromOnePixelIn)
{
    const Layout l = RunLayout("Hello world", kWide);
    EXPECT_EQ(l.Lines(), (Lines{"text \"Hello \" (1,0,200,14) Sans 9 - color=000000 brush=none",
                                "text \"world\" (37,0,200,14) Sans 9 - color=000000 brush=none"}));
    EXPECT_EQ(l.out.MaxWidth, 66);
    EXPECT_EQ(l.out.TotalHeight, 14);
    EXPECT_EQ(l.out.PlainText, "Hello world");
}

struct WrapCase {
    const char* name;
    const char* markup;
    int right;
    std::vector<std::string> plainLines; // PlainText of each laid-out line
    int maxWidth;
};

class WrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, LinesBreakByWidth)
{
    const WrapCase& c = GetParam();
    MarkupArgs args;
    args.Mode = MarkupMode::Measure;
    const Layout l = RunLayout(c.markup, {0, 0, c.right, 100}, args);
    // Each laid-out line is one draw of the measuring pass; recover them by
    // drawing the text line by line.
    const Layout drawn = RunLayout(c.markup, {0, 0, c.right, 1000});
    std::vector<std::string> lines;
    int top = -1;
    for (const DrawOp& op : drawn.ops) {
        if (op.Kind != OpKind::Text)
            continue;
        if (op.Rect.Top != top)
            lines.emplace_back();
        top = op.Rect.Top;
        lines.back() += op.Text;
    }
    EXPECT_EQ(lines, c.plainLines);
    EXPECT_EQ(l.out.MaxWidth, c.maxWidth);
    EXPECT_EQ(l.out.TotalHeight, 14 * static_cast<int>(c.plainLines.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, WrapTest,
                         testing::Values(
                             // The reported width leaves out the last run's trailing space.
                             WrapCase{"wraps", "aaa bbb ccc", 50, {"aaa bbb ", "ccc"}, 42},
                             // A run ending exactly at the right edge starts the next line.
                             WrapCase{"exactEdge", "aaa bbb ccc", 49, {"aaa ", "bbb ccc"}, 42},
                             // A word wider than the line starts the next line after other text.
                             WrapCase{"wideWord", "a xxxxxxxxxxxx b", 49, {"a ", "xxxxxxxxxxxx ", "b"}, 72},
                             // A run alone on its line and as wide as the line stays.
                             WrapCase{"aloneAsWide", "xxxxxxxx y", 49, {"xxxxxxxx ", "y"}, 48},
                             WrapCase{"threeSpaces", "a   b", 200, {"a   b"}, 30},
                             WrapCase{"lineBreaks", "a<BR>b<br>", 200, {"a", "b"}, 6}),
                         [](const testing::TestParamInfo<WrapCase>& param) { return param.param.name; });

TEST(Layout, EntitiesAndUnknownTags)
{
    struct Case {
        const char* markup;
        const char* plain;
    };
    const Case cases[] = {
        {"&LT;b&gt; &amp;lt; &foo;", "<b> &lt; &foo;"},
        {"&quot;q&QUOT;", "\"q\""},
        {"a < b>c", "a c"},  // "<" then a space starts a tag without handler
        {"ab <B cd", "ab "}, // a tag without ">" swallows the rest
        {"x<unknown y>z", "xz"},
        {"<#FF0000> b", "#FF0000 b"},
        // Unwrapping makes a new "<#" tag, which is swallowed, not unwrapped again.
        {"<<#a>b>c", "c"},
        {"x<<#<#a>>b>c", "xb>c"},
    };
    for (const Case& c : cases) {
        const Layout l = RunLayout(c.markup, kWide);
        EXPECT_EQ(l.out.PlainText, c.plain) << c.markup;
        // The drawing pass draws exactly what the measuring pass accepted.
        std::string drawn;
        for (const DrawOp& op : l.ops)
            drawn += op.Text;
        EXPECT_EQ(drawn, c.plain) << c.markup;
    }
}

TEST(Layout, AnchorIsUnderlinedInParamColorAndHitTested)
{
    const char* markup = "ab <A href=\"x\">link</A> cd";
    const Layout drawn = RunLayout(markup, kWide);
    EXPECT_EQ(drawn.Lines(), (Lines{"text \"ab \" (1,0,200,14) Sans 9 - color=000000 brush=none",
                                    "text \"link\" (19,0,200,14) Sans 9 U color=008000 brush=none",
                                    "text \" \" (43,0,200,14) Sans 9 - color=000000 brush=none",
                                    "text \"cd\" (49,0,200,14) Sans 9 - color=000000 brush=none"}));
    EXPECT_EQ(drawn.out.AnchorCount, 1);

    for (int x : {19, 30, 43}) {
        const Layout hit = RunLayout(markup, kWide, HitAt(x, 7));
        EXPECT_TRUE(hit.result) << x;
        EXPECT_EQ(hit.out.HitName, "x");
        EXPECT_EQ(hit.out.HitIndex, 1);
        EXPECT_EQ(hit.out.AnchorRect, (TRect{19, 0, 43, 14}));
        EXPECT_TRUE(hit.ops.empty());
    }
    for (auto [x, y] : {std::pair{18, 7}, {44, 7}, {30, 0}, {30, 14}}) {
        const Layout miss = RunLayout(markup, kWide, HitAt(x, y));
        EXPECT_FALSE(miss.result) << x << ',' << y;
        EXPECT_EQ(miss.out.HitName, "");
        EXPECT_EQ(miss.out.HitIndex, -1);
    }
}

TEST(Layout, DrawingModeNeverHits)
{
    MarkupArgs args;
    args.HitX = 30;
    args.HitY = 7;
    const Layout l = RunLayout("ab <A href=\"x\">link</A>", kWide, args);
    EXPECT_FALSE(l.result);
}

TEST(Layout, MissLeavesCallersHitNameAndRect)
{
    Layout l;
    l.out.HitName = "keep";
    l.out.AnchorRect = {1, 2, 3, 4};
    EXPECT_FALSE(DrawMarkup(l.canvas, "plain <A href=\"x\">a</A>", kWide, HitAt(5, 5), l.out));
    EXPECT_EQ(l.out.HitName, "keep");
    EXPECT_EQ(l.out.AnchorRect, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(l.out.HitIndex, -1);
}

TEST(Layout, HoverStylingOnlyForHoverIndexWhenHover)
{
    MarkupArgs args;
    args.Hover = true;
    args.HoverIndex = 2;
    args.HoverColor = clYellow;
    args.HoverFontColor = clRed;
    const Layout l = RunLayout("<A href=\"a\">1</A><A href=\"b\">2</A>3", kWide, args);
    EXPECT_EQ(l.Lines(), (Lines{"text \"1\" (1,0,200,14) Sans 9 - color=008000 brush=none",
                                "text \"2\" (7,0,200,14) Sans 9 U color=0000FF brush=00FFFF",
                                "text \"3\" (13,0,200,14) Sans 9 - color=000000 brush=none"}));
}

TEST(Layout, AnchorColourGoesBackToTheBaseFontColour)
{
    const Layout l = RunLayout("<FONT color=\"clred\">a<A href=\"x\">b</A>c</FONT>", kWide);
    EXPECT_EQ(l.Lines(), (Lines{"text \"a\" (1,0,200,14) Sans 9 - color=0000FF brush=none",
                                "text \"b\" (7,0,200,14) Sans 9 U color=008000 brush=none",
                                "text \"c\" (13,0,200,14) Sans 9 - color=000000 brush=none"}));
}

TEST(Layout, AlignedLinesAreHitWhereTheyAreDrawn)
{
    const char* markup = "<P align=\"right\">ab <A href=\"x\">cd</A><BR><P align=\"center\">e <A href=\"y\">f</A>";
    const Layout drawn = RunLayout(markup, kWide);
    // Right: the line is 30 wide and ends at 200. Centre: 18 wide in 199.
    EXPECT_EQ(drawn.Lines(), (Lines{"text \"ab \" (170,0,200,14) Sans 9 - color=000000 brush=none",
                                    "text \"cd\" (188,0,200,14) Sans 9 U color=008000 brush=none",
                                    "text \"e \" (91,14,200,28) Sans 9 - color=000000 brush=none",
                                    "text \"f\" (103,14,200,28) Sans 9 U color=008000 brush=none"}));
    struct Case {
        int x, y;
        const char* name;
        TRect rect;
    };
    const Case cases[] = {
        {199, 7, "x", {188, 0, 200, 14}}, // the line's last run
        {25, 7, "", {}},                  // where "cd" would stand unaligned
        {105, 20, "y", {103, 14, 109, 28}},
        {10, 20, "", {}},
    };
    for (const Case& c : cases) {
        const Layout hit = RunLayout(markup, kWide, HitAt(c.x, c.y));
        EXPECT_EQ(hit.out.HitName, c.name) << c.x;
        EXPECT_EQ(hit.result, *c.name != '\0') << c.x;
        if (*c.name) {
            EXPECT_EQ(hit.out.AnchorRect, c.rect) << c.x;
        }
    }
}

TEST(Layout, WideLinesStickOutOfTheirAlignment)
{
    // 9 characters (54 pixels) in a line 49 wide.
    const Layout right = RunLayout("<P align=\"right\">xxxxxxxxx", {0, 0, 50, 100});
    EXPECT_EQ(right.ops.at(0).Rect.Left, -4);
    const Layout centre = RunLayout("<P align=\"center\">xxxxxxxxx", {0, 0, 50, 100});
    EXPECT_EQ(centre.ops.at(0).Rect.Left, -2); // excess 5: the left side gets 3
}

TEST(Layout, AlignmentStaysForFollowingLines)
{
    const Layout l = RunLayout("<P align=\"right\">a</P>b<BR><P align=\"middle\">c", kWide);
    EXPECT_EQ(l.ops.at(0).Rect.Left, 194);
    EXPECT_EQ(l.ops.at(1).Rect.Left, 194);
    EXPECT_EQ(l.ops.at(2).Rect.Left, 194); // a value naming no alignment keeps it
}

TEST(Layout, StopsBelowTheBoundsUnlessMeasuring)
{
    const char* markup = "a<BR>b<BR>c";
    const Layout drawn = RunLayout(markup, {0, 0, 200, 28});
    EXPECT_EQ(drawn.out.PlainText, "a\rb\r");
    EXPECT_EQ(drawn.out.TotalHeight, 28);
    const Layout tiny = RunLayout(markup, {0, 0, 200, 5});
    EXPECT_EQ(tiny.Lines().size(), 1u); // the first line is always laid out
    MarkupArgs measure;
    measure.Mode = MarkupMode::Measure;
    const Layout measured = RunLayout(markup, {0, 0, 200, 5}, measure);
    EXPECT_TRUE(measured.ops.empty());
    EXPECT_EQ(measured.out.TotalHeight, 42);
    EXPECT_EQ(measured.out.PlainText, "a\rb\rc");
}

TEST(Layout, FontStateCarriesAcrossLinesAndIsRestoredAtExit)
{
    Layout l;
    l.canvas.font.Face = "Serif";
    l.canvas.brushColor = clAqua;
    DrawMarkup(l.canvas, "<B>a<BR>b<FONT size=\"20\">", kWide, {}, l.out);
    EXPECT_EQ(l.canvas.Ops.at(1).TextFont.Style, fsBold);
    EXPECT_EQ(l.canvas.font, Font{"Serif"});
    EXPECT_EQ(l.canvas.brushColor, clAqua);
}

TEST(Layout, WrappedAnchorBelongsToBothLines)
{
    // "aaaa " + "bbbb " fill the first line; the anchor goes on to the second.
    const char* markup = "aaaa <A href=\"x\">bbbb cccc</A> d";
    const TRect bounds{0, 0, 62, 100};
    const Layout first = RunLayout(markup, bounds, HitAt(40, 7));
    EXPECT_EQ(first.out.HitName, "x");
    EXPECT_TRUE(first.result);
    EXPECT_EQ(first.out.HitIndex, 1);
    // The rectangle covers the anchor's part on the line where it closes.
    EXPECT_EQ(first.out.AnchorRect, (TRect{1, 14, 25, 28}));
    const Layout second = RunLayout(markup, bounds, HitAt(10, 20));
    EXPECT_EQ(second.out.HitName, "x");
    EXPECT_EQ(second.out.AnchorRect, (TRect{1, 14, 25, 28}));
}

TEST(Layout, FocusRectangleFramesTheFocusedAnchor)
{
    MarkupArgs args;
    args.FocusIndex = 1;
    const Layout l = RunLayout("<A href=\"a\">1</A> <A href=\"b\">22</A>", kWide, args);
    EXPECT_EQ(l.out.FocusName, "b");
    EXPECT_EQ(l.Lines({OpKind::FocusRect}), (Lines{"focus (12,0,26,14)"}));

    // A closer without an open anchor frames nothing, with or without focus.
    for (const int focus : {-1, 0}) {
        args.FocusIndex = focus;
        const Lines frames = RunLayout("ab</A>cd<A href=\"a\">1</A></A>", kWide, args).Lines({OpKind::FocusRect});
        EXPECT_EQ(frames.size(), focus == 0 ? 1u : 0u) << focus;
    }
}

TEST(Layout, SecondPassStartsFromTheLinesOwnState)
{
    // The line ends inside SUB and SHAD spans: the runs before them are
    // drawn plainly, without a shadow and on the line's baseline.
    const Layout l = RunLayout("aa <SUB><SHAD>bb<BR>", kWide);
    EXPECT_EQ(l.Lines(), (Lines{"text \"aa \" (1,0,200,14) Sans 9 - color=000000 brush=none",
                                "text \"bb\" (21,2,202,19) Sans 9 - color=808080 brush=none",
                                "text \"bb\" (19,0,200,17) Sans 9 - color=000000 brush=none"}));
    EXPECT_EQ(l.out.TotalHeight, 17);

    MarkupArgs args;
    args.HoverColor = clYellow;
    const Layout hover = RunLayout("a <A href=\"x\">b<BR>c</A> d", kWide, args);
    EXPECT_EQ(hover.Lines(), (Lines{"text \"a \" (1,0,200,14) Sans 9 - color=000000 brush=none",
                                    "text \"b\" (13,0,200,14) Sans 9 U color=008000 brush=00FFFF",
                                    "text \"c\" (1,14,200,28) Sans 9 U color=008000 brush=00FFFF",
                                    "text \" \" (7,14,200,28) Sans 9 - color=000000 brush=none",
                                    "text \"d\" (13,14,200,28) Sans 9 - color=000000 brush=none"}));
}

// A run that goes on to the next line leaves the line's height as it was:
// the line is drawn as tall as it is measured, and its text in its own band.
TEST(Layout, RunPushedToTheNextLineDoesNotGrowTheLine)
{
    struct Case {
        const char* markup;
        Lines ops;
        int totalHeight;
    };
    const Case cases[] = {
        {"aaaa <FONT size=\"18\">bbbb</FONT>",
         {"text \"aaaa \" (1,0,60,14) Sans 9 - color=000000 brush=none",
          "text \"bbbb\" (1,14,60,42) Sans 18 - color=000000 brush=none"},
         42},
        // Nor does it lower the line for subscript (SUB ends with the line).
        {"aaaa <SUB>bbbbbbbb",
         {"text \"aaaa \" (1,0,60,14) Sans 9 - color=000000 brush=none",
          "text \"bbbbbbbb\" (1,14,60,28) Sans 9 - color=000000 brush=none"},
         28},
    };
    const TRect bounds{0, 0, 60, 100};
    for (const Case& c : cases) {
        const Layout drawn = RunLayout(c.markup, bounds);
        EXPECT_EQ(drawn.Lines(), c.ops) << c.markup;
        EXPECT_EQ(drawn.out.TotalHeight, c.totalHeight) << c.markup;
        MarkupArgs measure;
        measure.Mode = MarkupMode::Measure;
        EXPECT_EQ(RunLayout(c.markup, bounds, measure).out.TotalHeight, c.totalHeight) << c.markup;
    }
}

// An anchor's run is hot in the cell it is drawn in, wherever a taller line
// puts that cell, and the result agrees with the hit.
TEST(Layout, AnchorIsHotWhereItIsDrawn)
{
    struct Case {
        const char* markup;
        TRect drawn; // the anchor's text as drawn
    };
    const Case cases[] = {
        {"<FONT size=\"18\">B</FONT> <A href=\"x\">ab</A>", {19, 14, 31, 28}},
        {"<A href=\"x\">ab</A><SUP>c</SUP>", {1, 3, 13, 17}},
        {"<A href=\"x\"><SUP>ab</SUP></A>c", {1, 0, 13, 14}},
        {"<A href=\"x\"><SUB>ab</SUB></A>c", {1, 3, 13, 17}},
    };
    for (const Case& c : cases) {
        const Layout drawn = RunLayout(c.markup, kWide);
        const auto run = std::find_if(drawn.ops.begin(), drawn.ops.end(),
                                      [](const DrawOp& op) { return op.TextFont.Has(fsUnderline); });
        ASSERT_NE(run, drawn.ops.end()) << c.markup;
        EXPECT_EQ(run->Rect.Bottom, c.drawn.Bottom) << c.markup;
        const int x = (c.drawn.Left + c.drawn.Right) / 2;
        for (const int y : {c.drawn.Top + 1, c.drawn.Bottom - 1}) {
            const Layout hit = RunLayout(c.markup, kWide, HitAt(x, y));
            EXPECT_EQ(hit.out.HitName, "x") << c.markup << " y=" << y;
            EXPECT_TRUE(hit.result) << c.markup << " y=" << y;
        }
        for (const int y : {c.drawn.Top, c.drawn.Bottom}) {
            const Layout miss = RunLayout(c.markup, kWide, HitAt(x, y));
            EXPECT_EQ(miss.out.HitName, "") << c.markup << " y=" << y;
            EXPECT_FALSE(miss.result) << c.markup << " y=" << y;
        }
    }
}
