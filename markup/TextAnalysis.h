#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace lumetta {

// Which way a paragraph reads. Auto takes the direction of its first strong
// character.
enum class TextDirection : std::uint8_t { Auto, LeftToRight, RightToLeft };

// Where lines may break and how each character is ordered, found by Unicode's
// line-breaking and bidirectional algorithms over the text of one paragraph
// as it reads: across tags, entities decoded, a picture counting as an object
// character. Keyed by byte offsets of the markup it was made from, so the
// layout asks about the place it stands at.
struct ParagraphText;

// What the analysis of one window of a paragraph found, wherever the window
// stands in the markup.
struct WindowFindings {
    std::vector<std::uint8_t> Flags; // for each byte of the window
    std::uint8_t ParagraphLevel = 0;
    bool Bidi = false;
    std::u16string Context;               // the window's last text, which the next window of the paragraph reads first
    std::vector<std::uint32_t> ContextAt; // where each unit of Context stands in the window
    // How the window was begun, so that it can be analysed again where the
    // markup changed under it: going on with a paragraph, after this text.
    bool SameParagraph = false;
    std::u16string ContextRead;
};

// Analyses kept by a caller that lays markup out again (at another width, or
// after an edit), so that a paragraph's text is analysed once: what the
// algorithms find depends on the text alone. Windows are known by their bytes
// (a hash and the length) and by how they start.
class AnalysisStore {
public:
    // Forgets everything when the directions change, and windows not used
    // since the layout before the last one.
    void Prepare(TextDirection direction, TextDirection neutral);

private:
    friend class ParagraphAnalysis;
    struct Key {
        std::uint64_t Hash;
        std::size_t Length;
        bool SameParagraph;
        std::uint64_t ContextHash;   // of the text read before the window
        std::uint8_t ParagraphLevel; // the level it goes on with

        bool operator<(const Key& o) const
        {
            return std::tie(Hash, Length, SameParagraph, ContextHash, ParagraphLevel) <
                   std::tie(o.Hash, o.Length, o.SameParagraph, o.ContextHash, o.ParagraphLevel);
        }
    };
    struct Kept {
        std::shared_ptr<const WindowFindings> Found;
        unsigned UsedIn; // the layout that last used it
    };
    TextDirection direction_ = TextDirection::Auto;
    TextDirection neutral_ = TextDirection::LeftToRight;
    unsigned layout_ = 0;
    std::map<Key, Kept> windows_;
};

class ParagraphAnalysis {
public:
    ParagraphAnalysis();
    ~ParagraphAnalysis();
    ParagraphAnalysis(const ParagraphAnalysis&) = delete;
    ParagraphAnalysis& operator=(const ParagraphAnalysis&) = delete;

    enum class Start { NewParagraph, SameParagraph };
    // A long paragraph is analysed a window at a time, so that the text ahead
    // of a line costs no more than its share however far the paragraph goes.
    static constexpr std::size_t kWindow = 16 * 1024;
    // Markup whose hash tags are being unwrapped changes under the layout
    // and is analysed again after each change: a short window at a time.
    static constexpr std::size_t kEditedWindow = 256;
    // What the rules may need to see past a window's end to decide within it.
    static constexpr std::size_t kMargin = 64;
    // The markup as far as it is known (complete when that is its end), and
    // the size of window it is analysed in.
    struct Markup {
        std::string_view Text;
        bool Complete = true;
        std::size_t Window = kWindow;
    };

    // Analyses markup from offset to the end of its paragraph, or to the first
    // tag after a window of text, whichever comes first. SameParagraph goes on
    // with the direction found before and the text read before offset. A
    // store prepared for this markup gives what it found before, and keeps
    // what is found now.
    void Analyse(Markup markup, std::size_t offset, Start start, TextDirection direction, TextDirection neutral,
                 AnalysisStore* store = nullptr);

    // Where an analysis stands, kept by a layout that may go on from there
    // over an edited markup.
    struct Place {
        std::shared_ptr<const WindowFindings> Found; // none before the first window
        std::size_t Start = 0;
        std::size_t Reach = 0; // what the window's findings depend on ends here
    };
    Place Where() const { return {found_, start_, reach_}; }
    void GoTo(const Place& place);
    // Analyses the window it stands in again, from the same start and after
    // the same text, over markup that changed inside the window's reach.
    void AnalyseAgain(Markup markup, TextDirection direction, TextDirection neutral, AnalysisStore* store = nullptr);
    // The two answer every question about the markup from their offsets on
    // alike, and so do the windows that go on from them.
    static bool SameAhead(const Place& a, std::size_t aAt, const Place& b, std::size_t bAt);

    bool Covers(std::size_t offset) const { return offset >= start_ && offset < end_; }
    // A line may break before the text character at offset.
    bool BreakBefore(std::size_t offset) const { return Flags(offset) & kBreakBefore; }
    // A line may break somewhere after from and before to.
    bool BreakInside(std::size_t from, std::size_t to) const
    {
        const std::size_t first = std::max(from + 1, start_);
        const std::size_t last = std::min(to, end_);
        for (std::size_t i = first; i < last; ++i)
            if (flags_[i - start_] & kBreakBefore)
                return true;
        return false;
    }
    // What stands at offset (text or tags) ends a piece that no line may cut:
    // the next text character is a break opportunity, or the analysed text ends.
    bool PieceEndsAt(std::size_t offset) const { return offset >= end_ || (Flags(offset) & kPieceEnd); }
    // A tag at offset that counts as a character: a picture, a break, an indentation.
    bool IsCharacterTag(std::size_t offset) const { return Flags(offset) & kCharacterTag; }
    // The resolved level of the character at offset: odd reads right to left.
    int LevelAt(std::size_t offset) const { return Flags(offset) & kLevelMask; }
    int ParagraphLevel() const { return found_ ? found_->ParagraphLevel : 0; }
    bool HasRightToLeft() const { return found_ && found_->Bidi; }

private:
    static constexpr std::uint8_t kBreakBefore = 0x80;
    static constexpr std::uint8_t kPieceEnd = 0x40;
    static constexpr std::uint8_t kCharacterTag = 0x20;
    static constexpr std::uint8_t kLevelMask = 0x1F; // deeper levels than this do not occur in labels

    // What a window that goes on with a paragraph reads before its text.
    struct Continuation {
        std::u16string_view Context;
        std::uint8_t ParagraphLevel;
    };

    std::uint8_t Flags(std::size_t offset) const { return Covers(offset) ? flags_[offset - start_] : 0; }
    void AnalyseFrom(Markup markup, std::size_t offset, std::optional<Continuation> after, TextDirection direction,
                     TextDirection neutral, AnalysisStore* store);
    std::shared_ptr<const WindowFindings> Find(Markup markup, std::size_t offset, std::optional<Continuation> after,
                                               TextDirection direction, TextDirection neutral);
    void ResolveLevels(std::string_view markup, std::size_t offset, WindowFindings& found);
    void FindBreaks(Start start, WindowFindings& found);
    void KeepContext(WindowFindings& found);
    void Use(std::shared_ptr<const WindowFindings> found, std::size_t offset, std::size_t reach);
    std::u16string_view ContextBefore(std::size_t offset) const;

    std::shared_ptr<const WindowFindings> found_;
    // found_'s window, at hand for the questions asked of every byte
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::size_t reach_ = 0;
    const std::uint8_t* flags_ = nullptr;
    std::unique_ptr<ParagraphText> text_; // the buffers an analysis reads into, kept for the next
};

} // namespace lumetta
