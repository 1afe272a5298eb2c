// The engine on the fixed canvas in its three modes, drawing, hit-testing
// and measuring: no markup, size or point may crash it or overflow. A
// layout's drawing, whose lines are mostly drawn as they are measured,
// replays as the drawing mode draws.
#include "fuzz/MarkupCase.h"
#include "markup/FixedCanvas.h"
#include "markup/MarkupLayout.h"

#include <cstdlib>
#include <optional>
#include <vector>

using namespace lumetta;

namespace {

constexpr std::size_t kMaxInput = 32 * 1024;
constexpr TRect kEverything{-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit};

// What the mode drew, unless a picture that is no image ended the call,
// which is its contract.
std::optional<std::vector<DrawOp>> Run(const fuzz::MarkupCase& c, const MarkupArgs& args, MarkupMode mode)
{
    MarkupArgs modeArgs = args;
    modeArgs.Mode = mode;
    FixedCanvas canvas;
    MarkupResult result;
    try {
        DrawMarkup(canvas, c.Markup, c.Bounds, modeArgs, result);
    } catch (const ImageError&) {
        return std::nullopt;
    }
    for (const DrawOp& op : canvas.Ops) // as lumetta-view --dump prints them
        Describe(op);
    return canvas.Ops;
}

// The layout, made as a label makes it, shows the anchor hovered and the one
// focused at replay.
void ExpectLayoutDrawsAs(const fuzz::MarkupCase& c, const MarkupArgs& args, const std::vector<DrawOp>& drawn)
{
    MarkupArgs layoutArgs = args;
    layoutArgs.HoverIndex = -1;
    layoutArgs.FocusIndex = -1;
    FixedCanvas measurer;
    const MarkupLayout layout = LayOutMarkup(measurer, c.Markup, c.Bounds, c.Bounds, layoutArgs);
    const int hovered = args.Hover && args.HoverIndex > 0 ? args.HoverIndex : 0;
    const int focused = args.FocusIndex + 1;
    if (layout.Error || !layout.Restyles(hovered, focused))
        return;
    FixedCanvas replayed;
    layout.Drawing.Replay(replayed, kEverything, {hovered, focused, args.HoverColor, args.HoverFontColor});
    if (replayed.Ops != drawn)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    fuzz::FuzzBytes in(data, size);
    const fuzz::MarkupCase c = fuzz::ReadMarkupCase(in);
    const test::FakeImageList list(c.ListCount, c.ListSide, c.ListSide);
    MarkupArgs args = c.Args;
    args.Images = &list;
    args.Pictures = &fuzz::FuzzPictures();
    const std::optional<std::vector<DrawOp>> drawn = Run(c, args, MarkupMode::Draw);
    Run(c, args, MarkupMode::HitTest);
    Run(c, args, MarkupMode::Measure);
    if (drawn)
        ExpectLayoutDrawsAs(c, args, *drawn);
    return 0;
}
