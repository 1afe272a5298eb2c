#pragma once

#include "markup/MarkupState.h"

#include <cstddef>
#include <string_view>

namespace lumetta {

// What a layout reads at the start of a line, kept so that a layout of the
// markup edited after that line can go on from there rather than from the
// top, and can tell where it has come back to the lines laid out before.
struct LineStart {
    std::size_t Offset = 0; // in the markup
    TextFlow Flow;
    PassCarry MeasureCarry;
    PassCarry DrawCarry;
    int LineTop = 0; // the line's other sides are the bounds'
    LineAlignment LineAlign = laStart;
    AnchorHits Hits;
    Font CanvasFont;
    TColor Brush = clNone;
    TColor Pen = clNone;
    int PenWidth = 1;
    AnchorMark Anchor;
    ParagraphAnalysis::Place Analysis;
    bool Analysed = false;
    bool ParagraphEnded = false;
    bool PastBottom = false;
    // How far the result had grown.
    int MaxWidth = 0;
    int TotalHeight = 0;
    std::size_t PlainText = 0;
    std::size_t AnchorNames = 0;
    std::size_t LineStarts = 0;

    static LineStart Of(const MarkupRenderState& st, const Canvas& canvas, std::size_t offset);
    // Puts the layout's state, the canvas and the result's size where they stood.
    void Restore(MarkupRenderState& st, Canvas& canvas) const;
    // A layout that goes on from this start lays out the lines that one from
    // other does, dy lower: everything that carries into a line is the same.
    bool LeadsOnAs(const LineStart& other, int dy) const;
};

// Told of each line a layout makes, to keep where lines start.
class LineObserver {
public:
    virtual ~LineObserver() = default;
    // Before each line, while the markup stands as given (no hash tag
    // unwrapped yet); false ends the layout there.
    virtual bool LineStarts(const MarkupRenderState& st, const Canvas& canvas, std::size_t offset) = 0;
    // After each line, with the widest of its passes and how low it reaches:
    // where the next line starts, plus its own height.
    virtual void LineEnded(int width, int reach) = 0;
};

// Goes on with a layout of markup from a start kept by an earlier one, the
// markup before the start reading as it did then. result's tables get what
// the lines from the start add to them, as if they held what they held
// there, whose sizes the start keeps; its sizes go on from the start's. True
// when the layout ran to the end; false when args.Lines ended it at a line start.
bool ResumeMarkup(Canvas& canvas, std::string_view markup, TRect bounds, const MarkupArgs& args, MarkupResult& result,
                  const LineStart& from);

} // namespace lumetta
