#pragma once

#include "Canvas.h"

#include <QImage>

namespace lumetta {

// The engine's bitmaps hold 0xAARRGGBB pixels, which is QImage's ARGB32 layout.
QImage ToQImage(const Bitmap& bitmap);
Bitmap ToBitmap(const QImage& image);

} // namespace lumetta
