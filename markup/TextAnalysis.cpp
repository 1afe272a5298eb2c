#include "markup/TextAnalysis.h"

#include "markup/Tags.h"
#include "markup/TextCodec.h"
#include "markup/TextUtils.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <memory>
#include <optional>

namespace lumetta {

namespace {

constexpr std::size_t kMargin = ParagraphAnalysis::kMargin;
// How much of the text before a window its analysis reads, for the rules
// that look back.
constexpr std::size_t kContextUnits = 32;

constexpr char16_t kObjectReplacement = 0xFFFC; // what a picture is to the algorithms
constexpr char16_t kLineSeparator = 0x2028;     // a break inside the paragraph

constexpr char16_t kTab = 0x0009; // what an indentation is to them

enum class TagRole { None, Picture, LineBreak, Indent, ParagraphStart };

} // namespace

bool StartsParagraph(std::string_view tag);

namespace {

TagRole RoleOf(std::string_view tag)
{
    if (StartsParagraph(tag))
        return TagRole::ParagraphStart;
    // Only tags of these letters have a role: most tags are told apart at once.
    const char letter = tag.size() > 2 ? FoldCase(tag[1] == '/' ? tag[2] : tag[1]) : '\0';
    if (letter != 'B' && letter != 'H' && letter != 'I' && letter != 'L' && letter != 'P' && letter != 'U')
        return TagRole::None;
    if (tag.size() > 1 && tag[1] == '/')
        return ClosingTagHandler(tag) == CloseParagraph ? TagRole::LineBreak : TagRole::None;
    const TagHandler handler = OpeningTagHandler(tag);
    if (handler == Image)
        return TagRole::Picture;
    if (handler == LineBreak)
        return TagRole::LineBreak;
    if (handler == Indent)
        return TagRole::Indent;
    return TagRole::None;
}

} // namespace

// The paragraph's text in UTF-16, the text before it that the algorithms
// read first, each unit with the offset of the markup character it comes
// from, and the tags standing between characters. Kept from one analysis to
// the next, so that its buffers are not made anew.
struct ParagraphText {
    std::u16string Units;                  // the context first, then the window's text
    std::size_t ContextUnits = 0;          // how many units of Units come before the window
    std::vector<std::uint32_t> At;         // for each unit after the context: its offset from the window's start
    std::vector<std::uint32_t> Tags;       // the "<" of every tag read, from the window's start
    std::vector<std::uint32_t> TagsBefore; // for each tag, how many of the window's units came before it
    std::size_t End = 0;
    bool Capped = false;                   // ended at the window's size, inside the paragraph
    std::u16string Contracted;             // what the line breaker reads
    std::vector<std::uint32_t> Origin;     // for each unit of Contracted, its unit in Units
    std::vector<std::uint8_t> BreakBefore; // for each unit of the window, and its end

