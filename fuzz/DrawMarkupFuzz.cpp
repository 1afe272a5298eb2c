// The engine on the fixed canvas in its three modes, drawing, hit-testing
// and measuring: no markup, size or point may crash it or overflow.
#include "fuzz/MarkupCase.h"
#include "markup/FixedCanvas.h"

using namespace lumetta;

namespace {

constexpr std::size_t kMaxInput = 32 * 1024;

void Run(const fuzz::MarkupCase& c, MarkupMode mode)
{
    const test::FakeImageList list(c.ListCount, c.ListSide, c.ListSide);
    MarkupArgs args = c.Args;
    args.Images = &list;
    args.Pictures = &fuzz::FuzzPictures();
    args.Mode = mode;
    FixedCanvas canvas;
    MarkupResult result;
    try {
        DrawMarkup(canvas, c.Markup, c.Bounds, args, result);
    } catch (const ImageError&) {
        // A picture that is no image ends the call; that is its contract.
    }
    for (const DrawOp& op : canvas.Ops) // as lumetta-view --dump prints them
        Describe(op);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    fuzz::FuzzBytes in(data, size);
    const fuzz::MarkupCase c = fuzz::ReadMarkupCase(in);
    for (MarkupMode mode : {MarkupMode::Draw, MarkupMode::HitTest, MarkupMode::Measure})
        Run(c, mode);
    return 0;
}
