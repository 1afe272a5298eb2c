#pragma once

#include "lumetta/Font.h"
#include "lumetta/Types.h"

#include <cstdint>
#include <ostream>
#include <string>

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
    int Level = 0; // a text's bidirectional level: odd reads right to left

    bool operator==(const DrawOp& o) const
    {
        return Kind == o.Kind && Text == o.Text && Rect == o.Rect && TextFont == o.TextFont && Brush == o.Brush &&
               Pen == o.Pen && PenWidth == o.PenWidth && Level == o.Level;
    }
};

// One line: the kind, then what that kind uses.
std::string Describe(const DrawOp& op);
inline std::ostream& operator<<(std::ostream& os, const DrawOp& op) { return os << Describe(op); }
std::string ColorText(TColor colour);
std::string StyleText(std::uint8_t style);

} // namespace lumetta
