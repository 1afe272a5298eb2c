#pragma once

#include "lumetta/Font.h"
#include "lumetta/LumettaExport.h"
#include "lumetta/Types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumetta {

// Pixels as 0xAARRGGBB, row by row from the top.
struct Bitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    bool Empty() const { return Width <= 0 || Height <= 0; }
};

// What a drawing that leaves hover and focus styling to its replay is
// drawing now: the anchor (1-based; 0 outside anchors) and what its colour
// tokens stand for while it is not hovered.
struct AnchorMark {
    int Index = 0;
    TColor Text = clNone;
    TColor Brush = clNone;
};

// A canvas's number for a font it has made, standing for everything of the
// font but its colour; 0 stands for none.
using FontHandle = std::uint32_t;

// The surface the engine measures and draws on. The font, brush and pen are
// plain values that the engine sets before it measures or draws.
class LUMETTA_EXPORT Canvas {
public:
    virtual ~Canvas() = default;

    Font font;
    TColor brushColor = clNone; // clNone: text and rectangles get no fill
    TColor penColor = clBlack;
    int penWidth = 1;
    // The resolved bidirectional level of the run drawn: odd reads right to left.
    int bidiLevel = 0;
    // Set only by a drawing with MarkupArgs::StylesAtReplay.
    AnchorMark anchor;

    // Cell size of a text in the current font (tabs are ordinary characters).
    virtual TSize TextExtent(std::string_view text) = 0;
    // Size of a run as laid out: tabs expanded, external leading included.
    virtual TSize MeasureRun(std::string_view text) = 0;
    // One line of text, its left edge at rect.Left and its bottom at
    // rect.Bottom, clipped to rect, over the brush colour unless clNone.
    virtual void DrawRun(std::string_view text, const TRect& rect) = 0;
    // One character (a UTF-8 sequence at most) at rect's top-left, clipped to rect.
    virtual void DrawChar(std::string_view ch, const TRect& rect) = 0;
    // Filled with the brush colour (unless clNone), outlined with the pen.
    virtual void Rectangle(const TRect& rect) = 0;
    // From (x1, y1) towards (x2, y2), the end point itself not drawn.
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    virtual void FocusRect(const TRect& rect) = 0;
    // Opaque where the bitmap is opaque; alpha is honoured.
    virtual void DrawBitmap(int x, int y, const Bitmap& bitmap) = 0;
    virtual void StretchBitmap(const TRect& rect, const Bitmap& bitmap) = 0;
    // Copies of the bitmap side by side over rect, the first at rect's
    // top-left corner, cut off at its edges. Only the part of rect that is
    // painted may cost: rect can be far taller than any device.
    virtual void TileBitmap(const TRect& rect, const Bitmap& bitmap) = 0;
    // Clipping nests: a pushed rectangle is intersected with the one in force.
    virtual void PushClip(const TRect& rect) = 0;
    virtual void PopClip() = 0;

    // A canvas that keeps what it makes of a font numbers it: whoever sets one
    // font again and again (a replay) keeps the number, and the canvas finds
    // what it made without looking the face up. 0 when it numbers none.
    virtual FontHandle HandleOfFont() { return 0; }
    // Sets the font to f, whose shape this canvas numbered handle (or 0).
    virtual void SetFont(const Font& f, FontHandle /*handle*/) { font = f; }

    // Layout asks the height of every run; a canvas whose cells are as tall
    // whatever the text answers without measuring it.
    virtual int TextHeight(std::string_view text) { return TextExtent(text).cy; }
    int TextWidth(std::string_view text) { return TextExtent(text).cx; }
};

// Restores the canvas clipping on every exit path.
class ClipScope {
public:
    ClipScope(Canvas& canvas, const TRect& rect) : canvas_(canvas) { canvas_.PushClip(rect); }
    ~ClipScope() { canvas_.PopClip(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Canvas& canvas_;
};

} // namespace lumetta
