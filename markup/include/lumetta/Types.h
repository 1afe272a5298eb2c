/*
 * Defines the plain values used for drawing: colours packed into 32 bits, half-open rectangles and
 * sizes. Everything here is a value with no shared state, so no order of calls is needed.
 * Coordinate arithmetic goes through SatAdd and SatSub, which widen to 64 bits and then clamp, so
 * the rectangle helpers inherit the limit without checks of their own. Plain assignment to a TRect
 * field is not clamped.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace lumetta {

// A colour: $00BBGGRR for an explicit colour, $80000000 plus an index for a
// system colour, clNone for no colour (a brush of clNone fills nothing).
using TColor = std::int32_t;

// Built unsigned, since the top bit makes the result a negative TColor: index 5 gives $80000005.
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index)); }
// Compares the whole top byte, not just the sign, so clNone, whose top byte is $1F, is no system
// colour.
constexpr bool IsSystemColor(TColor c) { return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x80000000u; }

// Lies outside both ranges, so it equals no explicit or system colour; drawing code must test for
// it before resolving a colour.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

// Layout keeps every coordinate within +-2^30, however large the numbers in
// the markup or the arguments: sums saturate there instead of wrapping, and
// the difference of two coordinates always fits an int.
constexpr int kCoordLimit = 1 << 30;

// Takes 64 bits so that a sum is still exact when clamped: 2^30 + 2^30 is 2^31, too big for an
// int, and comes back as 2^30.
constexpr int Saturated(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit));
}
constexpr int SatAdd(int a, int b) { return Saturated(std::int64_t{a} + b); }
constexpr int SatSub(int a, int b) { return Saturated(std::int64_t{a} - b); }

// Right and Bottom are exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    // Negative when Right is left of Left, and never above 2^30, even for edges at both limits.
    int Width() const { return SatSub(Right, Left); }
    int Height() const { return SatSub(Bottom, Top); }
    bool operator==(const TRect& o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
    bool operator!=(const TRect& o) const { return !(*this == o); }
};

// Negative amounts shrink and may turn the rectangle inside out: 0..10 inflated by -6 becomes
// 6..4, of width -2.
inline TRect Inflated(TRect r, int dx, int dy)
{
    return {SatSub(r.Left, dx), SatSub(r.Top, dy), SatAdd(r.Right, dx), SatAdd(r.Bottom, dy)};
}
// Each edge saturates separately, so a rectangle pushed against the limit loses width instead of
// keeping its size.
inline TRect Offset(TRect r, int dx, int dy)
{
    return {SatAdd(r.Left, dx), SatAdd(r.Top, dy), SatAdd(r.Right, dx), SatAdd(r.Bottom, dy)};
}
inline TRect Saturated(TRect r)
{
    return {Saturated(r.Left), Saturated(r.Top), Saturated(r.Right), Saturated(r.Bottom)};
}

inline std::ostream& operator<<(std::ostream& os, const TRect& r)
{
    return os << '(' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
}

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

} // namespace lumetta
