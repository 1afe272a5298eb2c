#pragma once

// How the engine scales and draws pictures; the image interfaces that owners
// implement are in Images.h.
#include "lumetta/Canvas.h"
#include "lumetta/Images.h"

#include <string_view>

namespace lumetta {

// A size times scale, rounded to the nearest integer, halves to the even one.
int ScaledSize(int size, double scale);

// Copies the whole bitmap, scaled to the rectangle, as drawn onto a new white
// bitmap: opaque, and white where the bitmap is transparent.
void StretchBitmapToRect(Canvas& canvas, const TRect& rect, const Bitmap& bitmap);

enum class IconFit { OwnSize, Scaled }; // Scaled: stretched to its size times the scale
enum class IconUse { Draw, SizeOnly };

// Where and how DrawSystemIcon puts an icon: its top-left corner at (X, Y).
struct IconPlacement {
    int X = 0;
    int Y = 0;
    double Scale = 1.0;
    IconFit Fit = IconFit::OwnSize;
    IconUse Use = IconUse::Draw;
};

// Draws the system icon that source names (an index, or a path whose icon is
// that of its type) as placement says. Returns the unscaled icon size;
// without a source, 0 by 0.
TSize DrawSystemIcon(Canvas& canvas, const ImageSource* icons, IconSize size, std::string_view source,
                     const IconPlacement& placement);

} // namespace lumetta
