#include "markup/Tags.h"

#include "markup/HitMap.h"

namespace lumetta {

namespace {

bool GetsHoverStyling(const LinePass& pass)
{
    const MarkupArgs& args = pass.State.Args;
    return !args.Hover || args.HoverIndex == pass.State.Flow.AnchorCount;
}

// The anchor from where it began to the pen, on the closer's line; on a
// reordered line, the extent of its items there.
TRect ClosedAnchorRect(const LinePass& pass)
{
    if (pass.Visual() && pass.AnchorSpanned)
        return {pass.AnchorLeft, pass.PassRect.Top, pass.AnchorRight, pass.PassRect.Bottom};
    TRect r = pass.State.Hits.HitRect;
    r.Right = SatAdd(pass.PassRect.Left, pass.State.Line.Pen);
    r.Bottom = pass.PassRect.Bottom;
    if (r.Top != pass.PassRect.Top) { // the anchor began on an earlier line
        r.Left = pass.PassRect.Left;
        r.Top = pass.PassRect.Top;
    }
    return r;
}

} // namespace

void FrameAnchorSpan(const LinePass& pass, TRect& frame)
{
    if (pass.Visual() && pass.AnchorSpanned) {
        frame.Left = pass.AnchorLeft;
        frame.Right = pass.AnchorRight;
    } else {
        frame.Right = pass.RunRect.Left;
    }
}

void OpenAnchor(std::string_view markup, LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    const MarkupArgs& args = st.Args;
    Canvas& canvas = pass.Canvas;
    if (args.FocusIndex == pass.State.Flow.AnchorCount && pass.Draws()) {
        st.Hits.FocusRect.Left = pass.RunRect.Left;
        st.Hits.FocusRect.Top = pass.RunRect.Top;
    }
    ++pass.State.Flow.AnchorCount;
    if (GetsHoverStyling(pass)) {
        ChangeFont(pass).Add(fsUnderline);
        if (args.HoverColor != clNone) {
            st.Flow.SavedAnchorBrush = canvas.brushColor;
            canvas.brushColor = args.HoverColor;
        }
        if (args.HoverFontColor != clNone) {
            st.Flow.SavedAnchorFontColor = canvas.font.Color;
            canvas.font.Color = args.HoverFontColor;
        }
    }
    const bool hoverFontWins =
        args.HoverFontColor != clNone && args.HoverIndex == pass.State.Flow.AnchorCount && args.Hover;
    if (!args.NoColors && !hoverFontWins)
        ChangeFont(pass).Color = args.ParamColor;
    st.Flow.CurrentHref = std::string(AttributeValue(TagText(markup, 3), "href", 4));
    if (pass.FirstPass()) // the one pass that meets every anchor once
        st.Out.AnchorNames.push_back(st.Flow.CurrentHref);
    st.Flow.InAnchor = true;
    pass.AnchorSpanned = false;
    st.Hits.HitRect.Left = SatAdd(pass.PassRect.Left, st.Line.Pen);
    st.Hits.HitRect.Top = pass.PassRect.Top;
    if (args.Recorder && pass.TestsHits())
        args.Recorder->AnchorOpened(st.Flow.CurrentHref, st.Flow.AnchorCount, st.Record.ParagraphLevel % 2 == 1);
}

void CloseAnchor(std::string_view, LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    const MarkupArgs& args = st.Args;
    Canvas& canvas = pass.Canvas;
    if (GetsHoverStyling(pass)) {
        ChangeFont(pass).Remove(fsUnderline);
        if (args.HoverColor != clNone)
            canvas.brushColor = st.Flow.SavedAnchorBrush;
        if (args.HoverFontColor != clNone)
            canvas.font.Color = st.Flow.SavedAnchorFontColor;
    }
    if (!args.NoColors)
        ChangeFont(pass).Color = st.BaseFont.Color;
    const bool closesAnAnchor = st.Flow.InAnchor; // a stray closer frames nothing
    st.Flow.InAnchor = false;
    if (args.Recorder && pass.TestsHits())
        args.Recorder->AnchorClosed(ClosedAnchorRect(pass), st.Flow.AnchorCount);
    if (st.Hits.HitPending && pass.TestsHits()) {
        st.Hits.HitRect = ClosedAnchorRect(pass);
        st.Out.AnchorRect = st.Hits.HitRect;
        st.Out.HitIndex = pass.State.Flow.AnchorCount;
        st.Hits.HitPending = false;
    }
    if (closesAnAnchor && args.FocusIndex == pass.State.Flow.AnchorCount - 1) {
        FrameAnchorSpan(pass, st.Hits.FocusRect);
        st.Hits.FocusRect.Bottom = SatSub(pass.RunRect.Bottom, st.Line.BaselineOffset);
        st.Hits.FocusRect.Top = SatSub(st.Hits.FocusRect.Bottom, canvas.TextHeight(kLineSample));
        st.Hits.FocusRect = Inflated(st.Hits.FocusRect, 1, 0);
        if (pass.Draws())
            canvas.FocusRect(st.Hits.FocusRect);
    }
}

} // namespace lumetta
