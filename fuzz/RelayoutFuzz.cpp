// A markup laid out, edited, and laid out again from the lines kept: it must
// answer as a layout of the edited markup made anew, whatever the markup,
// the edit, the bounds and the arguments.
#include "fuzz/MarkupCase.h"
#include "markup/FixedCanvas.h"
#include "markup/MarkupLayout.h"

#include <cstdlib>

using namespace lumetta;

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
constexpr TRect kEverything{-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit};

void Expect(bool held)
{
    if (!held)
        std::abort();
}

std::vector<DrawOp> Replayed(const PaintRecord& record, int anchor)
{
    FixedCanvas canvas;
    record.Replay(canvas, kEverything, {anchor, anchor, clYellow, clRed});
    return canvas.Ops;
}

bool SameHit(const AnchorHit& a, const AnchorHit& b)
{
    return a.OnText == b.OnText && a.Name == b.Name && a.Index == b.Index && a.Rect == b.Rect;
}

void ExpectAlike(const MarkupLayout& relaid, const MarkupLayout& anew, const TRect& bounds)
{
    Expect(relaid.HitsApart == anew.HitsApart && !relaid.HitsBuilt);
    const MarkupResult& a = relaid.Whole;
    const MarkupResult& b = anew.Whole;
    Expect(a.PlainText == b.PlainText && a.AnchorNames == b.AnchorNames && a.AnchorCount == b.AnchorCount);
    Expect(a.LineStarts == b.LineStarts && a.EntangledAnchors == b.EntangledAnchors);
    Expect(a.MaxWidth == b.MaxWidth && a.TotalHeight == b.TotalHeight && a.Drawn == b.Drawn);
    for (int anchor = 0; anchor <= std::min(a.AnchorCount, 2); ++anchor)
        if (anew.Restyles(anchor, anchor))
            Expect(Replayed(relaid.Drawing, anchor) == Replayed(anew.Drawing, anchor));
    if (anew.HitsApart)
        return; // left for the owner to build anew
    const int bottom = std::min(bounds.Bottom, SatAdd(bounds.Top, b.TotalHeight));
    const int stepY = std::max(1, (bottom - bounds.Top) / 40);
    const int stepX = std::max(1, (bounds.Right - bounds.Left) / 24);
    for (int y = bounds.Top; y < bottom; y = SatAdd(y, stepY))
        for (int x = bounds.Left; x < bounds.Right; x = SatAdd(x, stepX))
            Expect(SameHit(relaid.Hits.At(x, y), anew.Hits.At(x, y)));
    for (const std::string& name : b.AnchorNames) {
        const std::optional<TRect> first = anew.Hits.FirstRectOf(name);
        Expect(relaid.Hits.FirstRectOf(name) == first);
        if (first)
            Expect(SameHit(relaid.Hits.At(first->Left + 1, first->Top + 1),
                           anew.Hits.At(first->Left + 1, first->Top + 1)));
    }
}

} // namespace

// Four bytes of the edit (where, as a fraction of the markup; how much is
// removed, and whether hits are tested in wider bounds, as a frame makes
// them; how much is put in), the bytes put in, then the case.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    fuzz::FuzzBytes in(data, size);
    const unsigned where = in.Byte() << 8 | in.Byte();
    const std::uint8_t removing = in.Byte();
    const std::size_t removed = removing & 0x7F;
    const int frame = removing >> 7;
    const std::string inserted = in.Take(in.Byte());
    const fuzz::MarkupCase c = fuzz::ReadMarkupCase(in);
    const test::FakeImageList list(c.ListCount, c.ListSide, c.ListSide);
    MarkupArgs args = c.Args;
    args.Images = &list;
    args.Pictures = &fuzz::FuzzPictures();
    const std::size_t at = c.Markup.size() * where / 65536;
    std::string edited = c.Markup;
    edited.replace(at, removed, inserted);
    const TRect hitBounds = Inflated(c.Bounds, frame, frame);
    FixedCanvas measurer;
    MarkupLayout layout = LayOutMarkup(measurer, c.Markup, c.Bounds, hitBounds, args);
    const MarkupLayout anew = LayOutMarkup(measurer, edited, c.Bounds, hitBounds, args);
    std::optional<MarkupLayout> relaid =
        RelayOutMarkup(std::move(layout), measurer, edited, EditBetween(c.Markup, edited), c.Bounds, args);
    if (relaid && !anew.Error)
        ExpectAlike(*relaid, anew, c.Bounds);
    return 0;
}
