/*
 * Turns one drawing operation into a single line of text: the name of its kind, then the fields
 * that kind uses. Describe builds the line, with OpKindName for the name and ColorText and
 * StyleText for colours and font styles. Nothing is kept between calls, so they can come in any
 * order.
 */
#include "markup/DrawOp.h"

#include <cstdio>

namespace lumetta {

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
    case OpKind::TileBitmap: return "tile";
    case OpKind::PushClip: return "clip";
    case OpKind::PopClip: return "unclip";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

std::string ColorText(TColor colour)
{
    if (colour == clNone)
        return "none";
    char buffer[16];
    // Six hex digits at least, so 255 gives 0000FF. A system colour shows its low byte alone, at
    // most sys255, which fits the buffer.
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
    // A plain style still fills its place in the line, as a dash.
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
        // The division drops the last digit: 900 and 905 both print angle=90. An upright text
        // prints no angle.
        if (f.Orientation != 0)
            s += " angle=" + std::to_string(f.Orientation / 10);
        if (op.Level != 0)
            s += " level=" + std::to_string(op.Level);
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

} // namespace lumetta
