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

void Entangle(LinePass& pass, int anchor)
{
    if (pass.Draws())
        pass.State.Entangle(anchor);
}

bool HoversAtReplay(const MarkupArgs& args) { return args.StylesAtReplay && args.Hover; }

// Draws the anchor as not hovered, with a token wherever hovering would set
// a colour; the canvas's mark says what each token stands for meanwhile.
void OpenForReplay(LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    const MarkupArgs& args = st.Args;
    Canvas& canvas = pass.Canvas;
    const int anchor = st.Flow.AnchorCount;
    // Hovering would turn rotated text back where the anchor does not change the colour.
    if (anchor > kMaxTokenAnchor || (st.Flow.UnrotatedFont && args.NoColors))
        Entangle(pass, anchor);
    // Inside another anchor the colours from before stand for that one's;
    // a token of an anchor that has closed was carried out of it by a style.
    const AnchorMark& outer = canvas.anchor;
    for (const TColor before : {canvas.font.Color, canvas.brushColor})
        if (IsAnchorToken(before) && TokenAnchor(before) != outer.Index)
            Entangle(pass, 0);
    const TColor textBefore = IsAnchorToken(canvas.font.Color) ? outer.Text : canvas.font.Color;
    const TColor brushBefore = IsAnchorToken(canvas.brushColor) ? outer.Brush : canvas.brushColor;
    canvas.anchor = {anchor, args.NoColors ? textBefore : args.ParamColor, brushBefore};
    if (anchor > kMaxTokenAnchor)
        return;
    if (args.HoverColor != clNone)
        canvas.brushColor = kAnchorBrushToken + anchor;
    // Only the colour change that the anchor makes unhovered turns rotated text back.
    if (!args.NoColors)
        ChangeFont(pass).Color = kAnchorTextToken + anchor;
    else if (args.HoverFontColor != clNone)
        canvas.font.Color = kAnchorTextToken + anchor;
}

// Hovered, the closer would give back the colours from before the anchor and
// drop the underline; not hovered, it leaves them. Where the two part in
// colour, the anchor is entangled; an underline left is owed until a U tag
// settles it, and entangles the anchor if text is drawn meanwhile.
void CloseForReplay(LinePass& pass, bool closesAnAnchor)
{
    MarkupRenderState& st = pass.State;
    Canvas& canvas = pass.Canvas;
    const int anchor = st.Flow.AnchorCount;
    if (!closesAnAnchor || (st.Flow.UnrotatedFont && st.Args.NoColors)) {
        Entangle(pass, anchor);
        return;
    }
    if (canvas.font.Has(fsUnderline))
        st.Flow.UnderlineOwedBy = anchor;
    if (canvas.brushColor == kAnchorBrushToken + anchor)
        canvas.brushColor = canvas.anchor.Brush;
    else if (st.Args.HoverColor != clNone)
        Entangle(pass, anchor);
    if (canvas.font.Color == kAnchorTextToken + anchor)
        canvas.font.Color = canvas.anchor.Text;
    else if (st.Args.NoColors && st.Args.HoverFontColor != clNone)
        Entangle(pass, anchor);
}

} // namespace

bool FramesAnchor(const MarkupArgs& args, int index) { return args.FocusIndex == index || args.StylesAtReplay; }

void FrameAnchorSpan(const LinePass& pass, TRect& frame)
{
    if (pass.Visual() && pass.AnchorSpanned) {
        frame.Left = pass.AnchorLeft;
        frame.Right = pass.AnchorRight;
    } else {
        frame.Right = pass.DrawnRun().Left;
    }
}

void OpenAnchor(std::string_view markup, LinePass& pass)
{
    MarkupRenderState& st = pass.State;
    const MarkupArgs& args = st.Args;
    Canvas& canvas = pass.Canvas;
    if (FramesAnchor(args, pass.State.Flow.AnchorCount) && pass.Draws()) {
        st.Hits.FocusRect.Left = pass.DrawnRun().Left;
        st.Hits.FocusRect.Top = pass.DrawnRun().Top;
    }
    if (args.StylesAtReplay && st.Flow.InAnchor) // the frames and styles of the two would cross
        Entangle(pass, st.Flow.AnchorCount);
    ++pass.State.Flow.AnchorCount;
    if (args.StylesAtReplay && st.Flow.InAnchor)
        Entangle(pass, st.Flow.AnchorCount);
    if (HoversAtReplay(args))
        OpenForReplay(pass);
    else if (GetsHoverStyling(pass)) {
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
    if (!args.NoColors && !hoverFontWins && !HoversAtReplay(args))
        ChangeFont(pass).Color = args.ParamColor;
    st.Flow.CurrentHref = std::string(AttributeValue(TagText(markup, 3), "href", 4));
    if (pass.FirstPass()) // the one pass that meets every anchor once
        st.Out.AnchorNames.push_back(st.Flow.CurrentHref);
    st.Flow.InAnchor = true;
    if (args.StylesAtReplay)
        canvas.anchor.Index = st.Flow.AnchorCount;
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
    const bool closesAnAnchor = st.Flow.InAnchor; // a stray closer frames nothing
    if (HoversAtReplay(args))
        CloseForReplay(pass, closesAnAnchor);
    else if (GetsHoverStyling(pass)) {
        ChangeFont(pass).Remove(fsUnderline);
        if (args.HoverColor != clNone)
            canvas.brushColor = st.Flow.SavedAnchorBrush;
        if (args.HoverFontColor != clNone)
            canvas.font.Color = st.Flow.SavedAnchorFontColor;
    }
    if (!args.NoColors)
        ChangeFont(pass).Color = st.BaseFont.Color;
    st.Flow.InAnchor = false;
    if (args.Recorder && pass.TestsHits())
        args.Recorder->AnchorClosed(ClosedAnchorRect(pass), st.Flow.AnchorCount);
    if (st.Hits.HitPending && pass.TestsHits()) {
        st.Hits.HitRect = ClosedAnchorRect(pass);
        st.Out.AnchorRect = st.Hits.HitRect;
        st.Out.HitIndex = pass.State.Flow.AnchorCount;
        st.Hits.HitPending = false;
    }
    // The measuring pass leaves its mark on a frame carried over from the
    // line before; in a drawing that frames every anchor, only on that one's.
    const bool framesHere = !args.StylesAtReplay || pass.Draws() || pass.StartAnchor == st.Flow.AnchorCount;
    if (closesAnAnchor && FramesAnchor(args, pass.State.Flow.AnchorCount - 1) && framesHere) {
        FrameAnchorSpan(pass, st.Hits.FocusRect);
        st.Hits.FocusRect.Bottom = SatSub(pass.DrawnRun().Bottom, st.Line.BaselineOffset);
        st.Hits.FocusRect.Top = SatSub(st.Hits.FocusRect.Bottom, canvas.TextHeight(kLineSample));
        st.Hits.FocusRect = Inflated(st.Hits.FocusRect, 1, 0);
        if (pass.Draws())
            canvas.FocusRect(st.Hits.FocusRect);
    }
    canvas.anchor = {};
}

} // namespace lumetta
