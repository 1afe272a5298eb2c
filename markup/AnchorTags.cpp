#include "Tags.h"

namespace lumetta {

namespace {

bool GetsHoverStyling(const MarkupRenderState& st)
{
    return !st.Args.Hover || st.Args.HoverIndex == st.Out.AnchorCount;
}

} // namespace

void OpenAnchor(std::string_view markup, LinePass& pass)
{
    MarkupRenderState& st = pass.state;
    const MarkupArgs& args = st.Args;
    Canvas& canvas = pass.canvas;
    if (args.FocusIndex == st.Out.AnchorCount && pass.Draws()) {
        st.FocusRect.Left = pass.RunRect.Left;
        st.FocusRect.Top = pass.RunRect.Top;
    }
    ++st.Out.AnchorCount;
    if (GetsHoverStyling(st)) {
        ChangeFont(pass).Add(fsUnderline);
        if (args.HoverColor != clNone) {
            st.SavedAnchorBrush = canvas.brushColor;
            canvas.brushColor = args.HoverColor;
        }
        if (args.HoverFontColor != clNone) {
            st.SavedAnchorFontColor = canvas.font.Color;
            canvas.font.Color = args.HoverFontColor;
        }
    }
    const bool hoverFontWins = args.HoverFontColor != clNone && args.HoverIndex == st.Out.AnchorCount && args.Hover;
    if (!args.NoColors && !hoverFontWins)
        ChangeFont(pass).Color = args.ParamColor;
    st.CurrentHref = std::string(AttributeValue(TagText(markup, 3), "href", 4));
    st.InAnchor = true;
    st.HitRect.Left = SatAdd(pass.PassRect.Left, st.Pen);
    st.HitRect.Top = pass.PassRect.Top;
}

void CloseAnchor(std::string_view, LinePass& pass)
{
    MarkupRenderState& st = pass.state;
    const MarkupArgs& args = st.Args;
    Canvas& canvas = pass.canvas;
    if (GetsHoverStyling(st)) {
        ChangeFont(pass).Remove(fsUnderline);
        if (args.HoverColor != clNone)
            canvas.brushColor = st.SavedAnchorBrush;
        if (args.HoverFontColor != clNone)
            canvas.font.Color = st.SavedAnchorFontColor;
    }
    if (!args.NoColors)
        ChangeFont(pass).Color = st.BaseFont.Color;
    const bool closesAnAnchor = st.InAnchor; // a stray closer frames nothing
    st.InAnchor = false;
    if (st.HitPending && pass.TestsHits()) {
        st.HitRect.Right = SatAdd(pass.PassRect.Left, st.Pen);
        st.HitRect.Bottom = pass.PassRect.Bottom;
        if (st.HitRect.Top != pass.PassRect.Top) { // the anchor began on an earlier line
            st.HitRect.Left = pass.PassRect.Left;
            st.HitRect.Top = pass.PassRect.Top;
        }
        st.Out.AnchorRect = st.HitRect;
        st.Out.HitIndex = st.Out.AnchorCount;
        st.HitPending = false;
    }
    if (closesAnAnchor && args.FocusIndex == st.Out.AnchorCount - 1) {
        st.FocusRect.Right = pass.RunRect.Left;
        st.FocusRect.Bottom = SatSub(pass.RunRect.Bottom, st.BaselineOffset);
        st.FocusRect.Top = SatSub(st.FocusRect.Bottom, canvas.TextHeight("gh"));
        st.FocusRect = Inflated(st.FocusRect, 1, 0);
        if (pass.Draws())
            canvas.FocusRect(st.FocusRect);
    }
}

} // namespace lumetta
