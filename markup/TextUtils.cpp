/*
 * Searches, cuts, parses and rewrites byte strings for the markup engine. The functions keep no
 * state: each reads its views and returns a new string, a number or, from Piece, a view into the
 * caller's text. Case-blind comparison rests on FoldCase through EqualNoCase, which the prefix
 * test, FindNoCase and EntityAt build on. Positions are 1-based outside and turned into 0-based
 * offsets inside, which is why 1 is added or taken off at the edges.
 */
#include "markup/TextUtils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

namespace lumetta {

// Only ASCII letters change, so the bytes of a UTF-8 sequence pass through untouched.
std::string LowerCased(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal takes no end for b and would read past a
    // shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Piece(std::string_view text, int start, int count)
{
    // A start below 1 moves to 1 without shortening count: start -1 and count 2 on "abcd" give
    // "ab".
    if (start < 1)
        start = 1;
    if (count < 0 || static_cast<std::size_t>(start) > text.size())
        return {};
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

std::string Removed(std::string_view text, int start, int count)
{
    std::string out(text);
    // Unlike in Piece, a start below 1 is not moved to 1: the text comes back whole. A count past
    // the end is cut by erase.
    if (start < 1 || static_cast<std::size_t>(start) > text.size() || count <= 0)
        return out;
    out.erase(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
    return out;
}

int FindExact(std::string_view sub, std::string_view text)
{
    // std::string_view::find reports an empty sub at offset 0, which would come out as position 1.
    if (sub.empty() || text.empty())
        return 0;
    const auto p = text.find(sub);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// The first character is found with memchr in one case, then in the other
// up to where the first was found: a long markup is searched at its speed,
// and only as far as the match.
int FindNoCase(std::string_view sub, std::string_view text)
{
    if (sub.empty() || sub.size() > text.size())
        return 0;
    const char upper = FoldCase(sub[0]);
    const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper + 32) : upper;
    // Cannot wrap, since sub is known to be no longer than text.
    const std::size_t last = text.size() - sub.size();                // the last place a match can start
    const auto find = [&](char c, std::size_t from, std::size_t to) { // in [from, to]
        const void* found = std::memchr(text.data() + from, c, to - from + 1);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
    };
    for (std::size_t from = 0; from <= last;) {
        std::size_t at = find(lower, from, last);
        if (upper != lower) {
            // For "b" in "xxBxb" the lower case search stops at offset 4, so the upper case one
            // looks only as far as 4 and finds 2. npos is the largest value, so min picks
            // whichever search succeeded.
            const std::size_t other = find(upper, from, at == std::string_view::npos ? last : at);
            at = std::min(at, other);
        }
        if (at == std::string_view::npos)
            return 0;
        // The first character already matches, so only the remainder is compared; for a sub of one
        // character both sides are empty and equal.
        if (EqualNoCase(text.substr(at + 1, sub.size() - 1), sub.substr(1)))
            return static_cast<int>(at) + 1;
        from = at + 1;
    }
    return 0;
}

int FindNoCasePos(std::string_view sub, std::string_view text, int& pos)
{
    // The position is both stored and returned, so a caller can test it and keep it in one
    // expression.
    pos = FindNoCase(sub, text);
    return pos;
}

namespace {

// Gives -1 for a character that is no digit in the chosen base, which ends the number in
// ReadInteger.
int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

ReadIntegerResult ReadInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    bool hex = false;
    // A sign and "$" exclude each other: "-$10" stops at the "$" with value 0 and ErrorPos 2.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    } else if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    }
    // The magnitude may reach 2^31 only for a negative number.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    const int base = hex ? 16 : 10;
    std::int64_t magnitude = 0;
    const std::size_t firstDigit = i;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], hex);
        if (d < 0)
            break;
        // Tested before the digit is taken, so the magnitude never passes the limit: "2147483648"
        // stops at its last digit with value 214748364 and ErrorPos 10. The limit holds for hex
        // too, so "$FFFFFFFF" stops at its eighth digit.
        if (magnitude * base + d > limit)
            break;
        magnitude = magnitude * base + d;
    }
    // Negated in 64 bits, as 2147483648 has no positive 32-bit form.
    const auto value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    // Having no digits is an error even at the end of the text: an empty text gives ErrorPos 1, a
    // lone "-" gives 2.
    if (i == firstDigit || i < text.size())
        return {value, static_cast<int>(i) + 1};
    return {value, 0};
}

// ErrorPos is dropped but the digits before it count, so "12px" gives 12; a text without leading
// digits gives 0.
std::int32_t ParseIntOrZero(std::string_view text) { return ReadInteger(text).Value; }

std::string UnwrapHashTags(std::string_view text)
{
    std::string out(text);
    const std::size_t p = out.find("<#");
    if (p == std::string::npos)
        return out;
    const std::size_t q = out.find('>', p + 2);
    // The ">" goes first because erasing the "<" before it would shift q. "<#b>x" becomes "#bx";
    // without a ">" only the "<" is removed.
    if (q != std::string::npos)
        out.erase(q, 1);
    out.erase(p, 1);
    return out;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // compare cuts its two bytes short at the end of the text, so a final lone CR counts as
        // one byte. LF CR is two breaks with an empty line between.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size();
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines)
        text += line;
    return text;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    // The 2 is the CR LF that each line gets, the last one included.
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string ReplaceFirst(std::string_view text, std::string_view oldText, std::string_view newText)
{
    // An empty oldText is never found, so the text then comes back unchanged.
    const int p = FindExact(oldText, text);
    if (p == 0)
        return std::string(text);
    std::string out(text.substr(0, static_cast<std::size_t>(p - 1)));
    out += newText;
    out += text.substr(static_cast<std::size_t>(p - 1) + oldText.size());
    return out;
}

// Scanning resumes after the inserted character, so "&amp;lt;" gives "&lt;".
std::optional<DecodedEntity> EntityAt(std::string_view text)
{
    // No entity is a prefix of another, so their order does not affect the match.
    static constexpr std::array<std::pair<std::string_view, char>, 4> kEntities{
        {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}}};
    if (text.empty() || text[0] != '&')
        return std::nullopt;
    for (const auto& [entity, c] : kEntities)
        if (StartsWithNoCase(text, entity))
            return DecodedEntity{c, entity.size()};
    return std::nullopt;
}

std::string DecodeEntities(std::string_view text)
{
    std::string decoded;
    // Each entity shrinks to one byte, so the result never outgrows this.
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::optional<DecodedEntity> entity = EntityAt(text.substr(i))) {
            decoded += entity->Character;
            i += entity->Length;
        } else {
            decoded += text[i++];
        }
    }
    return decoded;
}

} // namespace lumetta
