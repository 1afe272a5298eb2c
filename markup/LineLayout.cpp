#include "markup/LineLayout.h"

#include "markup/HitMap.h"
#include "markup/Tags.h"
#include "markup/TextUtils.h"

namespace lumetta {

namespace {

// A run ends before the first "<" or after the first space.
std::string_view CutRun(std::string_view markup)
{
    const auto stop = markup.find_first_of("< ");
    if (stop == std::string_view::npos)
        return markup;
    return markup.substr(0, markup[stop] == ' ' ? stop + 1 : stop);
}

void StartPass(LinePass& pass, const TRect& rect)
{
    MarkupRenderState& st = pass.State;
    pass.Canvas.font = pass.Carry.CanvasFont;
    pass.PassRect = rect;
    pass.PassRect.Bottom = SatSub(pass.PassRect.Bottom, st.Line.SubOffset);
    st.Line.Pen = 0;
    st.Line.LineHeight = pass.Canvas.TextHeight(kLineSample);
    st.Hits.LineHit = false;
    pass.RunRect = pass.PassRect;
    if (pass.FirstPass())
        st.Record.LineText.clear();
    if (st.Flow.ParaFill && pass.Draws())
        FillParagraphBand(pass);
}

void GrowLineForRun(LinePass& pass, const std::string& text)
{
    MarkupRenderState& st = pass.State;
    const int h = pass.Canvas.TextHeight(text);
    if (st.Flow.SubOn && st.Line.SubOffset < h / 4)
        st.Line.SubOffset = h / 4;
    if (st.Flow.SupOn && st.Line.SupOffset < h / 4)
        st.Line.SupOffset = h / 4;
    if (h > st.Line.LineHeight)
        st.Line.LineHeight = h;
}

// Where the drawing pass puts the bottom of a run's cell: on the line's
// bottom, lowered for subscript, raised for superscript and the baseline.
int DrawnRunBottom(const LinePass& pass, int lineBottom)
{
    const MarkupRenderState& st = pass.State;
    int bottom = lineBottom;
    if (st.Flow.SupOn)
        bottom = SatSub(bottom, st.Line.SupOffset);
    if (st.Flow.SubOn)
        bottom = SatAdd(bottom, st.Line.SubOffset);
    return SatSub(bottom, st.Line.BaselineOffset);
}

// The band in which a run is hot. At the line's aligned place it is the cell
// the run is drawn in; the drawing mode's measuring pass, which does not know
// the line's height yet, takes the run as measured from the line's top.
std::pair<int, int> HotBand(LinePass& pass, const std::string& text)
{
    if (pass.Role != PassRole::HitTest)
        return {pass.RunRect.Top, pass.RunRect.Bottom};
    const int bottom = DrawnRunBottom(pass, pass.PassRect.Bottom);
    return {std::max(pass.PassRect.Top, SatSub(bottom, pass.Canvas.TextHeight(text))), bottom};
}

void MeasureRun(LinePass& pass, const std::string& text)
{
    MarkupRenderState& st = pass.State;
    const TSize size = pass.Canvas.MeasureRun(text);
    pass.RunRect = pass.PassRect;
    pass.RunRect.Right = SatAdd(pass.RunRect.Left, size.cx);
    pass.RunRect.Bottom = SatAdd(pass.RunRect.Top, size.cy);
    const int w = size.cx;
    st.Line.Pen = SatAdd(st.Line.Pen, w);
    if (!st.Flow.InAnchor || !pass.TestsHits())
        return;
    const int hitX = st.Args.HitX;
    const int hitY = st.Args.HitY;
    const int runEnd = SatAdd(pass.PassRect.Left, st.Line.Pen);
    if (st.Args.Recorder) {
        const auto [top, bottom] = HotBand(pass, text);
        st.Args.Recorder->Hot({SatSub(runEnd, w), top + 1, runEnd, bottom - 1}, st.Flow.CurrentHref);
    }
    if (SatSub(runEnd, w) > hitX || hitX > runEnd)
        return;
    const auto [top, bottom] = HotBand(pass, text);
    if (top < hitY && hitY < bottom) {
        st.Hits.LineHit = true;
        st.Out.HitName = st.Flow.CurrentHref;
        st.Hits.HitPending = true;
    }
}

void DrawRun(LinePass& pass, const std::string& text)
{
    MarkupRenderState& st = pass.State;
    Canvas& canvas = pass.Canvas;
    TRect& run = pass.RunRect;
    run.Bottom = DrawnRunBottom(pass, run.Bottom);
    if (st.Flow.ShadowOn) {
        const TColor colour = canvas.font.Color;
        canvas.font.Color = st.Args.ShadowColor;
        canvas.DrawRun(text, Offset(run, st.Args.ShadowOffset, st.Args.ShadowOffset));
        canvas.font.Color = colour;
    }
    canvas.DrawRun(text, run);
    const TSize size = canvas.MeasureRun(text);
    run.Left = SatAdd(run.Left, size.cx); // the next run starts where this one ended
    if (st.Flow.InAnchor && pass.State.Flow.AnchorCount - 1 == st.Args.FocusIndex)
        st.Out.FocusName = st.Flow.CurrentHref;
    run.Right = pass.PassRect.Right;
    run.Bottom = pass.PassRect.Bottom;
    run.Top = pass.PassRect.Top;
}

// A run is accepted while the pen is left of the line's end, and always when
// it is at least as wide as the line; a rejected run starts the next line.
bool FitRun(LinePass& pass, WorkingMarkup& markup, std::string_view run, const std::string& text)
{
    MarkupRenderState& st = pass.State;
    const int lineWidth = pass.PassRect.Width();
    const int runWidth = pass.RunRect.Width();
    if (st.Line.Pen < lineWidth || runWidth >= lineWidth) {
        pass.TrailingSpace = run.back() == ' ' ? pass.Canvas.TextWidth(" ") : 0;
        if (pass.FirstPass()) {
            st.Record.LineText += run;
            st.Out.PlainText += text;
        }
        markup.Consume(run.size());
        return true;
    }
    pass.LineEnded = true;
    st.Line.Pen = SatSub(st.Line.Pen, runWidth);
    return false;
}

// What a run adds to the line's height, kept back when the run goes to the
// next line.
struct LineGrowth {
    int LineHeight;
    int SubOffset;
    int SupOffset;

