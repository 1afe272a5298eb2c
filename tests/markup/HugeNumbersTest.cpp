// Numbers in the markup and in the arguments may be as large as an int
// holds: layout saturates instead of overflowing (the sanitizer build makes
// any signed overflow fatal), and no coordinate leaves +-2^30.
#include "tests/markup/LayoutFixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace lumetta;
using namespace lumetta::test;

namespace {

// Half the range of an int, so the sum of two values within it fits except when both are exactly
// at the upper limit.
constexpr int kLimit = 1 << 30;
const TRect kWide{0, 0, 200, 100};

bool Within(int v) { return -kLimit <= v && v <= kLimit; }
bool Within(const TRect& r) { return Within(r.Left) && Within(r.Top) && Within(r.Right) && Within(r.Bottom); }

void ExpectCoordinatesWithin(const Layout& l, const std::string& what)
{
    // Covers whatever was drawn, and in modes that draw nothing the checks on the result still
    // apply.
    for (const DrawOp& op : l.ops)
        EXPECT_TRUE(Within(op.Rect)) << what << ": " << Describe(op);
    EXPECT_TRUE(Within(l.out.MaxWidth) && Within(l.out.TotalHeight)) << what;
    EXPECT_TRUE(Within(l.out.AnchorRect)) << what;
}

constexpr MarkupMode kModes[] = {MarkupMode::Draw, MarkupMode::HitTest, MarkupMode::Measure};

MarkupArgs FarHitIn(MarkupMode mode)
{
    // The hit point is at opposite extremes of the two axes. The mode is set afterwards so that
    // drawing and measuring also carry these coordinates.
    MarkupArgs args = HitAt(INT_MAX, INT_MIN);
    args.Mode = mode;
    return args;
}

} // namespace

TEST(HugeNumbers, MarkupNumbersSaturate)
{
    const char* markups[] = {
        "<R a=\"300000000\">x</R>",
        "<R a=\"-2147483648\">x",
        "<FONT size=\"2000000000\">x</FONT>",
        "<FONT "
        "size=\"2147483647\">"
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "<IND x=\"2147483647\">x<A href=\"a\">y</A><IND x=\"2147483647\">z",
        "<IND x=\"2147483647\"><Z>x</Z> y",
        "<IND x=\"1073741824\"><IMG src=\"idx:0\" width=\"2147483647\"><LI>x",
        "<SHAD>x</SHAD><SUB>y</SUB><SUP>z</SUP>",
        "<UL><UL><UL><LI>x<HR><P align=\"center\">y</P><P align=\"right\">z",
    };
    for (const char* markup : markups)
        for (MarkupMode mode : kModes) {
            MarkupArgs args = FarHitIn(mode);
            // The largest shadow offset is added to positions that may already be huge, and
            // focusing the first anchor brings its frame into the check as well.
            args.ShadowOffset = INT_MAX;
            args.FocusIndex = 0;
            ExpectCoordinatesWithin(RunLayout(markup, kWide, args), markup);
        }
}

TEST(HugeNumbers, RotationIsTakenModuloAFullTurn)
{
    // 833333 x 360 = 299999880, which leaves 120 degrees, and the font holds tenths of a degree:
    // 1200.
    const Layout l = RunLayout("<R a=\"300000000\">x", kWide);
    ASSERT_EQ(l.ops.size(), 1u);
    EXPECT_EQ(l.ops[0].TextFont.Orientation, 1200); // 300000000 = 833333 turns and 120 degrees
}

TEST(HugeNumbers, FontSizeIsClampedWhereItBecomesPixels)
{
    // The size is limited to 16384. One cell is then 24577 pixels high and 10922 wide, both
    // divisions rounding down, which fits the 100000-pixel bounds.
    const Layout l = RunLayout("<FONT size=\"2000000000\">x", {0, 0, 100000, 100000}, FarHitIn(MarkupMode::Measure));
    EXPECT_EQ(l.out.TotalHeight, 16384 * 3 / 2 + 1);
    EXPECT_EQ(l.out.MaxWidth, 16384 * 2 / 3);
}

TEST(HugeNumbers, ExtremeBoundsAndManyHugeLines)
{
    // The second box is wider than an int can express and the third has its edges swapped, so
    // widths and heights cannot simply be subtracted or assumed positive.
    const TRect bounds[] = {{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX},
                            {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                            {INT_MAX, INT_MAX, INT_MIN, INT_MIN}};
    for (const TRect& b : bounds)
        for (MarkupMode mode : kModes)
            ExpectCoordinatesWithin(RunLayout("a <A href=\"x\">b</A><BR>c<P align=\"center\">d", b, FarHitIn(mode)),
                                    "bounds");

    std::string tall = "<FONT size=\"16384\">";
    for (int i = 0; i < 50000; ++i) // 50,000 cells of 24,577 pixels pass 2^30
        tall += "x<BR>";
    // Measuring is used because it goes on below the 100-pixel bounds and so adds up all the
    // lines.
    const Layout l = RunLayout(tall, kWide, FarHitIn(MarkupMode::Measure));
    // The plain sum, 50000 x 24577 = 1228850000, would still fit in an int, so this catches a
    // missing limit that overflow checks alone would not.
    EXPECT_EQ(l.out.TotalHeight, kLimit);
}
