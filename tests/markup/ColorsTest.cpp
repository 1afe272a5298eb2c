/*
 * Table checks for turning colour names and hex strings into colours whose lowest byte is red, so
 * "#1A2B3C" becomes 0x3C2B1A.
 */
#include "markup/Colors.h"

#include <gtest/gtest.h>

using namespace lumetta;

TEST(Colors, ColorFromValue)
{
    struct Case {
        const char* value;
        bool found;
        TColor colour;
    };
    // An unknown name after "cl" still counts as found and gives black, while "CLRED" and "red"
    // are not found at all.
    const Case cases[] = {
        {"clRed", true, 0x0000FF},     {"clInfoBk", true, SystemColor(24)},
        {"CLRED", false, clBlack},     {"red", false, clBlack},
        {"clredd", true, clBlack},     {"clnone", true, clBlack},
        {"#FF0000", true, 0x0000FF},   {"#ff0000", true, 0x0000FF},
        {"#1A2B3C", true, 0x3C2B1A},   {"#00FF00 clred", true, 0x00FF00},
        {"#FF000080", true, 0x0000FF}, {"", false, clBlack},
        {"clmaroon", true, 0x000080},  {"cl3ddkshadow", true, SystemColor(21)},
    };
    for (const Case& c : cases) {
        const ColorValue v = ColorFromValue(c.value);
        EXPECT_EQ(v.Found, c.found) << c.value;
        if (c.found) {
            EXPECT_EQ(v.Colour, c.colour) << c.value;
        }
    }
}

TEST(Colors, HexPairArithmeticIsNotRejected)
{
    // 'G' lies six past 'A' and counts 10 + 6 = 16; 'a' lies 32 past 'A' and counts 42; a blank
    // lies 16 before '0'.
    EXPECT_EQ(HexPairValue("FF"), 255);
    EXPECT_EQ(HexPairValue("0G"), 16);
    EXPECT_EQ(HexPairValue("0a"), 42);
    EXPECT_EQ(HexPairValue("0 "), -16);
    // An out-of-range pair spills into the neighbouring byte.
    EXPECT_EQ(ColorFromHex("#G00000"), 256);
}

TEST(Colors, ShortHexReadsMissingDigitsAsZero)
{
    // The pairs read "FF", "F" and nothing: red 255, green 0xF0, blue 0.
    EXPECT_EQ(ColorFromHex("#FFF"), 0x00F0FF);
    EXPECT_EQ(ColorFromHex("#"), 0);
    EXPECT_EQ(ColorFromHex(""), 0);
    EXPECT_EQ(ColorFromHex("#F"), 0xF0);
}
