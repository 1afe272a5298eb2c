/*
 * Converts between the engine's bitmaps and QImage, copying pixels one way and only viewing them
 * the other.
 */
#include "platform/Bitmaps.h"

#include <cstring>

namespace lumetta {

namespace {

bool HoldsAllPixels(const Bitmap& bitmap)
{
    // Widened before multiplying, so large dimensions don't overflow int.
    return !bitmap.Empty() && bitmap.Pixels.size() >= static_cast<std::size_t>(bitmap.Width) * bitmap.Height;
}

} // namespace

QImage ImageView(const Bitmap& bitmap)
{
    if (!HoldsAllPixels(bitmap))
        return {};
    // The const pointer makes the view read-only: QImage copies the pixels before any write.
    return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width, bitmap.Height,
                  qsizetype(bitmap.Width) * qsizetype(sizeof(std::uint32_t)), QImage::Format_ARGB32);
}

Bitmap ToBitmap(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Bitmap bitmap;
    bitmap.Width = argb.width();
    bitmap.Height = argb.height();
    bitmap.Pixels.resize(static_cast<std::size_t>(bitmap.Width) * bitmap.Height);
    // Copied row by row, because a QImage's scan lines may be spaced wider than its pixels need.
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(bitmap.Pixels.data() + static_cast<std::size_t>(y) * bitmap.Width, argb.constScanLine(y),
                    static_cast<std::size_t>(bitmap.Width) * sizeof(std::uint32_t));
    return bitmap;
}

} // namespace lumetta
