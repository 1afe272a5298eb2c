#pragma once

#include <string>
#include <string_view>

namespace lumetta {

// How a canvas reads the engine's bytes: valid UTF-8 as UTF-8, any other byte
// from 0x80 up as Windows-1252. In the "Symbol" face byte 0xB7 is a bullet.
// The first character of bytes (which must not be empty) and how many bytes it takes.
std::size_t DecodeChar(std::string_view bytes, char32_t& code);
std::u32string DecodeText(std::string_view bytes, std::string_view face = {});

} // namespace lumetta
