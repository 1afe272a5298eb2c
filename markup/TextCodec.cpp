/*
 * Turns bytes into UTF-32 characters, settling the encoding afresh at each character. DecodeText
 * walks the text, copies ASCII itself and hands each position from 0x80 up to DecodeChar, which
 * tries Utf8Length and falls back to one byte through FromCp1252. No input is refused, and each
 * step takes at least one byte, so the walk ends.
 */
#include "markup/TextCodec.h"

#include <array>

namespace lumetta {

namespace {

// Windows-1252 for 0x80 to 0x9F; the five unassigned bytes keep their value.
constexpr std::array<char32_t, 32> kCp1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t FromCp1252(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b; }

// The length of the valid UTF-8 sequence at the start of s, 0 when none.
std::size_t Utf8Length(std::string_view s, char32_t& code)
{
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, so they match no branch, nor do continuation
    // bytes 0x80 to 0xBF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (b & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // E0 80 80 passes the loop but gives 0, below its minimum of 0x800; F4 90 80 80 gives
    // 0x110000, past the last code point.
    return (code < min || code > 0x10FFFF || surrogate) ? 0 : length;
}

} // namespace

std::size_t DecodeChar(std::string_view bytes, char32_t& code)
{
    const auto b = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = b < 0x80 ? 0 : Utf8Length(bytes, code);
    if (length > 0)
        return length;
    // A failed Utf8Length may have left a partial value in code, so it is overwritten here.
    code = FromCp1252(b);
    return 1;
}

std::u32string DecodeText(std::string_view bytes, std::string_view face)
{
    const bool symbol = face == "Symbol";
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            out += static_cast<char32_t>(bytes[i++]);
            continue;
        }
        char32_t code = 0;
        const std::size_t length = DecodeChar(bytes.substr(i), code);
        // Only a 0xB7 standing at the start of a character counts: C2 B7 starts with 0xC2 and
        // stays U+00B7.
        out += (symbol && bytes[i] == '\xB7') ? char32_t{0x2022} : code;
        i += length;
    }
    return out;
}

} // namespace lumetta
