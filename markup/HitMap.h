#pragma once

#include "lumetta/Canvas.h"
#include "lumetta/Types.h"
#include "markup/DrawMarkup.h"
#include "markup/SpanIndex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumetta {

// A rectangle whose every side is inside: hot for Left <= x <= Right and
// Top <= y <= Bottom. Runs and pictures are hot by different rules of
// strictness; both come out as this.
struct HotBox {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool Empty() const { return Left > Right || Top > Bottom; }
    // The band of y it covers, half-open.
    std::pair<std::int64_t, std::int64_t> Band() const { return {Top, std::int64_t{Bottom} + 1}; }
    bool Contains(int x, int y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
};

// Told, by the pass of DrawMarkup that tests hits, everything that pass's
// answer depends on besides the point, in document order.
class HitRecorder {
public:
    virtual ~HitRecorder() = default;
    // index: the anchor's 1-based number, as HitIndex gives it; rightToLeft:
    // it opens in a right-to-left paragraph.
    virtual void AnchorOpened(const std::string& href, int index, bool rightToLeft) = 0;
    // A run or picture inside an anchor.
    virtual void Hot(const HotBox& box, const std::string& href) = 0;
    // An anchor closer, with the rectangle and index it reports when a hit is pending.
    virtual void AnchorClosed(const TRect& rect, int index) = 0;
};

// What DrawMarkup in hit-test mode gives for a point.
struct AnchorHit {
    bool OnText = false; // DrawMarkup's result
    std::string Name;    // HitName, set only when OnText
    int Index = -1;      // HitIndex
    TRect Rect;          // AnchorRect, set only when Index != -1

    // Writes the outputs as DrawMarkup does: HitName and AnchorRect stay as
    // they were unless set.
    void CopyTo(MarkupResult& out) const;
};

struct AnchorEntry {
    std::string_view Name;
    int Index;        // 1-based, as HitIndex
    bool RightToLeft; // in a right-to-left paragraph
};

// The markup's hit test, laid out once: one DrawMarkup call in hit-test
// mode records every hot box and anchor closer, and any point is then
// answered as that call would answer it, looking only at the boxes near it.
class AnchorHitMap {
public:
    // Throws ImageError as DrawMarkup does. args' mode, point and recorder are its own.
    static AnchorHitMap Build(Canvas& canvas, std::string_view markup, TRect bounds, MarkupArgs args);

    AnchorHit At(int x, int y) const;
    // The rectangle reported over the first run or picture of an anchor of
    // that name that closes; none when no such anchor closes.
    std::optional<TRect> FirstRectOf(std::string_view name) const;
    // Every anchor begun, in order.
    std::vector<AnchorEntry> Anchors() const;

    // The outputs of the layout call besides the hit.
    const MarkupResult& Measured() const { return measured_; }
    // Names each anchor's name once again, where edits gone on with have
    // named names more than once, or named some no longer met.
    void DropUnusedNames();
    std::size_t Bytes() const;

private:
    friend class HitMapBuilder;
    static constexpr std::int32_t kNoCloser = -1;
    struct Box {
        HotBox Area;
        std::uint32_t Href;
        std::int32_t Closer; // the first closer after the box, which takes a hit on it

        std::pair<std::int64_t, std::int64_t> Band() const { return Area.Band(); }
    };
    struct Closer {
        TRect Rect;
        int Index;
    };
    struct Anchor {
        std::uint32_t Href;
        int Index;
        bool RightToLeft;
    };

    void FindHits(std::size_t start, std::size_t end, int x, int y, const Box*& named, const Box*& closed) const;
    void FindFirstClosers();

    std::vector<Box> boxes_;
    std::vector<Closer> closers_;
    std::vector<std::string> hrefs_;
    std::vector<std::int32_t> firstClosers_; // by href: the closer that takes its first box, if any
    std::vector<Anchor> anchors_;
    SpanIndex index_;
    MarkupResult measured_;
};

// How far a builder had filled a map: a layout that goes on from there
// takes the map back to it.
struct HitMapPosition {
    std::size_t Boxes = 0;
    std::size_t Closers = 0;
    std::size_t Anchors = 0;
    std::size_t Unclosed = 0; // the first box no closer had taken
};

// Fills a map from a layout's calls: a closer takes the hits on every box
// since the closer before it. Finish it once the layout is done.
class HitMapBuilder : public HitRecorder {
public:
    explicit HitMapBuilder(AnchorHitMap& map);
    // Goes on with a finished map from a position: what it is told then
    // replaces what the map holds from there, until Splice.
    HitMapBuilder(AnchorHitMap& map, const HitMapPosition& from);

    void AnchorOpened(const std::string& href, int index, bool rightToLeft) override;
    void Hot(const HotBox& box, const std::string& href) override;
    void AnchorClosed(const TRect& rect, int index) override;
    void Finish();
    HitMapPosition Position() const;
    // Puts back what the map held from `to` on, moved dy lower, and finishes.
    void Splice(const HitMapPosition& to, int dy);
    // Where what the map held from the position gone on from ends.
    HitMapPosition KeptEnd() const;

private:
    std::uint32_t Intern(const std::string& href);

    AnchorHitMap& map_;
    // The names told so far: going on with a map, a name it knows already is
    // given another number rather than looked up among all of them.
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::size_t unclosed_ = 0; // the first box no closer has taken yet
    // Gone on with: what the map held from the position on.
    HitMapPosition from_;
    std::vector<AnchorHitMap::Box> keptBoxes_;
    std::vector<AnchorHitMap::Closer> keptClosers_;
    std::vector<AnchorHitMap::Anchor> keptAnchors_;
};

} // namespace lumetta
