/*
 * Each drawing override appends one DrawOp to Ops, so the list keeps the calls in the order they
 * were made, clips included. Text goes through TextOp and the rest through ShapeOp, which sets
 * only kind and rectangle; Rectangle and Line then add the colours and width they need.
 */
#include "markup/RecordingCanvas.h"

namespace lumetta {

DrawOp RecordingCanvas::TextOp(OpKind kind, std::string_view text, const TRect& rect) const
{
    DrawOp op;
    op.Kind = kind;
    op.Text = std::string(text);
    op.Rect = rect;
    // The font and brush are copied as they stand now, so a later style change leaves recorded
    // operations alone.
    op.TextFont = font;
    op.Brush = brushColor;
    return op;
}

DrawOp RecordingCanvas::ShapeOp(OpKind kind, const TRect& rect) const
{
    DrawOp op;
    op.Kind = kind;
    op.Rect = rect;
    return op;
}

void RecordingCanvas::DrawRun(std::string_view text, const TRect& rect)
{
    DrawOp op = TextOp(OpKind::Text, text, rect);
    // Only whole runs carry a level; a DrawChar operation keeps DrawOp's default.
    op.Level = bidiLevel;
    Ops.push_back(op);
}

void RecordingCanvas::DrawChar(std::string_view ch, const TRect& rect)
{
    Ops.push_back(TextOp(OpKind::Char, ch, rect));
}

void RecordingCanvas::Rectangle(const TRect& rect)
{
    DrawOp op = ShapeOp(OpKind::Rectangle, rect);
    op.Brush = brushColor;
    op.Pen = penColor;
    op.PenWidth = penWidth;
    Ops.push_back(op);
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2)
{
    // The rectangle holds the two end points as given, not sorted into a box.
    DrawOp op = ShapeOp(OpKind::Line, {x1, y1, x2, y2});
    op.Pen = penColor;
    op.PenWidth = penWidth;
    Ops.push_back(op);
}

void RecordingCanvas::FocusRect(const TRect& rect) { Ops.push_back(ShapeOp(OpKind::FocusRect, rect)); }

void RecordingCanvas::DrawBitmap(int x, int y, const Bitmap& bitmap)
{
    // An 16 by 8 bitmap at (10, 20) is recorded as {10, 20, 26, 28}; its pixels are not kept.
    Ops.push_back(ShapeOp(OpKind::Bitmap, {x, y, x + bitmap.Width, y + bitmap.Height}));
}

void RecordingCanvas::StretchBitmap(const TRect& rect, const Bitmap&)
{
    Ops.push_back(ShapeOp(OpKind::StretchBitmap, rect));
}

// One operation however many tiles it takes.
void RecordingCanvas::TileBitmap(const TRect& rect, const Bitmap&) { Ops.push_back(ShapeOp(OpKind::TileBitmap, rect)); }

void RecordingCanvas::PushClip(const TRect& rect) { Ops.push_back(ShapeOp(OpKind::PushClip, rect)); }

void RecordingCanvas::PopClip() { Ops.push_back(ShapeOp(OpKind::PopClip, {})); }

} // namespace lumetta
