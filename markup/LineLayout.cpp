#include "MarkupState.h"
#include "Tags.h"
#include "TextUtils.h"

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
    MarkupRenderState& st = pass.state;
    pass.PassRect = rect;
    pass.PassRect.Bottom = SatSub(pass.PassRect.Bottom, st.SubOffset);
    st.Pen = 0;
    st.LineHeight = pass.canvas.TextHeight("gh");
    st.LineHit = false;
    pass.RunRect = pass.PassRect;
    if (pass.FirstPass())
        st.LineText.clear();
    if (st.ParaFill && pass.Draws())
        FillParagraphBand(pass);
}

void GrowLineForRun(LinePass& pass, const std::string& text)
{
    MarkupRenderState& st = pass.state;
    const int h = pass.canvas.TextHeight(text);
    if (st.SubOn && st.SubOffset < h / 4)
        st.SubOffset = h / 4;
    if (st.SupOn && st.SupOffset < h / 4)
        st.SupOffset = h / 4;
    if (h > st.LineHeight)
        st.LineHeight = h;
}

// Where the drawing pass puts the bottom of a run's cell: on the line's
// bottom, lowered for subscript, raised for superscript and the baseline.
int DrawnRunBottom(const LinePass& pass, int lineBottom)
{
    const MarkupRenderState& st = pass.state;
    int bottom = lineBottom;
    if (st.SupOn)
        bottom = SatSub(bottom, st.SupOffset);
    if (st.SubOn)
        bottom = SatAdd(bottom, st.SubOffset);
    return SatSub(bottom, st.BaselineOffset);
}

// The band in which a run is hot. At the line's aligned place it is the cell
// the run is drawn in; the drawing mode's measuring pass, which does not know
// the line's height yet, takes the run as measured from the line's top.
std::pair<int, int> HotBand(LinePass& pass, const std::string& text)
{
    if (pass.role != PassRole::HitTest)
        return {pass.RunRect.Top, pass.RunRect.Bottom};
    const int bottom = DrawnRunBottom(pass, pass.PassRect.Bottom);
    return {std::max(pass.PassRect.Top, SatSub(bottom, pass.canvas.TextHeight(text))), bottom};
}

void MeasureRun(LinePass& pass, const std::string& text)
{
    MarkupRenderState& st = pass.state;
    const TSize size = pass.canvas.MeasureRun(text);
    pass.RunRect = pass.PassRect;
    pass.RunRect.Right = SatAdd(pass.RunRect.Left, size.cx);
    pass.RunRect.Bottom = SatAdd(pass.RunRect.Top, size.cy);
    const int w = size.cx;
    st.Pen = SatAdd(st.Pen, w);
    if (!st.InAnchor || !pass.TestsHits())
        return;
    const int hitX = st.Args.HitX;
    const int hitY = st.Args.HitY;
    const int runEnd = SatAdd(pass.PassRect.Left, st.Pen);
    if (SatSub(runEnd, w) > hitX || hitX > runEnd)
        return;
    const auto [top, bottom] = HotBand(pass, text);
    if (top < hitY && hitY < bottom) {
        st.LineHit = true;
        st.Out.HitName = st.CurrentHref;
        st.HitPending = true;
    }
}

void DrawRun(LinePass& pass, const std::string& text)
{
    MarkupRenderState& st = pass.state;
    Canvas& canvas = pass.canvas;
    TRect& run = pass.RunRect;
    run.Bottom = DrawnRunBottom(pass, run.Bottom);
    if (st.ShadowOn) {
        const TColor colour = canvas.font.Color;
        canvas.font.Color = st.Args.ShadowColor;
        canvas.DrawRun(text, Offset(run, st.Args.ShadowOffset, st.Args.ShadowOffset));
        canvas.font.Color = colour;
    }
    canvas.DrawRun(text, run);
    const TSize size = canvas.MeasureRun(text);
    run.Left = SatAdd(run.Left, size.cx); // the next run starts where this one ended
    if (st.InAnchor && st.Out.AnchorCount - 1 == st.Args.FocusIndex)
        st.Out.FocusName = st.CurrentHref;
    run.Right = pass.PassRect.Right;
    run.Bottom = pass.PassRect.Bottom;
    run.Top = pass.PassRect.Top;
}

// A run is accepted while the pen is left of the line's end, and always when
// it is at least as wide as the line; a rejected run starts the next line.
bool FitRun(LinePass& pass, WorkingMarkup& markup, std::string_view run, const std::string& text)
{
    MarkupRenderState& st = pass.state;
    const int lineWidth = pass.PassRect.Width();
    const int runWidth = pass.RunRect.Width();
    if (st.Pen < lineWidth || runWidth >= lineWidth) {
        pass.TrailingSpace = run.back() == ' ' ? pass.canvas.TextWidth(" ") : 0;
        if (pass.FirstPass()) {
            st.LineText += run;
            st.Out.PlainText += text;
        }
        markup.Consume(run.size());
        return true;
    }
    pass.LineEnded = true;
    st.Pen = SatSub(st.Pen, runWidth);
    return false;
}

// What a run adds to the line's height, kept back when the run goes to the
// next line.
struct LineGrowth {
    int LineHeight;
    int SubOffset;
    int SupOffset;

    static LineGrowth Of(const MarkupRenderState& st) { return {st.LineHeight, st.SubOffset, st.SupOffset}; }
    void Restore(MarkupRenderState& st) const
    {
        st.LineHeight = LineHeight;
        st.SubOffset = SubOffset;
        st.SupOffset = SupOffset;
    }
};

void TextRun(LinePass& pass, WorkingMarkup& markup, std::string_view run)
{
    const std::string text = DecodeEntities(run);
    const LineGrowth before = LineGrowth::Of(pass.state);
    GrowLineForRun(pass, text);
    if (!pass.state.HiddenOn) {
        if (pass.Measuring())
            MeasureRun(pass, text);
        else
            DrawRun(pass, text);
    }
    if (!FitRun(pass, markup, run, text))
        before.Restore(pass.state);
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
        pass.state.LineText += rest.substr(0, end + 1);
    markup.Consume(end + 1);
}

void EndPass(LinePass& pass)
{
    MarkupRenderState& st = pass.state;
    st.Pen = SatSub(st.Pen, pass.TrailingSpace);
    if (st.Pen > st.Out.MaxWidth)
        st.Out.MaxWidth = st.Pen;
    // A focused anchor that goes on to the next line is framed in parts.
    if (pass.Draws() && st.InAnchor && st.Out.AnchorCount - 1 == st.Args.FocusIndex) {
        st.FocusRect.Right = pass.RunRect.Left;
        st.FocusRect.Bottom = pass.RunRect.Bottom;
        st.FocusRect = Inflated(st.FocusRect, 1, 0);
        pass.canvas.FocusRect(st.FocusRect);
        st.FocusRect.Left = pass.PassRect.Left + 1;
        st.FocusRect.Top = st.FocusRect.Bottom;
    }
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
