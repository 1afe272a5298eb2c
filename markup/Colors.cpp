/*
 * Turns the text of a markup colour attribute into a TColor. ColorFromValue picks the route by the
 * marker in the text: "cl" leads to a lookup in a constant name table, "#" to hex decoding two
 * digits at a time. Nothing here reports malformed input, since both routes always produce some
 * colour.
 */
#include "markup/Colors.h"

#include "markup/TextUtils.h"

#include <array>
#include <cstdint>
#include <utility>

namespace lumetta {

namespace {

// Keys must be in lower case, because the lookup compares exactly and ColorFromValue lowers its
// text first.
constexpr std::array<std::pair<std::string_view, TColor>, 40> kColorNames{{
    {"clred", clRed},
    {"clblack", clBlack},
    {"clblue", clBlue},
    {"clgreen", clGreen},
    {"claqua", clAqua},
    {"clyellow", clYellow},
    {"clfuchsia", clFuchsia},
    {"clwhite", clWhite},
    {"cllime", clLime},
    {"clsilver", clSilver},
    {"clgray", clGray},
    {"clolive", clOlive},
    {"clnavy", clNavy},
    {"clpurple", clPurple},
    {"clteal", clTeal},
    {"clmaroon", clMaroon},
    {"clbackground", clBackground},
    {"clactivecaption", clActiveCaption},
    {"clinactivecaption", clInactiveCaption},
    {"clmenu", clMenu},
    {"clwindow", clWindow},
    {"clwindowframe", clWindowFrame},
    {"clmenutext", clMenuText},
    {"clwindowtext", clWindowText},
    {"clcaptiontext", clCaptionText},
    {"clactiveborder", clActiveBorder},
    {"clinactiveborder", clInactiveBorder},
    {"clappworkspace", clAppWorkSpace},
    {"clhighlight", clHighlight},
    {"clhighlighttext", clHighlightText},
    {"clbtnface", clBtnFace},
    {"clbtnshadow", clBtnShadow},
    {"clgraytext", clGrayText},
    {"clbtntext", clBtnText},
    {"clinactivecaptiontext", clInactiveCaptionText},
    {"clbtnhighlight", clBtnHighlight},
    {"cl3ddkshadow", cl3DDkShadow},
    {"cl3dlight", cl3DLight},
    {"clinfotext", clInfoText},
    {"clinfobk", clInfoBk},
}};

// A missing character reads as "0", so a short value never reads past its end.
int PairAt(std::string_view digits, std::size_t index)
{
    const char pair[2] = {index < digits.size() ? FoldCase(digits[index]) : '0',
                          index + 1 < digits.size() ? FoldCase(digits[index + 1]) : '0'};
    return HexPairValue(std::string_view(pair, 2));
}

} // namespace

// An unknown name gives clBlack, which a caller cannot tell from a real "clblack".
TColor ColorFromName(std::string_view name)
{
    for (const auto& [colorName, value] : kColorNames)
        if (colorName == name)
            return value;
    return clBlack;
}

int HexPairValue(std::string_view pair)
{
    auto digit = [](char c) {
        // Going through unsigned char keeps bytes above 127 from turning negative.
        const int b = static_cast<unsigned char>(c);
        // '7' (55) gives 7 and 'A' (65) gives 10; a space (32) gives -16, so results can be
        // negative.
        return b <= 58 ? b - 48 : b - 55;
    };
    return 16 * digit(pair[0]) + digit(pair[1]);
}

TColor ColorFromHex(std::string_view value)
{
    // Drops the first character unchecked, normally the "#".
    const std::string_view digits = value.empty() ? value : value.substr(1);
    // Plain signed arithmetic: out-of-range pairs spill into the next byte.
    const std::int32_t red = PairAt(digits, 0);
    const std::int32_t green = PairAt(digits, 2);
    const std::int32_t blue = PairAt(digits, 4);
    // Red takes the low byte: "#102030" gives 16 + 32 * 256 + 48 * 65536 = 3153936.
    return red + green * 256 + blue * 65536;
}

ColorValue ColorFromValue(std::string_view value)
{
    ColorValue result;
    if (FindExact("cl", value) > 0)
        result = {true, ColorFromName(LowerCased(value))};
    // Tested second, so "#" overrides "cl" when a value holds both.
    if (FindExact("#", value) > 0)
        result = {true, ColorFromHex(value)};
    return result;
}

} // namespace lumetta