    static LineGrowth Of(const MarkupRenderState& st)
    {
        return {st.Line.LineHeight, st.Line.SubOffset, st.Line.SupOffset};
    }
    void Restore(MarkupRenderState& st) const
    {
        st.Line.LineHeight = LineHeight;
        st.Line.SubOffset = SubOffset;
        st.Line.SupOffset = SupOffset;
    }
};

void TextRun(LinePass& pass, WorkingMarkup& markup, std::string_view run)
{
    const std::string text = DecodeEntities(run);
    const LineGrowth before = LineGrowth::Of(pass.State);
    GrowLineForRun(pass, text);
    if (!pass.State.Flow.HiddenOn) {
        if (pass.Measuring())
            MeasureRun(pass, text);
        else
            DrawRun(pass, text);
    }
    if (!FitRun(pass, markup, run, text))
        before.Restore(pass.State);
}

// Runs the tag's handler, then consumes the tag up to its ">"; a tag without
// one swallows the rest of the markup. A handler that sets LineFull leaves
// its tag to start the next line.
void Tag(LinePass& pass, WorkingMarkup& markup)
{
    const std::string_view rest = markup.Rest();
    const bool closing = rest.size() > 1 && rest[1] == '/';
    if (const TagHandler handler = closing ? ClosingTagHandler(rest) : OpeningTagHandler(rest))
        handler(rest, pass);
    if (pass.LineFull)
        return;
    const auto end = rest.find('>');
    if (end == std::string_view::npos) {
        markup.Clear();
        return;
    }
    if (pass.FirstPass())
        pass.State.Record.LineText += rest.substr(0, end + 1);
    markup.Consume(end + 1);
}

void EndPass(LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    st.Line.Pen = SatSub(st.Line.Pen, pass.TrailingSpace);
    if (st.Line.Pen > st.Out.MaxWidth)
        st.Out.MaxWidth = st.Line.Pen;
    // A focused anchor that goes on to the next line is framed in parts.
    if (pass.Draws() && st.Flow.InAnchor && pass.State.Flow.AnchorCount - 1 == st.Args.FocusIndex) {
        st.Hits.FocusRect.Right = pass.RunRect.Left;
        st.Hits.FocusRect.Bottom = pass.RunRect.Bottom;
        st.Hits.FocusRect = Inflated(st.Hits.FocusRect, 1, 0);
        pass.Canvas.FocusRect(st.Hits.FocusRect);
        st.Hits.FocusRect.Left = pass.PassRect.Left + 1;
        st.Hits.FocusRect.Top = st.Hits.FocusRect.Bottom;
    }
    pass.Carry.CanvasFont = pass.Canvas.font;
}

} // namespace

void RenderMarkupLine(Canvas& canvas, WorkingMarkup& markup, TRect rect, PassRole role, MarkupRenderState& state)
{
    LinePass pass(canvas, state, role);
    StartPass(pass, rect);
    while (!markup.Empty() && !pass.LineEnded && !pass.LineFull) {
        const std::string_view run = CutRun(markup.Rest());
        if (!run.empty())
            TextRun(pass, markup, run);
        // The second pass gets the line as the first pass consumed it, already
        // unwrapped: unwrapping it again would turn a swallowed tag into text.
        if (pass.FirstPass())
            markup.UnwrapHashTags();
        if (pass.LineEnded || !markup.StartsWith('<'))
            continue;
        Tag(pass, markup);
    }
    EndPass(pass);
}

} // namespace lumetta
