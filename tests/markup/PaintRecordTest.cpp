/*
 * Checks that a drawing taken down by PaintRecorder replays as the same operations a direct
 * drawing makes. Each test draws the same thing on a plain FixedCanvas and through a recorder,
 * takes the record and compares the operation lists. Replays limited to an area are held against
 * the direct operations that Meets selects, and replays styled for an anchor against a direct
 * drawing made with that anchor hovered and focused.
 */
#include "MarkupGenerator.h"

#include "markup/FixedCanvas.h"
#include "markup/PaintRecord.h"

#include <gtest/gtest.h>

namespace lumetta::test {
namespace {

// Direct canvas and recorder must both start from this state, or their operations would differ
// before any markup is drawn.
void StartState(Canvas& canvas)
{
    canvas.brushColor = clWhite;
    canvas.penColor = clNavy;
    canvas.penWidth = 2;
}

// The canvas is left without StartState on purpose of the comparison: colours and pen widths in
// the result have to come from the record itself.
std::vector<DrawOp> Replayed(const PaintRecord& record, const TRect& area)
{
    FixedCanvas canvas;
    record.Replay(canvas, area);
    return canvas.Ops;
}

// Where an operation may leave ink: its rectangle (a line's end points,
// both in), grown by the pen plus a pixel for lines and rectangles, by a
// pixel for the rest. Clips and rotated runs meet every area.
bool Meets(const DrawOp& op, const TRect& area)
{
    // A clip left out would unbalance the pushes and pops or change what later operations may
    // paint, and the rectangle of a turned run does not bound its ink.
    if (op.Kind == OpKind::PushClip || op.Kind == OpKind::PopClip ||
        (op.Kind == OpKind::Text && op.TextFont.Orientation != 0))
        return true;
    TRect r = op.Rect;
    int margin = 1;
    if (op.Kind == OpKind::Line) {
        // A line may run in either direction, so its ends are sorted first; the added 1 turns the
        // inclusive end into an exclusive one. From (5, 60) to (5, 2000) becomes {5, 60, 6, 2001},
        // and a pen of 3 then grows it by 4 to {1, 56, 10, 2005}.
        r = {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right) + 1,
             std::max(r.Top, r.Bottom) + 1};
        margin = std::max(1, op.PenWidth) + 1;
    } else if (op.Kind == OpKind::Rectangle) {
        margin = std::max(1, op.PenWidth) + 1;
    }
    r = Inflated(r, margin, margin);
    // Right and bottom are exclusive, so rectangles that merely touch do not meet.
    return r.Left < area.Right && area.Left < r.Right && r.Top < area.Bottom && area.Top < r.Bottom;
}

// The list a partial replay must equal: a filter that keeps the drawing order, as operations may
// paint over one another.
std::vector<DrawOp> Meeting(const std::vector<DrawOp>& ops, const TRect& area)
{
    std::vector<DrawOp> meeting;
    for (const DrawOp& op : ops)
        if (Meets(op, area))
            meeting.push_back(op);
    return meeting;
}

constexpr TRect kEverything{-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit};

TEST(PaintRecordTest, ReplaysGeneratedMarkupsAsDrawnAndInPartAsTheyMeetTheArea)
{
    const GeneratedPictures pictures;
    std::mt19937 random(99);
    // Spots from -20 to 400 also give areas partly or wholly outside the bounds.
    std::uniform_int_distribution<int> pieces(10, 200), width(20, 300), spot(-20, 400), size(1, 60);
    for (int i = 0; i < 60; ++i) {
        const std::string markup = RandomMarkup(random, pieces(random));
        const TRect bounds{0, 0, width(random), 400};
        MarkupArgs args = pictures.Args();
        args.ShadowOffset = 3;
        // FocusIndex counts from 0, so the first anchor has the focus.
        args.FocusIndex = 0;

        FixedCanvas direct;
        StartState(direct);
        MarkupResult directResult;
        DrawMarkup(direct, markup, bounds, args, directResult);

        FixedCanvas measurer;
        // Text is measured by the canvas given to the recorder. It is of the same kind as the
        // direct one, so both drawings wrap alike.
        PaintRecorder recorder(measurer);
        StartState(recorder);
        MarkupResult recordedResult;
        DrawMarkup(recorder, markup, bounds, args, recordedResult);
        const PaintRecord record = recorder.Take();

        ASSERT_EQ(Replayed(record, kEverything), direct.Ops) << markup;
        EXPECT_EQ(recordedResult.MaxWidth, directResult.MaxWidth);
        EXPECT_EQ(recordedResult.TotalHeight, directResult.TotalHeight);
        for (int j = 0; j < 8; ++j) {
            const int left = spot(random);
            const int top = spot(random);
            // Braces evaluate their items from left to right, so the random numbers are drawn in a
            // fixed order.
            const TRect area{left, top, left + size(random), top + size(random)};
            ASSERT_EQ(Replayed(record, area), Meeting(direct.Ops, area)) << markup << " in " << area;
        }
    }
}

// Every kind of operation, each with a state of its own, and clips that
// nest around operations far from the area.
TEST(PaintRecordTest, KeepsEveryKindAndStateAndAlwaysTheClips)
{
    const Bitmap picture = SolidBitmap(8, 6);
    // One script serves both canvases, so a difference can only come from recording and replaying.
    const auto draw = [&picture](Canvas& c) {
        c.PushClip({0, 0, 500, 5000});
        c.font.Style = fsBold;
        c.brushColor = clYellow;
        c.DrawRun("run", {10, 10, 40, 24});
        c.DrawChar("\xB7", {40, 10, 46, 24});
        c.penColor = clRed;
        c.penWidth = 3;
        c.Rectangle({0, 30, 50, 40});
        c.Line(5, 60, 5, 2000);
        c.FocusRect({1, 3000, 30, 3014});
        c.PushClip({0, 2900, 100, 3100});
        c.DrawBitmap(3, 3020, picture);
        // This bitmap is a temporary, gone when the statement ends, while the replay comes later:
        // the record cannot lean on the caller's picture.
        c.StretchBitmap({0, 3040, 40, 3060}, SolidBitmap(2, 2, 0xFF000000u));
        c.TileBitmap({0, 0, 400, 4000}, picture);
        c.PopClip();
        c.font.Orientation = 900;
        c.DrawRun("turned", {0, 4500, 50, 4514});
        c.PopClip();
    };
    FixedCanvas direct;
    draw(direct);
    FixedCanvas measurer;
    PaintRecorder recorder(measurer);
    draw(recorder);
    const PaintRecord record = recorder.Take();

    EXPECT_EQ(Replayed(record, kEverything), direct.Ops);
    // The areas {600, 600, 700, 700} and {0, -50, 1000, -40} miss all the ordinary operations:
    // just the four clip operations and the turned run remain. The one at 1000 crosses the long
    // line and the tiles.
    for (const TRect& area : std::vector<TRect>{
             {0, 0, 1, 1}, {0, 1000, 600, 1001}, {20, 3010, 21, 3030}, {600, 600, 700, 700}, {0, -50, 1000, -40}})
        EXPECT_EQ(Replayed(record, area), Meeting(direct.Ops, area)) << area;
}

std::vector<DrawOp> Replayed(const PaintRecord& record, const TRect& area, const AnchorStyling& styling)
{
    FixedCanvas canvas;
    record.Replay(canvas, area, styling);
    return canvas.Ops;
}

// The reference for a styled replay: hover and focus are already in args, and the markup is laid
// out and drawn anew.
std::vector<DrawOp> DrawnDirectly(const std::string& markup, const TRect& bounds, const MarkupArgs& args)
{
    FixedCanvas direct;
    StartState(direct);
    MarkupResult result;
    DrawMarkup(direct, markup, bounds, args, result);
    return direct.Ops;
}

// True when the drawing reported this anchor as one whose styles reach beyond it. Anchor numbers
// start at 1; the test below also asks for 0 and then compares nothing of that record.
bool Entangled(const MarkupResult& result, int anchor)
{
    const std::vector<int>& entangled = result.EntangledAnchors;
    return std::find(entangled.begin(), entangled.end(), anchor) != entangled.end();
}

struct HoverColours {
    bool Hover;
    TColor HoverColor;
    TColor HoverFontColor;
    bool NoColors;
};

// One drawing styled at replay shows every anchor hovered and focused as a
// drawing made with that anchor hovered and focused would, unless the
// drawing says the anchor's styles reach beyond it. Random markups nest and
// leave tags open freely, so they meet those cases too.
TEST(PaintRecordTest, StyledAtReplayEachAnchorShowsAsDrawnHoveredAndFocused)
{
    const GeneratedPictures pictures;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pieces(5, 80), width(40, 300);
    // The first four are what labels hold: none of their anchors may need drawing again.
    const std::vector<std::string> handWritten = {
        "<A href=a>one</A> and <A href=b>two <B>bold</B></A>",
        "<LI>Backup <U><A href=a>every day</A></U> of <U><A href=b>it</A></U><BR><LI><U><A href=c>c</A></U>",
        "<A href=a>x<FONT color=#FF0000>red</FONT>y</A>z",
        "<A href=a>long anchor text that wraps over lines</A> end",
        "<U>under <A href=a>link</A> still</U>",
        "<A href=a>x<FONT bgcolor=#00FF00>green</A>after</FONT><A href=b>b</A>",
        "<A href=a>a<A href=b>b</A>c</A>",
        "<S><A href=a>shadowed</A></S> <R a=90><A href=b>turned</A></R>",
        "</A><A href=a>a</U>b</A></A>"};
    // The rows cover both hover colours, neither, one at a time with NoColors set, and hovering
    // switched off.
    const std::vector<HoverColours> colourings = {{true, clYellow, clRed, false},
                                                  {true, clNone, clNone, false},
                                                  {true, clAqua, clNone, true},
                                                  {true, clNone, clBlue, true},
                                                  {false, clYellow, clRed, false}};
    for (int i = 0; i < 80 + int(handWritten.size()); ++i) {
        const std::string markup = i < int(handWritten.size()) ? handWritten[i] : RandomMarkup(random, pieces(random));
        const TRect bounds{0, 0, width(random), 400};
        for (const HoverColours& colours : colourings) {
            MarkupArgs args = pictures.Args();
            args.Hover = colours.Hover;
            args.HoverColor = colours.HoverColor;
            args.HoverFontColor = colours.HoverFontColor;
            args.NoColors = colours.NoColors;
            // Set for the recorded drawing alone; it is cleared below before the same args serve
            // the direct ones.
            args.StylesAtReplay = true;
            FixedCanvas measurer;
            PaintRecorder recorder(measurer);
            StartState(recorder);
            MarkupResult result;
            DrawMarkup(recorder, markup, bounds, args, result);
            const PaintRecord record = recorder.Take();
            args.StylesAtReplay = false;
            const bool unfit = record.TokensAstray() || Entangled(result, 0);
            // For the first four markups a skipped comparison would hide a loss, so being unfit or
            // having any entangled anchor is itself a failure.
            ASSERT_FALSE(i < 4 && (unfit || !result.EntangledAnchors.empty())) << markup;
            // Round 0 stands for no anchor hovered or focused. Six anchors at most are tried, as
            // each costs a full drawing.
            for (int anchor = 0; anchor <= std::min(result.AnchorCount, 6) && !unfit; ++anchor) {
                if (anchor != 0 && Entangled(result, anchor))
                    continue;
                // HoverIndex counts from 1 and FocusIndex from 0, both with -1 for none, while
                // AnchorStyling counts both from 1 with 0 for none. Anchor 2 is thus hover 2 and
                // focus 1 here, and 2 and 2 in the styling.
                args.HoverIndex = anchor == 0 ? -1 : anchor;
                args.FocusIndex = anchor - 1;
                // Without Hover every anchor was drawn styled: none is hovered at replay.
                const AnchorStyling styling{colours.Hover ? anchor : 0, anchor, colours.HoverColor,
                                            colours.HoverFontColor};
                ASSERT_EQ(Replayed(record, kEverything, styling), DrawnDirectly(markup, bounds, args))
                    << markup << "\nanchor " << anchor << " hover " << colours.Hover;
            }
        }
    }
}

} // namespace
} // namespace lumetta::test
