#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text primitives of the markup engine. Texts are bytes with 1-based
// positions; position 0 means "not found". Letter case is ignored by folding
// a to z only.
namespace lumetta {

// Inline: the engine folds every tag and attribute name it reads.
inline char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
std::string LowerCased(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The piece of text from 1-based start, count characters long, cut at the end.
std::string_view Piece(std::string_view text, int start, int count);
// The text without count characters from 1-based start.
std::string Removed(std::string_view text, int start, int count);
// Exact search; 0 when sub or text is empty or sub does not occur.
int FindExact(std::string_view sub, std::string_view text);

int FindNoCase(std::string_view sub, std::string_view text);
int FindNoCasePos(std::string_view sub, std::string_view text, int& pos);

struct ReadIntegerResult {
    std::int32_t Value = 0;
    int ErrorPos = 0; // 0 on success, else the position of the first byte not taken
};
ReadIntegerResult ReadInteger(std::string_view text);
std::int32_t ParseIntOrZero(std::string_view text);

std::string UnwrapHashTags(std::string_view text);

// The entity ("&lt;", "&gt;", "&amp;", "&quot;", letters in any case) that
// text starts with, decoded, and how many bytes it takes.
struct DecodedEntity {
    char Character;
    std::size_t Length;
};
std::optional<DecodedEntity> EntityAt(std::string_view text);
// The text as drawn: &lt; &gt; &amp; &quot; (letters in any case) become the
// characters they stand for; any other "&" stays as written.
std::string DecodeEntities(std::string_view text);

// A text as lines: each line ends at CR, LF or CR LF; a final line break does
// not start another line, so "a\r\n\r\n" is the lines "a" and "".
std::vector<std::string> SplitLines(std::string_view text);
// The lines joined with nothing between them, the form markup is drawn in.
std::string JoinLines(const std::vector<std::string>& lines);
// The lines with a CR LF after each, the form parameters are read and written in.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
std::string ReplaceFirst(std::string_view text, std::string_view oldText, std::string_view newText);

} // namespace lumetta
