// The engine's text primitives on arbitrary bytes: numbers, hash-tag
// unwrapping, colours, attributes, entities and the canvas text decoding.
#include "fuzz/FuzzBytes.h"
#include "markup/Colors.h"
#include "markup/Tags.h"
#include "markup/TextCodec.h"
#include "markup/TextUtils.h"

#include <cstdlib>

using namespace lumetta;

namespace {

constexpr std::size_t kMaxInput = 4096;

void Require(bool condition)
{
    if (!condition)
        abort();
}

void CheckInteger(std::string_view text)
{
    const ReadIntegerResult read = ReadInteger(text);
    // The error position may be one past the length: for three bytes of text, 0 to 4 pass.
    Require(read.ErrorPos >= 0 && read.ErrorPos <= static_cast<int>(text.size()) + 1);
    Require(ParseIntOrZero(text) == read.Value);
}

// Within the text, or empty.
void CheckWithin(std::string_view piece, std::string_view text)
{
    // An empty piece is let through before its pointer is compared, as an empty view may point
    // nowhere.
    Require(piece.empty() || (piece.data() >= text.data() && piece.data() + piece.size() <= text.data() + text.size()));
}

void CheckLines(std::string_view text)
{
    const std::vector<std::string> lines = SplitLines(text);
    // Lists are compared, not texts, since joining may write other line breaks than the input had.
    Require(SplitLines(JoinLinesCrLf(lines)) == lines);
    Require(JoinLines(lines).size() <= text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    fuzz::FuzzBytes in(data, size);
    // The reads must keep this order, as each consumes input: leading bytes 17 and 14 give a skip
    // of 1 and a two-byte name, and the rest is the text.
    const int skip = in.Byte() % 16;
    const std::string name = in.Take(in.Byte() % 12);
    const std::string text = in.Rest();

    CheckInteger(text);
    // The results of these five calls are dropped; they only have to return.
    UnwrapHashTags(text);
    ColorFromValue(text);
    ColorFromName(text);
    ColorFromHex(text);
    HexPairValue(text);
    const std::string_view tag = TagText(text, 1 + skip);
    CheckWithin(tag, text);
    // Held to the tag, a tighter bound than the whole text.
    CheckWithin(AttributeValue(tag, name, skip), tag);
    Require(DecodeText(text).size() <= text.size());
    Require(DecodeText(text, "Symbol").size() <= text.size());
    Require(DecodeEntities(text).size() <= text.size());
    CheckLines(text);
    return 0;
}
