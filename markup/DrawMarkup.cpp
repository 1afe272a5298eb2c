#include "markup/DrawMarkup.h"

#include "markup/LineDrawing.h"
#include "markup/LineLayout.h"
#include "markup/LineStart.h"
#include "markup/MarkupState.h"
#include "markup/WorkingMarkup.h"

#include <algorithm>

namespace lumetta {

namespace {

// Puts the entry font and brush back on every exit, errors included.
class CanvasRestore {
public:
    CanvasRestore(Canvas& canvas, const MarkupRenderState& state) : canvas_(canvas), state_(state) {}
    ~CanvasRestore()
    {
        canvas_.brushColor = state_.EntryBrushColor;
        canvas_.font = state_.BaseFont;
        canvas_.anchor = {};
    }
    CanvasRestore(const CanvasRestore&) = delete;
    CanvasRestore& operator=(const CanvasRestore&) = delete;

private:
    Canvas& canvas_;
    const MarkupRenderState& state_;
};

// What both passes of a line start from: the flow, and the brush, which the
// canvas holds.
struct LineSnapshot {
    TextFlow Flow;
    TColor Brush;
    AnchorMark Anchor;
};

// Measure mode has no second pass, and puts back only the anchor: there the
// rest of the flow goes on from where the measuring pass left it, while each
// line starts in the anchor the line before it started in.
enum class Rewind { ForSecondPass, AnchorOnly };

void RestoreSnapshot(const LineSnapshot& start, Rewind rewind, MarkupRenderState& st, Canvas& canvas)
{
    if (rewind == Rewind::AnchorOnly) {
        st.Flow.InAnchor = start.Flow.InAnchor;
        st.Flow.CurrentHref = start.Flow.CurrentHref;
        return;
    }
    st.Flow = start.Flow;
    canvas.brushColor = start.Brush;
    canvas.anchor = start.Anchor;
}

int LineAdvance(const LineGeometry& line) { return SatAdd(SatAdd(line.LineHeight, line.SubOffset), line.SupOffset); }

// A line wider than its rectangle sticks out on both sides when centred.
TRect AlignedLineRect(const LineGeometry& line, int paragraphLevel)
{
    TRect r = line.LineRect;
    const LineAlignment align =
        line.LineAlign == laStart ? (paragraphLevel % 2 == 1 ? laRight : laLeft) : line.LineAlign;
    if (align == laRight)
        r.Left = SatSub(line.LineRect.Right, line.Pen);
    else if (align == laCenter) {
        const int excess = SatSub(line.LineRect.Width(), line.Pen);
        r.Left = SatAdd(line.LineRect.Left, excess >= 0 ? excess / 2 : -((-excess + 1) / 2));
    }
    r.Bottom = SatAdd(r.Top, LineAdvance(line));
    return r;
}

// The hit-test pass lays the line out as wide as the measuring pass did,
// only moved to its aligned place, so it tests every run the line holds.
TRect HitTestRect(const LineGeometry& line)
{
    TRect r = line.DrawRect;
    r.Right = SatAdd(r.Left, line.LineRect.Width());
    return r;
}

// The items of a line in the order they are seen, left to right: each run of
// items at a level or above it reversed, from the highest level down to the
// lowest odd one.
std::vector<std::size_t> VisualOrder(const std::vector<LineItem>& items)
{
    std::vector<std::size_t> order(items.size());
    int highest = 0;
    int lowestOdd = 255;
    for (std::size_t i = 0; i < items.size(); ++i) {
        order[i] = i;
        highest = std::max<int>(highest, items[i].Level);
        if (items[i].Level % 2 == 1)
            lowestOdd = std::min<int>(lowestOdd, items[i].Level);
    }
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (items[order[i]].Level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && items[order[j]].Level >= level)
                ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

// Between the passes: a line that holds right-to-left text, or belongs to a
// right-to-left paragraph, has its items placed by their levels. Its start
// edge is the right one there: what the pen put at x stands mirrored.
void ReorderLine(LineRecord& line)
{
    const bool rightToLeft = line.ParagraphLevel % 2 == 1;
    line.Visual = rightToLeft || std::any_of(line.Items.begin(), line.Items.end(),
                                             [](const LineItem& item) { return item.Level % 2 == 1; });
    if (!line.Visual || line.Items.empty())
        return;
    // The spaces that end a line take the paragraph's level.
    for (auto item = line.Items.rbegin(); item != line.Items.rend() && item->Blank; ++item)
        item->Level = static_cast<std::uint8_t>(line.ParagraphLevel);
    int total = 0;
    for (const LineItem& item : line.Items)
        total = SatAdd(total, item.Width);
    const int start = line.Items.front().X;
    int x = rightToLeft ? SatSub(SatSub(line.Width, start), total) : start;
    for (const std::size_t i : VisualOrder(line.Items)) {
        line.Items[i].VisualX = x;
        x = SatAdd(x, line.Items[i].Width);
    }
}

void StartLine(MarkupRenderState& st)
{
    st.Line.SubOffset = 0;
    st.Line.SupOffset = 0;
    st.Line.BaselineOffset = 0;
    st.Flow.SubOn = false;
    st.Flow.SupOn = false;
    st.Record.IndentsTaken.clear();
}

void AdvanceLine(MarkupRenderState& st)
{
    const int advance = LineAdvance(st.Line);
    st.Line.LineRect.Top = SatAdd(st.Line.LineRect.Top, advance);
    st.Out.TotalHeight = SatAdd(st.Out.TotalHeight, advance);
}

void SecondPass(Canvas& canvas, PassRole role, MarkupRenderState& st)
{
    WorkingMarkup passText(st.Record.LineText);
    RenderMarkupLine(canvas, passText, role == PassRole::HitTest ? HitTestRect(st.Line) : st.Line.DrawRect, role, st);
    if (st.Hits.LineHit)
        st.Hits.Result = true;
}

// Where a line's second pass leaves what the next line starts from.
struct PassEnd {
    TextFlow Flow;
    LineGeometry Line;
    Font CarriedFont;
    TColor Pen;
    int PenWidth;

    PassEnd(const MarkupRenderState& st, const Canvas& canvas)
        : Flow(st.Flow), Line(st.Line), CarriedFont(st.DrawCarry.CanvasFont), Pen(canvas.penColor),
          PenWidth(canvas.penWidth)
    {
    }

    // The lines after lie and break the same either way: colours aside,
    // which move nothing, the two left the same.
    bool LeadsOnAs(const PassEnd& o) const
    {
        return Flow.Shape() == o.Flow.Shape() && Line.LineHeight == o.Line.LineHeight &&
               Line.SubOffset == o.Line.SubOffset && Line.SupOffset == o.Line.SupOffset &&
               Line.BaselineOffset == o.Line.BaselineOffset && CarriedFont.Uncoloured() == o.CarriedFont.Uncoloured() &&
               PenWidth == o.PenWidth;
    }
};

// Layout mode tests the line's hits as hit-test mode would, then leaves
// everything as it was for the drawing pass, so that the line is drawn, and
// the next one laid out, as drawing mode would. Returns where hit-test mode
// would have gone on from.
PassEnd HitTestPassAside(Canvas& canvas, const LineSnapshot& start, MarkupRenderState& st)
{
    const PassEnd before(st, canvas);
    const AnchorHits hits = st.Hits;
    const int maxWidth = st.Out.MaxWidth;
    SecondPass(canvas, PassRole::HitTest, st);
    const PassEnd after(st, canvas);
    st.Hits = hits;
    st.Line = before.Line;
    st.Out.MaxWidth = maxWidth;
    st.DrawCarry.CanvasFont = before.CarriedFont;
    canvas.penColor = before.Pen;
    canvas.penWidth = before.PenWidth;
    RestoreSnapshot(start, Rewind::ForSecondPass, st, canvas);
    return after;
}

// A layout measures a line and draws it in one pass where its drawing can
// be moved where the line goes once measured: the line starts outside
// anchors, with nothing lowered, raised, shadowed, hidden, rotated or filled
// behind, in the font the drawing carries (bar its colour, which measures
// nothing). Whether it could shows at its end.
bool MayDrawWhileMeasuring(const MarkupRenderState& st)
{
    const MarkupArgs& args = st.Args;
    const TextFlow& flow = st.Flow;
    const TRect& line = st.Line.LineRect;
    return args.Mode == MarkupMode::Layout && args.StylesAtReplay && !args.NotesDrawnText && args.FocusIndex < 0 &&
           !st.PastBottom && !flow.InAnchor && !flow.SubOn && !flow.SupOn && !flow.ShadowOn && !flow.HiddenOn &&
           !flow.ParaFill && !flow.UnrotatedFont && FarFromTheLimits(line) &&
           st.MeasureCarry.CanvasFont.Uncoloured() == st.DrawCarry.CanvasFont.Uncoloured();
}

// The line drawn while measured is drawn as a drawing pass would have drawn
// it: nothing refused, its items in the order they were read, no anchor
// entangled by its drawing, a pen that never neared saturation, and no hash
// tag unwrapped, under which a measuring pass's tags read a shorter view of
// the markup than a drawing pass's read of the line.
bool DrawnAsMeasured(const LineDrawing& drawing, const MarkupRenderState& st, std::size_t entangledBefore,
                     const WorkingMarkup& markup)
{
    return !drawing.Refused() && !st.Record.Visual && st.Out.EntangledAnchors.size() == entangledBefore &&
           FarFromTheLimits(st.Line.Pen) && markup.Edits() == 0;
}

// Puts the line drawn while measured where it goes, its hits tested beside
// it as for any line; the state goes on from the drawing's end, as after a
// drawing pass.
void FinishDrawnLine(Canvas& canvas, LineDrawing& drawing, const LineSnapshot& start, MarkupRenderState& st)
{
    std::optional<PassEnd> hitTestEnd;
    if (st.Args.Recorder) {
        const TextFlow drawnFlow = st.Flow;
        st.Flow = start.Flow; // the canvas itself still stands at the line's start
        hitTestEnd = HitTestPassAside(canvas, start, st);
        st.Flow = drawnFlow;
    }
    drawing.DrawOn(st.Line.LineRect, st.Line.DrawRect);
    st.DrawCarry = st.MeasureCarry;
    if (hitTestEnd && !hitTestEnd->LeadsOnAs(PassEnd(st, canvas)))
        st.Out.HitTestParted = true;
}

// The line's passes: one that measures it and, where it may, draws it too;
// otherwise a second that draws or tests hits where the first put the line.
void OneLine(Canvas& canvas, WorkingMarkup& markup, MarkupRenderState& st, LineDrawing* drawing)
{
    StartLine(st);
    const LineSnapshot start{st.Flow, canvas.brushColor, canvas.anchor};
    const std::size_t entangled = st.Out.EntangledAnchors.size();
    if (drawing && (markup.Edits() != 0 || !MayDrawWhileMeasuring(st)))
        drawing = nullptr;
    if (drawing) {
        st.MeasureCarry = st.DrawCarry; // the pass draws in the drawing's colours
        drawing->StartLine();
        MeasureAndDrawLine(*drawing, markup, st.Line.LineRect, st);
    } else {
        RenderMarkupLine(canvas, markup, st.Line.LineRect, PassRole::LineMeasure, st);
    }
    st.Record.Width = st.Line.Pen;
    ReorderLine(st.Record);
    st.Line.DrawRect = AlignedLineRect(st.Line, st.Record.ParagraphLevel);
    if (drawing && DrawnAsMeasured(*drawing, st, entangled, markup)) {
        FinishDrawnLine(canvas, *drawing, start, st);
        AdvanceLine(st);
        return;
    }
    // A drawing pass entangles again what the measuring one did; the focus
    // frame's corners it set are set again before they are read.
    st.Out.EntangledAnchors.resize(entangled);
    const std::optional<PassRole> second = st.PastBottom ? std::nullopt : PassesOf(st.Args.Mode).Second;
    RestoreSnapshot(start, second ? Rewind::ForSecondPass : Rewind::AnchorOnly, st, canvas);
    std::optional<PassEnd> hitTestEnd;
    if (second && st.Args.Mode == MarkupMode::Layout && st.Args.Recorder)
        hitTestEnd = HitTestPassAside(canvas, start, st);
    if (second)
        SecondPass(canvas, *second, st);
    if (hitTestEnd && !hitTestEnd->LeadsOnAs(PassEnd(st, canvas)))
        st.Out.HitTestParted = true;
    AdvanceLine(st);
}

// Lays out the lines from where working stands; false when the observer
// ended the layout at a line start.
bool LayOutLines(Canvas& canvas, WorkingMarkup& working, MarkupRenderState& st)
{
    const MarkupArgs& args = st.Args;
    MarkupResult& result = st.Out;
    // One for all lines, so that each line drawn as it is measured reuses
    // what the one before held.
    std::optional<LineDrawing> drawing;
    if (args.Mode == MarkupMode::Layout)
        drawing.emplace(canvas);
    while (!working.Empty()) {
        if (args.Lines && working.Edits() == 0 && !args.Lines->LineStarts(st, canvas, working.Offset()))
            return false;
        const int widest = result.MaxWidth;
        result.MaxWidth = 0;
        OneLine(canvas, working, st, drawing ? &*drawing : nullptr);
        if (args.Lines)
            args.Lines->LineEnded(result.MaxWidth, SatAdd(st.Line.LineRect.Top, st.Line.LineHeight));
        result.MaxWidth = std::max(widest, result.MaxWidth);
        // A line is laid out while one as tall as the last would still end
        // inside the bounds; the first line always is.
        if (st.PastBottom || SatAdd(st.Line.LineRect.Top, st.Line.LineHeight) <= st.Line.LineRect.Bottom)
            continue;
        if (PassesOf(args.Mode).StopsAtBottom)
            break;
        if (args.Mode == MarkupMode::Layout) {
            st.PastBottom = true;
            result.Drawn = {result.MaxWidth, result.TotalHeight};
        }
    }
    return true;
}

void Prepare(Canvas& canvas, MarkupRenderState& st)
{
    if (st.Args.Analyses)
        st.Args.Analyses->Prepare(st.Args.Direction, st.Args.NeutralDirection);
    st.BaseFont = canvas.font;
    st.MeasureCarry.CanvasFont = canvas.font;
    st.DrawCarry.CanvasFont = canvas.font;
    st.EntryBrushColor = canvas.brushColor;
    st.Flow.SavedPenColor = canvas.penColor;
    canvas.brushColor = clNone;
    st.Line.LineRect = st.Bounds;
    st.Line.LineRect.Left = SatAdd(st.Line.LineRect.Left, 1);
}

bool Finish(Canvas& canvas, MarkupRenderState& st)
{
    MarkupResult& result = st.Out;
    if (result.TotalHeight == 0)
        result.TotalHeight = canvas.TextHeight(kLineSample);
    if (st.Args.Mode == MarkupMode::Layout && !st.PastBottom)
        result.Drawn = {result.MaxWidth, result.TotalHeight};
    result.AnchorCount = st.Flow.AnchorCount;
    std::vector<int>& entangled = result.EntangledAnchors;
    std::sort(entangled.begin(), entangled.end());
    entangled.erase(std::unique(entangled.begin(), entangled.end()), entangled.end());
    return st.Hits.Result;
}

void ClearResult(MarkupResult& result)
{
    result.MaxWidth = 0;
    result.TotalHeight = 0;
    result.AnchorCount = 0;
    result.AnchorNames.clear();
    result.EntangledAnchors.clear();
    result.HitIndex = -1;
    result.PlainText.clear();
    result.FocusName.clear();
    result.Drawn = {};
    result.HitTestParted = false;
    result.FillsBounds = false;
    result.LineStarts.clear();
    result.DrawnTexts.clear();
    result.DrawnFonts.clear();
}

} // namespace

bool DrawMarkup(Canvas& canvas, std::string_view markup, TRect bounds, const MarkupArgs& args, MarkupResult& result)
{
    MarkupRenderState st(args, result, Saturated(bounds));
    CanvasRestore restore(canvas, st);
    Prepare(canvas, st);
    ClearResult(result);
    WorkingMarkup working{std::string(markup)};
    LayOutLines(canvas, working, st);
    return Finish(canvas, st);
}

bool ResumeMarkup(Canvas& canvas, std::string_view markup, TRect bounds, const MarkupArgs& args, MarkupResult& result,
                  const LineStart& from)
{
    MarkupRenderState st(args, result, Saturated(bounds));
    CanvasRestore restore(canvas, st);
    Prepare(canvas, st);
    from.Restore(st, canvas);
    WorkingMarkup working{std::string(markup), from.Offset};
    if (!LayOutLines(canvas, working, st))
        return false;
    Finish(canvas, st);
    return true;
}

} // namespace lumetta
