#include "MarkupGenerator.h"

#include "markup/FixedCanvas.h"
#include "markup/MarkupLayout.h"

#include <gtest/gtest.h>

namespace lumetta::test {
namespace {

constexpr TRect kEverything{-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit};

struct Case {
    std::string Markup;
    TRect Bounds;
    TRect HitBounds;
    MarkupArgs Args;
};

void StartState(Canvas& canvas)
{
    canvas.brushColor = clWhite;
    canvas.penColor = clNavy;
}

MarkupResult Direct(const Case& c, MarkupMode mode, int hovered = -1, int focused = -1,
                    std::vector<DrawOp>* ops = nullptr)
{
    FixedCanvas canvas;
    StartState(canvas);
    MarkupArgs args = c.Args;
    args.Mode = mode;
    args.HoverIndex = hovered;
    args.FocusIndex = focused;
    MarkupResult result;
    DrawMarkup(canvas, c.Markup, c.Bounds, args, result);
    if (ops)
        *ops = canvas.Ops;
    return result;
}

std::vector<DrawOp> Replayed(const PaintRecord& record, int hovered, int focused, const MarkupArgs& args)
{
    FixedCanvas canvas;
    record.Replay(canvas, kEverything, {args.Hover ? hovered : 0, focused, args.HoverColor, args.HoverFontColor});
    return canvas.Ops;
}

// The one layout gives what a drawing, a hit test and a measure of the same
// markup give, each made apart.
void ExpectLayoutAsMadeApart(const Case& c)
{
    FixedCanvas measurer;
    StartState(measurer);
    const MarkupLayout layout = LayOutMarkup(measurer, c.Markup, c.Bounds, c.HitBounds, c.Args);
    ASSERT_FALSE(layout.Error) << c.Markup;

    const MarkupResult measured = Direct(c, MarkupMode::Measure);
    EXPECT_EQ(layout.Whole.AnchorNames, measured.AnchorNames) << c.Markup;
    EXPECT_EQ(layout.Whole.AnchorCount, measured.AnchorCount) << c.Markup;
    EXPECT_EQ(layout.Whole.PlainText, measured.PlainText) << c.Markup;

    // The lines drawn are as tall as their drawing makes them, which may be
    // taller than measure mode's first pass finds; the rest as measure mode.
    std::vector<DrawOp> drawn;
    const MarkupResult drawing = Direct(c, MarkupMode::Draw, -1, -1, &drawn);
    EXPECT_EQ(layout.Whole.Drawn, (TSize{drawing.MaxWidth, drawing.TotalHeight})) << c.Markup;
    EXPECT_GE(layout.Whole.MaxWidth, drawing.MaxWidth) << c.Markup;
    EXPECT_GE(layout.Whole.TotalHeight, drawing.TotalHeight) << c.Markup;
    if (layout.Restyles(0, 0)) {
        ASSERT_EQ(Replayed(layout.Drawing, 0, 0, c.Args), drawn) << c.Markup;
    }
    for (int anchor = 1; anchor <= std::min(layout.Whole.AnchorCount, 4); ++anchor) {
        if (!layout.Restyles(anchor, anchor))
            continue;
        Direct(c, MarkupMode::Draw, anchor, anchor - 1, &drawn);
        ASSERT_EQ(Replayed(layout.Drawing, anchor, anchor, c.Args), drawn) << c.Markup << "\nanchor " << anchor;
    }

    const AnchorHitMap apart = AnchorHitMap::Build(measurer, c.Markup, c.HitBounds, c.Args);
    ASSERT_EQ(layout.HitsApart, c.HitBounds != c.Bounds);
    if (layout.HitsApart)
        return; // its owner builds the hits as above
    for (int y = c.HitBounds.Top - 3; y < std::min(c.HitBounds.Bottom, c.HitBounds.Top + 200); y += 2)
        for (int x = c.HitBounds.Left - 3; x < std::min(c.HitBounds.Right, c.HitBounds.Left + 300) + 3; x += 2) {
            const AnchorHit a = layout.Hits.At(x, y);
            const AnchorHit b = apart.At(x, y);
            ASSERT_TRUE(a.OnText == b.OnText && a.Name == b.Name && a.Index == b.Index && a.Rect == b.Rect)
                << c.Markup << " in " << c.Bounds << " at " << x << ',' << y << ": " << a.Name << ' ' << a.Index
                << " / " << b.Name << ' ' << b.Index;
        }
    for (const std::string& name : layout.Whole.AnchorNames)
        EXPECT_EQ(layout.Hits.FirstRectOf(name), apart.FirstRectOf(name)) << c.Markup << ' ' << name;
}

TEST(MarkupLayoutTest, OneLayoutAnswersAsTheDrawingHitTestAndMeasureMadeApart)
{
    const GeneratedPictures pictures;
    std::mt19937 random(31);
    std::uniform_int_distribution<int> pieces(5, 120), width(30, 300), height(20, 300), frame(0, 2), hover(0, 1);
    const std::vector<std::string> handWritten = {
        "<A href=a>one</A> and <A href=b>two that wraps onto the next line</A><BR>third <A href=c>c</A>",
        "<P align=right><A href=a>right</A> aligned and <A href=b>long enough to wrap</A></P>",
        "<P align=center>centred <A href=a>x</A></P><UL><LI><A href=b>item</A></UL>"};
    for (int i = 0; i < 120; ++i) {
        Case c;
        c.Markup = i < int(handWritten.size()) ? handWritten[i] : RandomMarkup(random, pieces(random));
        c.Bounds = {0, 0, width(random), height(random)};
        const int ring = frame(random); // a framed label tests hits inside a wider rectangle
        c.HitBounds = {-ring, -ring, c.Bounds.Right + ring, c.Bounds.Bottom + ring};
        c.Args = pictures.Args();
        c.Args.Hover = hover(random) == 1;
        c.Args.HoverColor = clYellow;
        c.Args.HoverFontColor = clRed;
        ExpectLayoutAsMadeApart(c);
        if (HasFailure())
            return;
    }
}

// Label text, whose lines are mostly measured and drawn in one pass: anchors,
// styles, colours, lists and alignments, with now and then a tag that a
// drawing pass of its own draws, anchors that wrap and entities.
const std::vector<std::string>& LabelPieces()
{
    static const std::vector<std::string> pieces = {"word ",
                                                    "wider words ",
                                                    "x",
                                                    "&amp; ",
                                                    " ",
                                                    "<A href=\"a\">value</A> ",
                                                    "<U><A href=\"b\">underlined value</A></U> ",
                                                    "<A href=\"c\">a value long enough to wrap</A>",
                                                    "<B>bold</B> ",
                                                    "<I>it</I>",
                                                    "<S>gone</S> ",
                                                    "<FONT color=\"#FF0000\">red</FONT> ",
                                                    "<FONT size=\"14\">big</FONT> ",
                                                    "<BR>",
                                                    "<BR>\n",
                                                    "<P align=\"right\">",
                                                    "<P align=\"center\">",
                                                    "</P>",
                                                    "<UL><LI>",
                                                    "<LI>",
                                                    "</UL>",
                                                    "<U>under</U> ",
                                                    "<SUB>2</SUB>",
                                                    "<FONT bgcolor=\"#00FF00\">on green</FONT>",
                                                    "<U><A href=\"d\">owed",
                                                    "</A> after</U>",
                                                    "<HR>",
                                                    "glued<A href=\"f\">to its</A>neighbours ",
                                                    "שלום עולם ",
                                                    "<FONT color=\"#0000FF\""};
    return pieces;
}

// Lines measured and drawn in one pass draw, measure and hit as a drawing
// made with a measuring and a drawing pass.
TEST(MarkupLayoutTest, LabelLinesLaidOutInOnePassAnswerAsTwoPassesDo)
{
    // A piece holding an anchor that goes to the next line; bullets of a
    // list after a right-to-left paragraph; a hidden run judged by the run
    // measured before it on an overfull line; a tag read otherwise by the
    // two passes while a hash tag is unwrapped.
    const std::vector<std::string> handWritten = {"aaaa glued<A href=\"x\">anchor</A>on and on <A href=\"y\">y</A>",
                                                  "שלום<BR><UL><LI>left to right</UL>", "שלום<P><UL><LI>x<LI>y",
                                                  "<A href=\"a\">a</A>wordwordwordword<Z>x y</Z> after",
                                                  "x<P align=\"center>\"y<BR>next line <A href=\"a\">a</A><#z"};
    std::mt19937 random(47);
    std::uniform_int_distribution<int> pieces(3, 60), width(40, 320), frame(0, 1), hover(0, 1);
    for (int i = 0; i < 160; ++i) {
        Case c;
        c.Markup = i < 15 ? handWritten[i / 3] : RandomMarkup(random, pieces(random), LabelPieces());
        c.Bounds = {3, 2, 3 + (i < 15 ? 50 + 20 * (i % 3) : width(random)), 400};
        const int ring = frame(random);
        c.HitBounds = {c.Bounds.Left - ring, c.Bounds.Top - ring, c.Bounds.Right + ring, c.Bounds.Bottom + ring};
        c.Args.Hover = i < 15 || hover(random) == 1;
        c.Args.HoverColor = clYellow;
        c.Args.HoverFontColor = clRed;
        ExpectLayoutAsMadeApart(c);
        if (HasFailure())
            return;
    }
}

// A layout measures each run of a label once where a drawing measures it
// in each of its two passes.
TEST(MarkupLayoutTest, ALabelsRunsAreMeasuredOnce)
{
    const std::string markup = "<B>Todo :</B><BR><UL><LI>Backup <U><A href=\"time\">every day</A></U> of the "
                               "<FONT color=\"#FF0000\">projects</FONT><BR><LI>Send <A href=\"to\">mail</A>"
                               "</UL><P align=\"center\">centred <A href=\"c\">too</A></P>";
    const TRect bounds{0, 0, 400, 300};
    const TRect framed{-1, -1, 401, 301}; // hits apart, tested in a pass of their own
    CountingCanvas measurer;
    const MarkupLayout layout = LayOutMarkup(measurer, markup, bounds, framed, {});
    const int laidOut = measurer.measured;
    measurer.measured = 0;
    MarkupArgs draw;
    draw.Mode = MarkupMode::Draw;
    MarkupResult drawn;
    DrawMarkup(measurer, markup, bounds, draw, drawn);
    EXPECT_EQ(laidOut * 2, measurer.measured);
    EXPECT_GT(layout.Drawing.OpCount(), 10u);
}

// An owner's colour that happens to fall among the tokens would be resolved
// as one at replay: such a layout styles nothing at replay.
TEST(MarkupLayoutTest, AColourAmongTheTokensIsNotTakenForOne)
{
    for (const TColor colour : {kAnchorTextToken + 1, kAnchorBrushToken + 2}) {
        FixedCanvas measurer;
        MarkupArgs args;
        args.ParamColor = colour;
        const MarkupLayout layout = LayOutMarkup(measurer, "<A href=a>x</A>", {0, 0, 100, 40}, {0, 0, 100, 40}, args);
        EXPECT_FALSE(layout.Restyles(0, 0));
        args.ParamColor = clGreen;
        EXPECT_TRUE(LayOutMarkup(measurer, "<A href=a>x</A>", {0, 0, 100, 40}, {0, 0, 100, 40}, args).Restyles(1, 1));
    }
}

} // namespace
} // namespace lumetta::test
