/*
 * Keeps images scaled to one common size, so that drawing by index only blits a ready bitmap.
 */
#include "lumetta/ImageList.h"

#include "platform/Bitmaps.h"

namespace lumetta {

TImageList::TImageList(int width, int height, QObject* parent) : QObject(parent), width_(width), height_(height) {}

int TImageList::Add(const QImage& image)
{
    images_.push_back(ToBitmap(image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // Sent after the image is stored, so receivers already see the new count.
    emit Changed();
    return Count() - 1;
}

void TImageList::Draw(Canvas& canvas, int index, int x, int y) const
{
    // An index out of range draws nothing.
    if (index >= 0 && index < Count())
        canvas.DrawBitmap(x, y, images_[static_cast<std::size_t>(index)]);
}

Bitmap TImageList::Render(int index) const
{
    return index >= 0 && index < Count() ? images_[static_cast<std::size_t>(index)] : Bitmap{};
}

} // namespace lumetta
