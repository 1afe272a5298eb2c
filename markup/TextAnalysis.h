#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumetta {

// Which way a paragraph reads. Auto takes the direction of its first strong
// character.
enum class TextDirection : std::uint8_t { Auto, LeftToRight, RightToLeft };

// P, LI, UL, </UL> and HR: the text after them is a paragraph of its own.
bool StartsParagraph(std::string_view tag);

// Where lines may break and how each character is ordered, found by Unicode's
// line-breaking and bidirectional algorithms over the text of one paragraph
// as it reads: across tags, entities decoded, a picture counting as an object
// character. Keyed by byte offsets of the markup it was made from, so the
// layout asks about the place it stands at.
class ParagraphAnalysis {
public:
    enum class Start { NewParagraph, SameParagraph };

    // Analyses markup from offset to the end of its paragraph, or to the first
    // tag after a window of text, whichever comes first. SameParagraph goes on
    // with the direction found before and the text read before offset.
    void Analyse(std::string_view markup, std::size_t offset, Start start, TextDirection direction,
                 TextDirection neutral);

    bool Covers(std::size_t offset) const { return offset >= start_ && offset < end_; }
    // A line may break before the text character at offset.
    bool BreakBefore(std::size_t offset) const { return Flags(offset) & kBreakBefore; }
    // What stands at offset (text or tags) ends a piece that no line may cut:
    // the next text character is a break opportunity, or the analysed text ends.
    bool PieceEndsAt(std::size_t offset) const { return offset >= end_ || (Flags(offset) & kPieceEnd); }
    // A tag at offset that counts as a character: a picture, a break, an indentation.
    bool IsCharacterTag(std::size_t offset) const { return Flags(offset) & kCharacterTag; }
    // The resolved level of the character at offset: odd reads right to left.
    int LevelAt(std::size_t offset) const { return Flags(offset) & kLevelMask; }
    int ParagraphLevel() const { return paragraphLevel_; }
    bool HasRightToLeft() const { return bidi_; }

private:
    static constexpr std::uint8_t kBreakBefore = 0x80;
    static constexpr std::uint8_t kPieceEnd = 0x40;
    static constexpr std::uint8_t kCharacterTag = 0x20;
    static constexpr std::uint8_t kLevelMask = 0x1F; // deeper levels than this do not occur in labels

    std::uint8_t Flags(std::size_t offset) const { return Covers(offset) ? flags_[offset - start_] : 0; }

    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::vector<std::uint8_t> flags_;
    std::uint8_t paragraphLevel_ = 0;
    bool bidi_ = false;
    std::u16string context_;             // the text just before end_, for the next window of the paragraph
    std::vector<std::size_t> contextAt_; // where each unit of context_ stands
};

} // namespace lumetta
