#pragma once

#include "lumetta/LumettaExport.h"
#include "lumetta/Types.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace lumetta {

enum FontStyle : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// A font as a plain value: the engine copies, compares and edits it freely.
struct LUMETTA_EXPORT Font {
    std::string Face = "Sans";
    int Size = 9;        // points; used when PixelHeight is 0
    int PixelHeight = 0; // character height in pixels; 0 when the font is given by Size
    std::uint8_t Style = 0;
    TColor Color = clBlack;
    int Charset = 1;
    int Orientation = 0; // rotation in tenths of a degree, counter-clockwise

    // Sizes beyond this many points are absurd; canvases clamp to it wherever
    // a size becomes pixels.
    static constexpr int kMaxPoints = 16384;

    // The size in points: a pixel height P counts as P * 3 / 4, rounded to nearest.
    int PointSize() const { return PixelHeight > 0 ? (std::min(PixelHeight, 2 * kMaxPoints) * 3 + 2) / 4 : Size; }
    // The size in points that becomes pixels: 1 to kMaxPoints, or 0 for the default size.
    int ClampedPointSize() const { return std::clamp(PointSize(), 0, kMaxPoints); }
    void SetSize(int points)
    {
        Size = points;
        PixelHeight = 0;
    }
    bool Has(FontStyle s) const { return (Style & s) != 0; }
    void Add(FontStyle s) { Style = static_cast<std::uint8_t>(Style | s); }
    void Remove(FontStyle s) { Style = static_cast<std::uint8_t>(Style & ~s); }

    // The font but for its colour, which changes no size.
    Font Uncoloured() const
    {
        Font font = *this;
        font.Color = clBlack;
        return font;
    }

    bool operator==(const Font& o) const
    {
        return Face == o.Face && Size == o.Size && PixelHeight == o.PixelHeight && Style == o.Style &&
               Color == o.Color && Charset == o.Charset && Orientation == o.Orientation;
    }
    bool operator!=(const Font& o) const { return !(*this == o); }
};

} // namespace lumetta
