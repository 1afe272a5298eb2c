/*
 * Scales and draws bitmaps and system icons, with sizes rounded by ScaledSize. DrawSystemIcon
 * turns its source into an index, asks for the icon's size and, unless only that is wanted, for
 * the icon itself. A scaled icon goes through StretchBitmapToRect, which flattens it onto white
 * first; one at its own size goes straight to the canvas.
 */
#include "markup/ImageDrawing.h"

#include "markup/TextUtils.h"

#include <algorithm>
#include <cmath>

namespace lumetta {

namespace {

// Larger scaled sizes would only overflow the line's pen.
constexpr double kMaxScaledSize = 1 << 20;

constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t BlendChannel(std::uint32_t pixel, int shift, std::uint32_t alpha)
{
    // Colour is weighted by alpha and white by the rest; the 127 rounds to nearest. Black at alpha
    // 128 gives (0 + 255 * 127 + 127) / 255 = 127. The quotient never exceeds 255, so it cannot
    // spill into the next channel.
    const std::uint32_t c = (pixel >> shift) & 0xFF;
    return ((c * alpha + 0xFF * (255 - alpha) + 127) / 255) << shift;
}

// The bitmap drawn onto a new one, which starts white: white shows where the
// bitmap is transparent.
Bitmap OnWhite(Bitmap bitmap)
{
    for (std::uint32_t& pixel : bitmap.Pixels) {
        const std::uint32_t alpha = pixel >> 24;
        pixel =
            kOpaque | BlendChannel(pixel, 16, alpha) | BlendChannel(pixel, 8, alpha) | BlendChannel(pixel, 0, alpha);
    }
    return bitmap;
}

// A whole number is an index; any other text, a path.
int IconIndex(const ImageSource& icons, std::string_view source)
{
    const ReadIntegerResult number = ReadInteger(source);
    if (source.empty() || number.ErrorPos == 0)
        return number.Value;
    const std::string path(source);
    const bool exists = icons.FileExists(path) || icons.FolderExists(path);
    return icons.SystemIconIndex(path, exists ? IconLookup::ExistingPath : IconLookup::NameOnly);
}

} // namespace

int ScaledSize(int size, double scale)
{
    const double scaled = std::nearbyint(size * scale); // the default rounding: halves to even
    // Must come before the clamp and cast: clamping lets NaN through, and converting it to int is
    // undefined.
    if (std::isnan(scaled))
        return 0;
    return static_cast<int>(std::clamp(scaled, -kMaxScaledSize, kMaxScaledSize));
}

void StretchBitmapToRect(Canvas& canvas, const TRect& rect, const Bitmap& bitmap)
{
    if (!bitmap.Empty())
        canvas.StretchBitmap(rect, OnWhite(bitmap));
}

TSize DrawSystemIcon(Canvas& canvas, const ImageSource* icons, IconSize size, std::string_view source,
                     const IconPlacement& placement)
{
    if (!icons)
        return {};
    const int index = IconIndex(*icons, source);
    const TSize iconSize = icons->SystemIconSize(size);
    // Measuring stops here, before the icon itself is fetched.
    if (placement.Use == IconUse::SizeOnly)
        return iconSize;
    const Bitmap icon = icons->SystemIcon(index, size);
    if (icon.Empty())
        return iconSize;
    const int x = placement.X;
    const int y = placement.Y;
    if (placement.Fit == IconFit::Scaled)
        StretchBitmapToRect(
            canvas, {x, y, x + ScaledSize(iconSize.cx, placement.Scale), y + ScaledSize(iconSize.cy, placement.Scale)},
            icon);
    else
        canvas.DrawBitmap(x, y, icon);
    return iconSize;
}

} // namespace lumetta
