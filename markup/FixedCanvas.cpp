#include "markup/FixedCanvas.h"

#include "markup/TextCodec.h"

#include <algorithm>

namespace lumetta {

int FixedCanvas::CharWidth() const { return std::max(1, font.ClampedPointSize() * 2 / 3) + (font.Has(fsBold) ? 1 : 0); }

int FixedCanvas::CellHeight() const { return font.ClampedPointSize() * 3 / 2 + 1; }

TSize FixedCanvas::TextExtent(std::string_view text)
{
    return {Saturated(static_cast<std::int64_t>(DecodeText(text).size()) * CharWidth()), CellHeight()};
}

// A tab advances to the next multiple of eight characters from the run's start.
TSize FixedCanvas::MeasureRun(std::string_view text)
{
    std::int64_t columns = 0;
    for (char32_t c : DecodeText(text))
        columns = c == U'\t' ? (columns / 8 + 1) * 8 : columns + 1;
    return {Saturated(columns * CharWidth()), CellHeight()};
}

} // namespace lumetta
