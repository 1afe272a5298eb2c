#pragma once

#include "Canvas.h"

#include <ostream>
#include <string>
#include <vector>

namespace lumetta {

enum class OpKind { Text, Char, Rectangle, Line, FocusRect, Bitmap, StretchBitmap, TileBitmap, PushClip, PopClip };

const char* OpKindName(OpKind kind);

// One drawing operation as the canvas received it. Fields a kind does not
// use keep their defaults, so recorded operations compare with ==.
struct DrawOp {
    OpKind Kind = OpKind::Text;
    std::string Text;
    TRect Rect; // a line's start and end point; a bitmap's place and natural size
    Font TextFont;
    TColor Brush = clNone;
    TColor Pen = clNone;
    int PenWidth = 0;

    bool operator==(const DrawOp& o) const
    {
        return Kind == o.Kind && Text == o.Text && Rect == o.Rect && TextFont == o.TextFont && Brush == o.Brush &&
               Pen == o.Pen && PenWidth == o.PenWidth;
    }
};

// One line: the kind, then what that kind uses.
std::string Describe(const DrawOp& op);
inline std::ostream& operator<<(std::ostream& os, const DrawOp& op) { return os << Describe(op); }
std::string ColorText(TColor colour);
std::string StyleText(std::uint8_t style);

// Records every drawing operation instead of drawing; measuring is left to
// the subclass.
class RecordingCanvas : public Canvas {
public:
    void DrawRun(std::string_view text, const TRect& rect) override;
    void DrawChar(std::string_view ch, const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FocusRect(const TRect& rect) override;
    void DrawBitmap(int x, int y, const Bitmap& bitmap) override;
    void StretchBitmap(const TRect& rect, const Bitmap& bitmap) override;
    void TileBitmap(const TRect& rect, const Bitmap& bitmap) override;
    void PushClip(const TRect& rect) override;
    void PopClip() override;

    std::vector<DrawOp> ops;

private:
    DrawOp TextOp(OpKind kind, std::string_view text, const TRect& rect) const;
    DrawOp ShapeOp(OpKind kind, const TRect& rect) const;
};

// Deterministic metrics for a font of S points: every character S * 2 / 3
// pixels wide (at least 1, plus 1 when bold), every cell S * 3 / 2 + 1 high.
class FixedCanvas : public RecordingCanvas {
public:
    TSize TextExtent(std::string_view text) override;
    TSize MeasureRun(std::string_view text) override;

    int CharWidth() const;
    int CellHeight() const;
};

} // namespace lumetta
