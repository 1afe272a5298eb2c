// Feeds arbitrary bytes to the engine in every mode and to the parameter
// operations: nothing may crash, hang or read out of bounds.
#include "DrawMarkup.h"
#include "FixedCanvas.h"
#include "Params.h"

#include <cstdint>
#include <string>

using namespace lumetta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string markup(reinterpret_cast<const char*>(data), size);
    for (int mode = 0; mode < 3; ++mode) {
        FixedCanvas canvas;
        MarkupArgs args;
        args.HitTestOnly = mode == 1;
        args.MeasureOnly = mode == 2;
        args.HitX = 20;
        args.HitY = 5;
        args.FocusIndex = 0;
        args.Hover = mode == 1;
        args.HoverIndex = 1;
        args.HoverColor = clYellow;
        MarkupResult out;
        DrawMarkup(canvas, markup, {0, 0, 120, 200}, args, out);
    }
    std::string value;
    FindParamValue(markup, "x", value);
    std::string rewritten = markup;
    ReplaceParamValue(rewritten, "x", "<new>");
    return 0;
}
