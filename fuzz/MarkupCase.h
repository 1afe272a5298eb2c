#pragma once

#include "fuzz/FuzzBytes.h"
#include "markup/DrawMarkup.h"
#include "tests/markup/FakeImages.h"

#include <string>

namespace lumetta::fuzz {

// One DrawMarkup call taken from a fuzz input: kHeaderSize bytes of bounds,
// hit point and arguments, then the markup.
struct MarkupCase {
    static constexpr std::size_t kHeaderSize = 12;

    TRect Bounds;
    MarkupArgs Args;
    int ListCount = 0;
    int ListSide = 16;
    std::string Markup;
};

inline TColor PickColor(std::uint8_t b)
{
    static constexpr TColor kColors[] = {clNone,  clBlack,  clRed,       clYellow,
                                         clWhite, clWindow, clHighlight, SystemColor(200)};
    return kColors[b % std::size(kColors)];
}

inline MarkupCase ReadMarkupCase(FuzzBytes& in)
{
    static constexpr double kScales[] = {1.0, 0.5, 2.0, 0.0, 1.5, 3.0, 0.25, 16.0};
    MarkupCase c;
    const int width = in.Coordinate(4);
    const int height = in.Coordinate(4);
    const int left = SaturatedSum(in.Coordinate(1), -128 * (in.Byte() & 1));
    const int top = in.Coordinate(1);
    c.Bounds = {left, top, SaturatedSum(left, width), SaturatedSum(top, height)};
    c.Args.HitX = SaturatedSum(left, in.Coordinate(4));
    c.Args.HitY = SaturatedSum(top, in.Coordinate(4));
    const std::uint8_t indices = in.Byte();
    c.Args.FocusIndex = (indices & 7) - 1;
    c.Args.HoverIndex = (indices >> 3 & 7) - 1;
    const std::uint8_t flags = in.Byte();
    c.Args.Hover = in.Bit(flags, 0);
    c.Args.ScaleImages = in.Bit(flags, 1);
    c.Args.NoColors = in.Bit(flags, 2);
    c.Args.BlinkOn = in.Bit(flags, 3);
    c.Args.Scale = kScales[flags >> 4 & 7];
    const std::uint8_t shadow = in.Byte();
    c.Args.ShadowOffset = shadow >= 250 ? in.Coordinate(1) : static_cast<std::int8_t>(shadow);
    const std::uint8_t colors = in.Byte();
    c.Args.ParamColor = PickColor(colors);
    c.Args.HoverColor = PickColor(colors >> 3);
    c.Args.HoverFontColor = PickColor(colors >> 5);
    const std::uint8_t list = in.Byte();
    c.ListCount = list & 7;
    c.ListSide = 1 + (list >> 3);
    c.Markup = in.Rest();
    return c;
}

// Pictures the markup can name: files of several sizes (none a single pixel
// wide, which a tiled background would draw a million times), an empty one,
// one that is no image, a folder, resources and the icon list of the fake.
// The fake records the icons it draws; that record starts empty each time.
inline const test::FakeImageSource& FuzzPictures()
{
    static test::FakeImageSource source = [] {
        test::FakeImageSource s;
        s.files["a.bmp"] = test::SolidBitmap(5, 3);
        s.files["tall.png"] = test::SolidBitmap(4, 90, 0x80FF0000u);
        s.files["wide.gif"] = test::SolidBitmap(120, 4, 0x00000000u);
        s.files["empty.bmp"] = {};
        s.unreadable.insert("bad.bmp");
        s.unreadable.insert("badres");
        s.folders.insert("dir");
        s.resources["res"] = test::SolidBitmap(8, 8);
        s.resources["ok"] = test::SolidBitmap(16, 16, 0x40FFFFFFu);
        return s;
    }();
    source.iconsDrawn.clear();
    return source;
}

} // namespace lumetta::fuzz
