#pragma once

#include <string>
#include <string_view>

namespace lumetta::view {

// A JSON string literal of the engine's bytes, decoded as the canvases decode
// them, so the output is always valid UTF-8.
std::string JsonString(std::string_view bytes);

} // namespace lumetta::view
