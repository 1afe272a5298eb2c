#pragma once

#include "lumetta/Types.h"

#include <string_view>

namespace lumetta {

TColor ColorFromName(std::string_view name);
int HexPairValue(std::string_view pair);
TColor ColorFromHex(std::string_view value);

struct ColorValue {
    bool Found = false;
    TColor Colour = clBlack;
};
// The rule every colour attribute of the markup applies to its value.
ColorValue ColorFromValue(std::string_view value);

} // namespace lumetta
