/*
 * Captures what a layout carries into a line, writes it back, and compares two captures.
 * MarkKeeper takes one with Of for each mark; after an edit, OldLines::ReturnAt takes another and
 * asks LeadsOnAs whether the old lines from there on can be kept, moved by dy. A value that
 * affects later lines needs a place in Of, Restore and LeadsOnAs, or resumed lines come out unlike
 * those laid out from the top.
 */
#include "markup/LineStart.h"

#include <tuple>

namespace lumetta {

namespace {

// Where an open anchor began, and where its frame goes on from: the rest of
// both rectangles is set before it is read again, as all of them are once
// the anchor is closed.
bool SameHits(const AnchorHits& a, const AnchorHits& b, bool inAnchor, int dy)
{
    if (a.LineHit != b.LineHit || a.HitPending != b.HitPending || a.Result != b.Result)
        return false;
    // Only the top left corners count, b's moved by dy: at dy 20, (5, 120) matches (5, 100).
    const auto sameCorner = [dy](const TRect& p, const TRect& q) {
        return p.Left == q.Left && p.Top == SatAdd(q.Top, dy);
    };
    return !inAnchor || (sameCorner(a.HitRect, b.HitRect) && sameCorner(a.FocusRect, b.FocusRect));
}

int LevelOf(const ParagraphAnalysis::Place& place) { return place.Found ? place.Found->ParagraphLevel : 0; }

// Past a paragraph's end the next line analyses its text anew, and reads of
// the window before only the paragraph's level.
bool SameAnalysisAhead(const LineStart& a, const LineStart& b)
{
    // Past this test both flags agree, so the checks below ask a alone.
    if (a.Analysed != b.Analysed || a.ParagraphEnded != b.ParagraphEnded)
        return false;
    if (!a.Analysed)
        return true;
    if (a.ParagraphEnded)
        return LevelOf(a.Analysis) == LevelOf(b.Analysis);
    return ParagraphAnalysis::SameAhead(a.Analysis, a.Offset, b.Analysis, b.Offset);
}

} // namespace

LineStart LineStart::Of(const MarkupRenderState& st, const Canvas& canvas, std::size_t offset)
{
    LineStart start;
    start.Offset = offset;
    start.Flow = st.Flow;
    start.MeasureCarry = st.MeasureCarry;
    start.DrawCarry = st.DrawCarry;
    start.LineTop = st.Line.LineRect.Top;
    start.LineAlign = st.Line.LineAlign;
    start.Hits = st.Hits;
    start.CanvasFont = canvas.font;
    start.Brush = canvas.brushColor;
    start.Pen = canvas.penColor;
    start.PenWidth = canvas.penWidth;
    start.Anchor = canvas.anchor;
    start.Analysis = st.Analysis.Where();
    start.Analysed = st.Analysed;
    start.ParagraphEnded = st.ParagraphEnded;
    start.PastBottom = st.PastBottom;
    start.MaxWidth = st.Out.MaxWidth;
    start.TotalHeight = st.Out.TotalHeight;
    // Sizes only, not contents: a resumed layout counts its tables from nothing, and MarkKeeper
    // adds the base sizes.
    start.PlainText = st.Out.PlainText.size();
    start.AnchorNames = st.Out.AnchorNames.size();
    start.LineStarts = st.Out.LineStarts.size();
    return start;
}

void LineStart::Restore(MarkupRenderState& st, Canvas& canvas) const
{
    st.Flow = Flow;
    st.MeasureCarry = MeasureCarry;
    st.DrawCarry = DrawCarry;
    st.Line.LineRect.Top = LineTop;
    st.Line.LineAlign = LineAlign;
    st.Hits = Hits;
    canvas.font = CanvasFont;
    canvas.brushColor = Brush;
    canvas.penColor = Pen;
    canvas.penWidth = PenWidth;
    canvas.anchor = Anchor;
    st.Analysis.GoTo(Analysis);
    st.Analysed = Analysed;
    st.ParagraphEnded = ParagraphEnded;
    st.AnalysedEdits = 0;
    st.PastBottom = PastBottom;
    // The table sizes are not put back, as GoOn resumes into an empty result and joins its tables
    // to the old ones afterwards.
    st.Out.MaxWidth = MaxWidth;
    st.Out.TotalHeight = TotalHeight;
}

bool LineStart::LeadsOnAs(const LineStart& other, int dy) const
{
    // Offset, MaxWidth, TotalHeight and the table sizes are not compared: an edit may change them,
    // and MoveMark and MoveMarksBack adjust them in the marks kept.
    const bool sameCanvas = CanvasFont == other.CanvasFont && Brush == other.Brush && Pen == other.Pen &&
                            PenWidth == other.PenWidth && Anchor.Index == other.Anchor.Index &&
                            Anchor.Text == other.Anchor.Text && Anchor.Brush == other.Anchor.Brush;
    // Flow is compared before SameHits runs, so this start's InAnchor speaks for both.
    return sameCanvas && Flow == other.Flow && MeasureCarry.CanvasFont == other.MeasureCarry.CanvasFont &&
           DrawCarry.CanvasFont == other.DrawCarry.CanvasFont && LineTop == SatAdd(other.LineTop, dy) &&
           LineAlign == other.LineAlign && SameHits(Hits, other.Hits, Flow.InAnchor, dy) &&
           PastBottom == other.PastBottom && SameAnalysisAhead(*this, other);
}

} // namespace lumetta
