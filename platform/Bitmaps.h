#pragma once

#include "lumetta/Canvas.h"

#include <QImage>

namespace lumetta {

// The engine's bitmaps hold 0xAARRGGBB pixels, which is QImage's ARGB32 layout.
Bitmap ToBitmap(const QImage& image);
// A QImage over the bitmap's own pixels, without copying them: valid only
// while the bitmap lives and is not changed.
QImage ImageView(const Bitmap& bitmap);

} // namespace lumetta
