#include "FixedCanvas.h"

#include "TextCodec.h"

#include <algorithm>
#include <cstdio>

namespace lumetta {

namespace {

int PointSize(const Font& font) { return font.ClampedPointSize(); }

} // namespace

const char* OpKindName(OpKind kind)
{
    switch (kind) {
    case OpKind::Text: return "text";
    case OpKind::Char: return "char";
    case OpKind::Rectangle: return "rectangle";
    case OpKind::Line: return "line";
    case OpKind::FocusRect: return "focus";
    case OpKind::Bitmap: return "bitmap";
    case OpKind::StretchBitmap: return "stretch";
    case OpKind::PushClip: return "clip";
    case OpKind::PopClip: return "unclip";
    }
    return "?";
}

std::string ColorText(TColor colour)
{
    if (colour == clNone)
        return "none";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, IsSystemColor(colour) ? "sys%d" : "%06X",
                  IsSystemColor(colour) ? colour & 0xFF : colour);
    return buffer;
}

std::string StyleText(std::uint8_t style)
{
    std::string s;
    if (style & fsBold)
        s += 'B';
    if (style & fsItalic)
        s += 'I';
    if (style & fsUnderline)
        s += 'U';
    if (style & fsStrikeOut)
        s += 'S';
    return s.empty() ? "-" : s;
}

std::string Describe(const DrawOp& op)
{
    std::string s = OpKindName(op.Kind);
    char rect[64];
    std::snprintf(rect, sizeof rect, " (%d,%d,%d,%d)", op.Rect.Left, op.Rect.Top, op.Rect.Right, op.Rect.Bottom);
    switch (op.Kind) {
    case OpKind::Text:
    case OpKind::Char: {
        const Font& f = op.TextFont;
        s += " \"" + op.Text + "\"" + rect + ' ' + f.Face + ' ' + std::to_string(f.PointSize()) + ' ' +
             StyleText(f.Style) + " color=" + ColorText(f.Color) + " brush=" + ColorText(op.Brush);
        if (f.Orientation != 0)
            s += " angle=" + std::to_string(f.Orientation / 10);
        break;
    }
    case OpKind::Rectangle:
        s += std::string(rect) + " brush=" + ColorText(op.Brush) + " pen=" + ColorText(op.Pen) + '/' +
             std::to_string(op.PenWidth);
        break;
    case OpKind::Line: s += std::string(rect) + " pen=" + ColorText(op.Pen) + '/' + std::to_string(op.PenWidth); break;
    case OpKind::PopClip: break;
    default: s += rect; break;
    }
    return s;
}

int FixedCanvas::CharWidth() const { return std::max(1, PointSize(font) * 2 / 3) + (font.Has(fsBold) ? 1 : 0); }

int FixedCanvas::CellHeight() const { return PointSize(font) * 3 / 2 + 1; }

TSize FixedCanvas::TextExtent(std::string_view text)
{
    return {Saturated(static_cast<std::int64_t>(DecodeText(text).size()) * CharWidth()), CellHeight()};
}

// A tab advances to the next multiple of eight characters from the run's start.
TSize FixedCanvas::MeasureRun(std::string_view text)
{
    std::int64_t columns = 0;
    for (char32_t c : DecodeText(text))
        columns = c == U'\t' ? (columns / 8 + 1) * 8 : columns + 1;
    return {Saturated(columns * CharWidth()), CellHeight()};
}

DrawOp RecordingCanvas::TextOp(OpKind kind, std::string_view text, const TRect& rect) const
{
    DrawOp op;
    op.Kind = kind;
    op.Text = std::string(text);
    op.Rect = rect;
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
    ops.push_back(TextOp(OpKind::Text, text, rect));
}

void RecordingCanvas::DrawChar(std::string_view ch, const TRect& rect)
{
    ops.push_back(TextOp(OpKind::Char, ch, rect));
}

void RecordingCanvas::Rectangle(const TRect& rect)
{
    DrawOp op = ShapeOp(OpKind::Rectangle, rect);
    op.Brush = brushColor;
    op.Pen = penColor;
    op.PenWidth = penWidth;
    ops.push_back(op);
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2)
{
    DrawOp op = ShapeOp(OpKind::Line, {x1, y1, x2, y2});
    op.Pen = penColor;
    op.PenWidth = penWidth;
    ops.push_back(op);
}

void RecordingCanvas::FocusRect(const TRect& rect) { ops.push_back(ShapeOp(OpKind::FocusRect, rect)); }

void RecordingCanvas::DrawBitmap(int x, int y, const Bitmap& bitmap)
{
    ops.push_back(ShapeOp(OpKind::Bitmap, {x, y, x + bitmap.Width, y + bitmap.Height}));
}

void RecordingCanvas::StretchBitmap(const TRect& rect, const Bitmap&)
{
    ops.push_back(ShapeOp(OpKind::StretchBitmap, rect));
}

void RecordingCanvas::PushClip(const TRect& rect) { ops.push_back(ShapeOp(OpKind::PushClip, rect)); }

void RecordingCanvas::PopClip() { ops.push_back(ShapeOp(OpKind::PopClip, {})); }

} // namespace lumetta
