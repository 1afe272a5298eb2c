#include "Bitmaps.h"

#include <cstring>

namespace lumetta {

QImage ToQImage(const Bitmap& bitmap)
{
    if (bitmap.Empty() || bitmap.Pixels.size() < static_cast<std::size_t>(bitmap.Width) * bitmap.Height)
        return {};
    QImage image(bitmap.Width, bitmap.Height, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(image.scanLine(y), bitmap.Pixels.data() + static_cast<std::size_t>(y) * bitmap.Width,
                    static_cast<std::size_t>(bitmap.Width) * sizeof(std::uint32_t));
    return image;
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
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(bitmap.Pixels.data() + static_cast<std::size_t>(y) * bitmap.Width, argb.constScanLine(y),
                    static_cast<std::size_t>(bitmap.Width) * sizeof(std::uint32_t));
    return bitmap;
}

} // namespace lumetta
