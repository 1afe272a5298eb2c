// The engine on the Qt canvas: real fonts painting into a small image, then
// the hit test and the measuring pass without a painter.
#include "fuzz/MarkupCase.h"
#include "fuzz/QtApp.h"
#include "lumetta/ImageList.h"
#include "platform/QtCanvas.h"

#include <QImage>
#include <QPainter>

using namespace lumetta;

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
constexpr int kMaxImageSide = 128;

// Images of every list size the header can ask for, kept across inputs.
const TImageList& ListOf(int count, int side)
{
    static std::map<std::pair<int, int>, std::unique_ptr<TImageList>> lists;
    auto& list = lists[{count, side}];
    if (!list) {
        list = std::make_unique<TImageList>(side, side);
        for (int i = 0; i < count; ++i) {
            QImage image(side + i, side, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(i * 40, 200, 200, 128 + i * 16));
            list->Add(image);
        }
    }
    return *list;
}

// The painted image is small whatever the bounds, which may span all of int.
int ImageSide(int from, int to)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(to) - from, 1, kMaxImageSide));
}

void Run(const fuzz::MarkupCase& c, QPainter* painter, MarkupArgs args)
{
    args.Images = &ListOf(c.ListCount, c.ListSide);
    args.Pictures = &fuzz::FuzzPictures();
    QtCanvas canvas(painter);
    MarkupResult result;
    try {
        DrawMarkup(canvas, c.Markup, c.Bounds, args, result);
    } catch (const ImageError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    fuzz::FuzzBytes in(data, size);
    const fuzz::MarkupCase c = fuzz::ReadMarkupCase(in);
    const int width = ImageSide(c.Bounds.Left, c.Bounds.Right);
    const int height = ImageSide(c.Bounds.Top, c.Bounds.Bottom);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Run(c, &painter, c.Args);
    }
    MarkupArgs hitTest = c.Args;
    hitTest.Mode = MarkupMode::HitTest;
    Run(c, nullptr, hitTest);
    MarkupArgs measure = c.Args;
    measure.Mode = MarkupMode::Measure;
    Run(c, nullptr, measure);
    return 0;
}
