#pragma once

#include "lumetta/Images.h"
#include "lumetta/LumettaExport.h"

#include <QImage>
#include <QObject>

#include <vector>

namespace lumetta {

// A list of same-sized images that controls refer to by index. Controls
// that use a list learn of its end through QObject::destroyed.
class LUMETTA_EXPORT TImageList : public QObject, public ImageList {
    Q_OBJECT

public:
    explicit TImageList(int width = 16, int height = 16, QObject* parent = nullptr);

    // Adds the image scaled to the list's size; returns its index.
    int Add(const QImage& image);

    int Count() const override { return static_cast<int>(images_.size()); }
    int ImageWidth() const override { return width_; }
    int ImageHeight() const override { return height_; }
    void Draw(Canvas& canvas, int index, int x, int y) const override;
    Bitmap Render(int index) const override;

Q_SIGNALS:
    // An image was added.
    void Changed();

private:
    int width_;
    int height_;
    std::vector<Bitmap> images_;
};

} // namespace lumetta