    std::size_t Size() const { return Units.size() - ContextUnits; }
    void Add(char32_t code, std::size_t offset)
    {
        const auto at = static_cast<std::uint32_t>(offset);
        if (code > 0xFFFF) {
            Units += static_cast<char16_t>(U16_LEAD(code));
            Units += static_cast<char16_t>(U16_TRAIL(code));
            At.push_back(at);
            At.push_back(at);
        } else {
            Units += static_cast<char16_t>(code);
            At.push_back(at);
        }
    }
};

namespace {

char32_t DecodeAt(std::string_view markup, std::size_t& i)
{
    if (const std::optional<DecodedEntity> entity = EntityAt(markup.substr(i))) {
        i += entity->Length;
        return static_cast<char32_t>(entity->Character);
    }
    const auto b = static_cast<unsigned char>(markup[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    char32_t code = 0;
    i += DecodeChar(markup.substr(i), code);
    return code;
}

struct WindowLimit {
    std::size_t End;
    bool Capped; // the paragraph goes on after it
};

// Where a window from offset ends: at a tag that starts a paragraph, at a tag
// without ">" (which swallows the rest), at the first tag after a window's
// size, or at a hash tag. Where the markup is known only so far, the window stops a margin short
// of that, so that the rules see past its end, and outside any tag.
// A cut inside text stands at a character's start, and before an entity it
// would split.
std::size_t TextCut(std::string_view text, std::size_t offset, std::size_t end)
{
    while (end > offset && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    const std::size_t from = std::max(offset, end - std::min<std::size_t>(end, 6));
    const std::size_t amp = text.substr(from, end - from).rfind('&');
    if (amp != std::string_view::npos && from + amp > offset &&
        text.substr(from + amp, end - from - amp).find(';') == std::string_view::npos)
        end = from + amp;
    return end;
}

// A cut at end moved back before a tag it would fall in, then as TextCut.
std::size_t OutsideTags(std::string_view text, std::size_t offset, std::size_t end)
{
    const std::string_view before = text.substr(offset, end - offset);
    const std::size_t open = before.rfind('<');
    if (open != std::string_view::npos && before.find('>', open) == std::string_view::npos)
        end = offset + open;
    return TextCut(text, offset, end);
}

// A long paragraph's window ends at a tag that its own bytes and the text
// before it pick, one tag in so many, wherever the window began: an edit,
// which moves the bytes after it, leaves the ends of the windows after it
// where they were, and a layout of the edited markup comes back to the
// windows it had. Short windows end at the first tag past their size, and
// a window goes no further than a few windows' worth.
bool EndsWindow(std::string_view text, std::size_t tagAt, std::size_t length, std::size_t window)
{
    if (window < ParagraphAnalysis::kWindow)
        return length >= window;
    if (length < window / 4)
        return false;
    if (length >= 4 * window)
        return true;
    constexpr std::size_t kBefore = 32;
    constexpr std::size_t kOfTag = 16;
    const std::size_t from = tagAt - std::min(tagAt, kBefore);
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : text.substr(from, tagAt - from + kOfTag))
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return (hash >> 24) == 0; // one tag in 256
}

WindowLimit NaturalLimit(ParagraphAnalysis::Markup markup, std::size_t offset)
{
    const std::string_view text = markup.Text;
    for (std::size_t i = offset; (i = text.find('<', i)) != std::string_view::npos;) {
        const std::string_view tag = text.substr(i);
        // The layout unwraps a "<#" before it gets there, which moves the
        // markup and has the text after it analysed again: none is read now.
        if (i > offset && tag.size() > 1 && tag[1] == '#')
            return {i, true};
        const auto close = tag.find('>');
        if (close == std::string_view::npos && !markup.Complete)
            break;
        if (StartsParagraph(tag) || close == std::string_view::npos)
            return {i, false};
        if (EndsWindow(text, i, i - offset, markup.Window))
            return {i, true};
        i += close + 1;
    }
    if (markup.Complete)
        return {text.size(), false};
    const std::size_t end = OutsideTags(text, offset, text.size() - std::min(text.size() - offset, kMargin));
    return {end > offset ? end : text.size(), true};
}

// Where a window from offset ends: at a tag that starts a paragraph, at a tag
// without ">" (which swallows the rest), at the first tag after a window's
// size, at a hash tag, or inside text far past a short window. Where the
// markup is known only so far, the window stops a margin short of that, so
// that the rules see past its end, and outside any tag.
WindowLimit LimitOf(ParagraphAnalysis::Markup markup, std::size_t offset)
{
    if (markup.Window >= ParagraphAnalysis::kWindow)
        return NaturalLimit(markup, offset);
    // A short window reads no further than it needs.
    const std::string_view text = markup.Text;
    const std::size_t horizon = std::min(text.size(), offset + markup.Window + kMargin + 1);
    const WindowLimit natural =
        NaturalLimit({text.substr(0, horizon), markup.Complete && horizon == text.size(), markup.Window}, offset);
    if (natural.End - offset <= markup.Window + kMargin && (natural.End < horizon || horizon == text.size()))
        return natural;
    const std::size_t end = OutsideTags(text, offset, offset + markup.Window);
    return end > offset ? WindowLimit{end, true} : natural;
}

// Appends the window's text after whatever context text already holds.
void ReadParagraph(std::string_view markup, std::size_t offset, WindowLimit limit, ParagraphText& text)
{
    text.At.clear();
    text.Tags.clear();
    text.TagsBefore.clear();
    text.Capped = limit.Capped;
    std::size_t i = offset;
    while (i < limit.End) {
        if (markup[i] != '<') {
            const std::size_t at = i;
            text.Add(DecodeAt(markup, i), at - offset);
            continue;
        }
        const std::string_view tag = markup.substr(i);
        const TagRole role = RoleOf(tag);
        const auto close = tag.find('>');
        if (close == std::string_view::npos) // only where the known markup ends inside it
            break;
        text.Tags.push_back(static_cast<std::uint32_t>(i - offset));
        text.TagsBefore.push_back(static_cast<std::uint32_t>(text.Size()));
        if (role == TagRole::Picture)
            text.Add(kObjectReplacement, i - offset);
        else if (role == TagRole::LineBreak)
            text.Add(kLineSeparator, i - offset);
        else if (role == TagRole::Indent) // a jump of the pen, as a tab is
            text.Add(kTab, i - offset);
        i += close + 1;
    }
    text.End = limit.End;
}

bool IsAsciiLetter(char16_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool IsAsciiDigit(char16_t c) { return c >= '0' && c <= '9'; }

// No line breaks between two letters or digits of ASCII, and what the rules
// decide next to them depends only on whether a letter or a digit stands
// there: each run of them goes to the line breaker as one character of its
// kind, which keeps its work to the spaces and punctuation between words.
void Contract(ParagraphText& text)
{
    text.Contracted.clear();
    text.Origin.clear();
    char16_t last = 0;
    for (std::size_t u = 0; u < text.Units.size(); ++u) {
        const char16_t c = text.Units[u];
        const char16_t kind = IsAsciiLetter(c) ? u'a' : IsAsciiDigit(c) ? u'0' : 0;
        if (kind != 0 && kind == last)
            continue;
        last = kind;
        text.Contracted += kind != 0 ? kind : c;
        text.Origin.push_back(static_cast<std::uint32_t>(u));
    }
}

struct BreakIteratorClose {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
struct BidiClose {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// Opening a line-break iterator loads its rules: one per thread is kept.
UBreakIterator* LineBreaker()
{
    static thread_local std::unique_ptr<UBreakIterator, BreakIteratorClose> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UBreakIterator, BreakIteratorClose> it(ubrk_open(UBRK_LINE, "", nullptr, 0, &status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return breaker.get();
}

bool IsRightToLeftClass(UCharDirection d)
{
    switch (d) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE: return true;
    default: return false;
    }
}

// What a text whose every character reads left to right needs no bidi run for.
struct Directions {
    bool NeedsBidi = false;
    int FirstStrongLevel = -1; // -1 without a strong character
};

Directions ScanDirections(std::u16string_view units)
{
    Directions found;
    for (std::size_t i = 0; i < units.size();) {
        if (units[i] < 0x80) { // letters read left to right, and nothing else of ASCII is strong
            if (found.FirstStrongLevel < 0 && IsAsciiLetter(units[i]))
                found.FirstStrongLevel = 0;
            ++i;
            continue;
        }
        UChar32 c;
        U16_NEXT(units.data(), i, units.size(), c);
        const UCharDirection d = u_charDirection(c);
        if (found.FirstStrongLevel < 0 && (d == U_LEFT_TO_RIGHT || d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC))
            found.FirstStrongLevel = d == U_LEFT_TO_RIGHT ? 0 : 1;
        if (IsRightToLeftClass(d)) {
            found.NeedsBidi = true;
            if (found.FirstStrongLevel >= 0)
                break;
        }
    }
    return found;
}

int LevelOf(TextDirection direction) { return direction == TextDirection::RightToLeft ? 1 : 0; }

} // namespace

// As the tags are dispatched: every opening tag of P, L or H, and "<UL>".
bool StartsParagraph(std::string_view tag)
{
    if (tag.size() < 3)
        return false;
    if (tag[1] == '/')
        return FoldCase(tag[2]) == 'U' && StartsWithNoCase(tag, "</UL>");
    switch (FoldCase(tag[1])) {
    case 'P':
    case 'L':
    case 'H': return true;
    case 'U': return StartsWithNoCase(tag, "<UL>");
    default: return false;
    }
}

ParagraphAnalysis::ParagraphAnalysis() : text_(std::make_unique<ParagraphText>()) {}
ParagraphAnalysis::~ParagraphAnalysis() = default;

// A window unused for this many layouts is forgotten: the text it was made
// for has most likely been edited away.
constexpr unsigned kLayoutsKept = 8;

void AnalysisStore::Prepare(TextDirection direction, TextDirection neutral)
{
    if (direction != direction_ || neutral != neutral_) {
        windows_.clear();
        direction_ = direction;
        neutral_ = neutral;
    }
    ++layout_;
    for (auto it = windows_.begin(); it != windows_.end();)
        it = layout_ - it->second.UsedIn > kLayoutsKept ? windows_.erase(it) : std::next(it);
}

std::u16string_view ParagraphAnalysis::ContextBefore(std::size_t offset) const
{
    if (!found_)
        return {};
    std::size_t units = 0;
    while (units < found_->ContextAt.size() && start_ + found_->ContextAt[units] < offset)
        ++units;
    return std::u16string_view(found_->Context).substr(0, units);
}

void ParagraphAnalysis::Analyse(Markup markup, std::size_t offset, Start start, TextDirection direction,
                                TextDirection neutral, AnalysisStore* store)
{
    std::optional<Continuation> after;
    if (start == Start::SameParagraph && found_)
        after = Continuation{ContextBefore(offset), found_->ParagraphLevel};
    AnalyseFrom(markup, offset, after, direction, neutral, store);
}

void ParagraphAnalysis::AnalyseAgain(Markup markup, TextDirection direction, TextDirection neutral,
                                     AnalysisStore* store)
{
    const std::shared_ptr<const WindowFindings> before = found_; // what it read stays alive while it is read again
    std::optional<Continuation> after;
    if (before->SameParagraph)
        after = Continuation{before->ContextRead, before->ParagraphLevel};
    AnalyseFrom(markup, start_, after, direction, neutral, store);
}

void ParagraphAnalysis::GoTo(const Place& place)
{
    if (place.Found) {
        Use(place.Found, place.Start, place.Reach);
        return;
    }
    found_.reset();
    start_ = end_ = reach_ = 0;
    flags_ = nullptr;
}

// A window read as far as the tag it ends at, and as far as the text goes
// where it ends with it: an edit before that changes what it finds.
std::size_t ReachOf(ParagraphAnalysis::Markup markup, std::size_t end)
{
    if (!markup.Complete || markup.Window < ParagraphAnalysis::kWindow)
        return std::string_view::npos;
    if (end >= markup.Text.size())
        return end + 1;
    const std::size_t close = markup.Text.find('>', end);
    return close == std::string_view::npos ? std::string_view::npos : close + 1;
}

void ParagraphAnalysis::AnalyseFrom(Markup markup, std::size_t offset, std::optional<Continuation> after,
                                    TextDirection direction, TextDirection neutral, AnalysisStore* store)
{
    const WindowLimit limit = LimitOf(markup, offset);
    const std::size_t reach = ReachOf(markup, limit.End);
    if (!store) {
        Use(Find(markup, offset, after, direction, neutral), offset, reach);
        return;
    }
    const std::string_view window = markup.Text.substr(offset, limit.End - offset);
    const AnalysisStore::Key key{std::hash<std::string_view>()(window), window.size(), after.has_value(),
                                 after ? std::hash<std::u16string_view>()(after->Context) : 0,
                                 after ? after->ParagraphLevel : std::uint8_t{0}};
    auto kept = store->windows_.find(key);
    if (kept == store->windows_.end())
        kept =
            store->windows_.emplace(key, AnalysisStore::Kept{Find(markup, offset, after, direction, neutral), 0}).first;
    kept->second.UsedIn = store->layout_;
    Use(kept->second.Found, offset, reach);
}

bool ParagraphAnalysis::SameAhead(const Place& a, std::size_t aAt, const Place& b, std::size_t bAt)
{
    if (!a.Found || !b.Found)
        return !a.Found && !b.Found;
    const auto relative = [](std::size_t offset, std::size_t at) {
        return static_cast<std::ptrdiff_t>(offset) - static_cast<std::ptrdiff_t>(at);
    };
    const WindowFindings& fa = *a.Found;
    const WindowFindings& fb = *b.Found;
    const std::ptrdiff_t aEnd = relative(a.Start + fa.Flags.size(), aAt);
    if (aEnd != relative(b.Start + fb.Flags.size(), bAt))
        return false;
    // A window begun ahead is asked about only from its start on.
    const std::ptrdiff_t aStart = relative(a.Start, aAt);
    const std::ptrdiff_t bStart = relative(b.Start, bAt);
    if ((aStart >= 0 || bStart >= 0) && aStart != bStart)
        return false;
    if (a.Found == b.Found && aStart == bStart)
        return true;
    if (fa.ParagraphLevel != fb.ParagraphLevel || fa.Bidi != fb.Bidi || fa.Context != fb.Context)
        return false;
    for (std::size_t i = 0; i < fa.ContextAt.size(); ++i)
        if (relative(a.Start + fa.ContextAt[i], aAt) != relative(b.Start + fb.ContextAt[i], bAt))
            return false;
    const std::size_t aFrom = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, -aStart));
    const std::size_t bFrom = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, -bStart));
    return std::equal(fa.Flags.begin() + static_cast<std::ptrdiff_t>(aFrom), fa.Flags.end(),
                      fb.Flags.begin() + static_cast<std::ptrdiff_t>(bFrom), fb.Flags.end());
}

void ParagraphAnalysis::Use(std::shared_ptr<const WindowFindings> found, std::size_t offset, std::size_t reach)
{
    found_ = std::move(found);
    start_ = offset;
    end_ = offset + found_->Flags.size();
    reach_ = reach;
    flags_ = found_->Flags.data();
}

std::shared_ptr<const WindowFindings> ParagraphAnalysis::Find(Markup markup, std::size_t offset,
                                                              std::optional<Continuation> after,
                                                              TextDirection direction, TextDirection neutral)
{
    ParagraphText& text = *text_;
    auto found = std::make_shared<WindowFindings>();
    const bool same = after.has_value();
    found->SameParagraph = same;
    if (same)
        found->ContextRead = after->Context;
    // The algorithms read the text before the window too, when there is one.
    text.Units.assign(same ? after->Context : std::u16string_view());
    text.ContextUnits = text.Units.size();
    ReadParagraph(markup.Text, offset, LimitOf(markup, offset), text);
    found->Flags.assign(text.End - offset, 0);

    const std::u16string_view window = std::u16string_view(text.Units).substr(text.ContextUnits);
    const Directions directions = ScanDirections(window);
    if (same)
        found->ParagraphLevel = after->ParagraphLevel;
    else if (direction != TextDirection::Auto)
        found->ParagraphLevel = static_cast<std::uint8_t>(LevelOf(direction));
    else
        found->ParagraphLevel = static_cast<std::uint8_t>(directions.FirstStrongLevel >= 0 ? directions.FirstStrongLevel
                                                                                           : LevelOf(neutral));
    found->Bidi = directions.NeedsBidi || found->ParagraphLevel != 0;
    if (found->Bidi)
        ResolveLevels(markup.Text, offset, *found);
    FindBreaks(same ? Start::SameParagraph : Start::NewParagraph, *found);
    KeepContext(*found);
    return found;
}

void ParagraphAnalysis::ResolveLevels(std::string_view markup, std::size_t offset, WindowFindings& found)
{
    const ParagraphText& text = *text_;
    if (text.Units.empty())
        return;
    std::unique_ptr<UBiDi, BidiClose> bidi(ubidi_open());
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(bidi.get(), text.Units.data(), static_cast<int32_t>(text.Units.size()), found.ParagraphLevel, nullptr,
                  &status);
    const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
    if (!levels || U_FAILURE(status))
        return;
    const std::size_t size = text.Size();
    for (std::size_t u = 0; u < size; ++u) {
        const std::size_t from = text.At[u];
        const std::size_t to = u + 1 < size ? text.At[u + 1] : found.Flags.size();
        const auto level = static_cast<std::uint8_t>(std::min<int>(levels[text.ContextUnits + u], kLevelMask));
        // Every byte of the character, up to the next one or a tag.
        for (std::size_t b = from; b < to && (b == from || markup[offset + b] != '<'); ++b)
            found.Flags[b] = level;
    }
}

// A line may always break at the start of a paragraph, and where the rules
// allow inside it.
void ParagraphAnalysis::FindBreaks(Start start, WindowFindings& found)
{
    ParagraphText& text = *text_;
    const std::size_t size = text.Size();
    std::vector<std::uint8_t>& breakBefore = text.BreakBefore;
    breakBefore.assign(size + 1, 0);
    breakBefore[0] = start == Start::NewParagraph;
    breakBefore[size] = 1;
    Contract(text);
    if (UBreakIterator* breaker = LineBreaker(); breaker && !text.Contracted.empty()) {
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(breaker, text.Contracted.data(), static_cast<int32_t>(text.Contracted.size()), &status);
        for (int32_t b = U_SUCCESS(status) ? ubrk_next(breaker) : UBRK_DONE; b != UBRK_DONE; b = ubrk_next(breaker)) {
            const std::size_t unit =
                static_cast<std::size_t>(b) < text.Origin.size() ? text.Origin[b] : text.Units.size();
            if (unit > text.ContextUnits)
                breakBefore[unit - text.ContextUnits] = 1;
        }
    }
    for (std::size_t u = 0; u < size; ++u) {
        if (breakBefore[u] && (u == 0 || text.At[u] != text.At[u - 1]))
            found.Flags[text.At[u]] |= kBreakBefore | kPieceEnd;
    }
    // A tag ends a piece when the text after it starts one.
    for (std::size_t t = 0; t < text.Tags.size(); ++t) {
        const std::size_t u = text.TagsBefore[t];
        if (breakBefore[u])
            found.Flags[text.Tags[t]] |= kPieceEnd;
        if (u < size && text.At[u] == text.Tags[t])
            found.Flags[text.Tags[t]] |= kCharacterTag;
    }
}

// The end of the window, which the next window of the paragraph reads first.
void ParagraphAnalysis::KeepContext(WindowFindings& found)
{
    const ParagraphText& text = *text_;
    if (!text.Capped)
        return;
    const std::size_t keep = std::min(kContextUnits, text.Units.size());
    found.Context.assign(text.Units, text.Units.size() - keep, keep);
    found.ContextAt.assign(keep, 0);
    for (std::size_t i = 0; i < keep; ++i) {
        const std::size_t u = text.Units.size() - keep + i;
        found.ContextAt[i] = u >= text.ContextUnits ? text.At[u - text.ContextUnits] : 0;
    }
}

} // namespace lumetta
