#include "DrawMarkup.h"

#include "MarkupState.h"
#include "WorkingMarkup.h"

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
    }
    CanvasRestore(const CanvasRestore&) = delete;
    CanvasRestore& operator=(const CanvasRestore&) = delete;

private:
    Canvas& canvas_;
    const MarkupRenderState& state_;
};

// What a line's measuring pass changes and its second pass must start from
// again, so that both passes see the line alike.
struct LineStart {
    bool ShadowOn;
    bool HiddenOn;
    TColor Brush;
    TColor SavedAnchorBrush;
    TColor SavedAnchorFontColor;
    TColor SavedFontBrush;
    bool FontBrushSaved;
    TColor SavedParaBrush;
    TColor SavedPenColor;
    std::optional<Font> UnrotatedFont;

    static LineStart Save(const MarkupRenderState& st, const Canvas& canvas)
    {
        return {st.ShadowOn,       st.HiddenOn,       canvas.brushColor, st.SavedAnchorBrush, st.SavedAnchorFontColor,
                st.SavedFontBrush, st.FontBrushSaved, st.SavedParaBrush, st.SavedPenColor,    st.UnrotatedFont};
    }

    void Restore(MarkupRenderState& st, Canvas& canvas) const
    {
        st.SubOn = false;
        st.SupOn = false;
        st.ShadowOn = ShadowOn;
        st.HiddenOn = HiddenOn;
        canvas.brushColor = Brush;
        st.SavedAnchorBrush = SavedAnchorBrush;
        st.SavedAnchorFontColor = SavedAnchorFontColor;
        st.SavedFontBrush = SavedFontBrush;
        st.FontBrushSaved = FontBrushSaved;
        st.SavedParaBrush = SavedParaBrush;
        st.SavedPenColor = SavedPenColor;
        st.UnrotatedFont = UnrotatedFont;
    }
};

int LineAdvance(const MarkupRenderState& st) { return SatAdd(SatAdd(st.LineHeight, st.SubOffset), st.SupOffset); }

// A line wider than its rectangle sticks out on both sides when centred.
TRect AlignedLineRect(const MarkupRenderState& st)
{
    TRect r = st.LineRect;
    if (st.LineAlign == laRight)
        r.Left = SatSub(st.LineRect.Right, st.Pen);
    else if (st.LineAlign == laCenter) {
        const int excess = SatSub(st.LineRect.Width(), st.Pen);
        r.Left = SatAdd(st.LineRect.Left, excess >= 0 ? excess / 2 : -((-excess + 1) / 2));
    }
    r.Bottom = SatAdd(r.Top, LineAdvance(st));
    return r;
}

// The hit-test pass lays the line out as wide as the measuring pass did,
// only moved to its aligned place, so it tests every run the line holds.
TRect HitTestRect(const MarkupRenderState& st)
{
    TRect r = st.DrawRect;
    r.Right = SatAdd(r.Left, st.LineRect.Width());
    return r;
}

void SecondPass(Canvas& canvas, PassRole role, const std::string& lineText, const LineStart& lineStart,
                MarkupRenderState& st)
{
    canvas.font = st.DrawFont;
    st.Out.AnchorCount = st.DrawAnchorCount;
    st.ListLevel = st.DrawListLevel;
    lineStart.Restore(st, canvas);
    WorkingMarkup passText(lineText);
    RenderMarkupLine(canvas, passText, role == PassRole::HitTest ? HitTestRect(st) : st.DrawRect, role, st);
    st.DrawAnchorCount = st.Out.AnchorCount;
    st.DrawListLevel = st.ListLevel;
    if (st.LineHit)
        st.Result = true;
    st.DrawFont = canvas.font;
}

void OneLine(Canvas& canvas, WorkingMarkup& markup, MarkupRenderState& st)
{
    canvas.font = st.MeasureFont;
    const bool inAnchor = st.InAnchor;
    const std::string href = st.CurrentHref;
    st.SubOffset = 0;
    st.SupOffset = 0;
    st.BaselineOffset = 0;
    st.SubOn = false;
    st.SupOn = false;
    st.IndentsTaken.clear();
    const LineStart lineStart = LineStart::Save(st, canvas);

    RenderMarkupLine(canvas, markup, st.LineRect, PassRole::LineMeasure, st);
    st.InAnchor = inAnchor;
    st.CurrentHref = href;
    st.MeasureFont = canvas.font;
    st.DrawRect = AlignedLineRect(st);
    if (const std::optional<PassRole> second = PassesOf(st.Args.Mode).Second)
        SecondPass(canvas, *second, st.LineText, lineStart, st);

    const int advance = LineAdvance(st);
    st.LineRect.Top = SatAdd(st.LineRect.Top, advance);
    st.Out.TotalHeight = SatAdd(st.Out.TotalHeight, advance);
}

} // namespace

bool DrawMarkup(Canvas& canvas, std::string_view markup, TRect bounds, const MarkupArgs& args, MarkupResult& result)
{
    bounds = Saturated(bounds);
    MarkupRenderState st(args, result, bounds);
    st.BaseFont = canvas.font;
    st.MeasureFont = canvas.font;
    st.DrawFont = canvas.font;
    st.EntryBrushColor = canvas.brushColor;
    st.SavedPenColor = canvas.penColor;
    CanvasRestore restore(canvas, st);
    canvas.brushColor = clNone;
    st.LineRect = bounds;
    st.LineRect.Left = SatAdd(st.LineRect.Left, 1);
    result.MaxWidth = 0;
    result.TotalHeight = 0;
    result.AnchorCount = 0;
    result.HitIndex = -1;
    result.PlainText.clear();
    result.FocusName.clear();

    WorkingMarkup working{std::string(markup)};
    while (!working.Empty()) {
        OneLine(canvas, working, st);
        // A line is laid out while one as tall as the last would still end
        // inside the bounds; the first line always is.
        if (PassesOf(args.Mode).StopsAtBottom && SatAdd(st.LineRect.Top, st.LineHeight) > st.LineRect.Bottom)
            break;
    }
    if (result.TotalHeight == 0)
        result.TotalHeight = canvas.TextHeight("gh");
    return st.Result;
}

} // namespace lumetta
