/*
 * Records the hot boxes, closers and anchors of a hit-test layout, so that later points are
 * answered from the map without laying the markup out again. The builder appends boxes in document
 * order; they wait from unclosed_ on until a closer takes them, and Finish then derives the first
 * closers and the index that At searches. A builder that starts from a position instead cuts the
 * map there, records the changed stretch and lets Splice put the kept rest back, moved down by dy.
 * Boxes refer to names and closers by number, so both must be renumbered together with the boxes.
 */
#include "markup/HitMap.h"

#include <limits>
#include <unordered_map>

namespace lumetta {

// A point can be on text whose box no closer took: the name is then set and HitIndex becomes -1,
// while AnchorRect keeps what the caller had.
void AnchorHit::CopyTo(MarkupResult& out) const
{
    if (OnText)
        out.HitName = Name;
    out.HitIndex = Index;
    if (Index != -1)
        out.AnchorRect = Rect;
}

HitMapBuilder::HitMapBuilder(AnchorHitMap& map) : map_(map) {}

namespace {

template <typename T> std::vector<T> CutFrom(std::vector<T>& items, std::size_t from)
{
    std::vector<T> cut(items.begin() + static_cast<std::ptrdiff_t>(from), items.end());
    items.resize(from);
    return cut;
}

} // namespace

// Takes the map up again at an earlier position. The kept tails hold their old closer numbers,
// which Splice translates. ids_ is not filled from the map's names, so a name met again gets a new
// number.
HitMapBuilder::HitMapBuilder(AnchorHitMap& map, const HitMapPosition& from)
    : map_(map), unclosed_(from.Unclosed), from_(from)
{
    keptBoxes_ = CutFrom(map.boxes_, from.Boxes);
    keptClosers_ = CutFrom(map.closers_, from.Closers);
    keptAnchors_ = CutFrom(map.anchors_, from.Anchors);
    // The boxes still open there are taken by a closer to come.
    for (std::size_t i = from.Unclosed; i < map.boxes_.size(); ++i)
        map.boxes_[i].Closer = AnchorHitMap::kNoCloser;
}

HitMapPosition HitMapBuilder::Position() const
{
    return {map_.boxes_.size(), map_.closers_.size(), map_.anchors_.size(), unclosed_};
}

// Ends the new stretch where the old map stood at position to, which counts in the old map's
// numbers and must not lie before from_. What the old map held between the two is dropped.
void HitMapBuilder::Splice(const HitMapPosition& to, int dy)
{
    // Taken before the kept boxes are appended, as the index needs the end of the new stretch:
    // from 10 to 14 with 16 boxes now means that 6 boxes replace 4.
    const std::size_t boxesNow = map_.boxes_.size();
    const std::size_t closerTo = to.Closers - from_.Closers; // into keptClosers_
    const auto closerAt = static_cast<std::int32_t>(map_.closers_.size());
    // The boxes still open where the map is taken up again go to the closer that took the old ones.
    if (closerTo < keptClosers_.size())
        for (std::size_t i = unclosed_; i < map_.boxes_.size(); ++i)
            map_.boxes_[i].Closer = closerAt;
    for (std::size_t i = closerTo; i < keptClosers_.size(); ++i)
        map_.closers_.push_back({Offset(keptClosers_[i].Rect, 0, dy), keptClosers_[i].Index});
    for (std::size_t i = to.Boxes - from_.Boxes; i < keptBoxes_.size(); ++i) {
        AnchorHitMap::Box box = keptBoxes_[i];
        box.Area.Top = SatAdd(box.Area.Top, dy);
        box.Area.Bottom = SatAdd(box.Area.Bottom, dy);
        // A box after to was taken by a closer after to, so the difference is not negative: with
        // to.Closers 5 and closerAt 7, closer 6 becomes 8.
        if (box.Closer != AnchorHitMap::kNoCloser)
            box.Closer = static_cast<std::int32_t>(box.Closer - to.Closers) + closerAt;
        map_.boxes_.push_back(box);
    }
    map_.anchors_.insert(map_.anchors_.end(),
                         keptAnchors_.begin() + static_cast<std::ptrdiff_t>(to.Anchors - from_.Anchors),
                         keptAnchors_.end());
    map_.FindFirstClosers();
    map_.index_.Splice(from_.Boxes, to.Boxes, boxesNow - from_.Boxes, dy,
                       [this](std::size_t i) { return map_.boxes_[i].Band(); });
}

// The old map's end in its own numbers. Given to Splice, it puts nothing back: all that was cut
// stays dropped.
HitMapPosition HitMapBuilder::KeptEnd() const
{
    return {from_.Boxes + keptBoxes_.size(), from_.Closers + keptClosers_.size(), from_.Anchors + keptAnchors_.size(),
            from_.Boxes + keptBoxes_.size()};
}

void HitMapBuilder::AnchorOpened(const std::string& href, int index, bool rightToLeft)
{
    map_.anchors_.push_back({Intern(href), index, rightToLeft});
}

void HitMapBuilder::Hot(const HotBox& box, const std::string& href)
{
    // An empty box contains no point, so it is not stored.
    if (!box.Empty())
        map_.boxes_.push_back({box, Intern(href), AnchorHitMap::kNoCloser});
}

// Takes every box still waiting, not just those of one name. With boxes 0 and 1 before the first
// closer and box 2 before the second, they get closers 0, 0 and 1. A closer that finds none
// waiting is stored all the same.
void HitMapBuilder::AnchorClosed(const TRect& rect, int index)
{
    const auto closer = static_cast<std::int32_t>(map_.closers_.size());
    map_.closers_.push_back({rect, index});
    for (; unclosed_ < map_.boxes_.size(); ++unclosed_)
        map_.boxes_[unclosed_].Closer = closer;
}

// For a map built from its start: each box is added to the index in order, so that index positions
// are box positions. Splice updates the index itself.
void HitMapBuilder::Finish()
{
    map_.FindFirstClosers();
    for (const AnchorHitMap::Box& box : map_.boxes_) {
        const auto [top, bottom] = box.Band();
        map_.index_.Add(top, bottom);
    }
    map_.index_.Finish();
}

// Closer numbers grow along the boxes, so the first one found for a name is its lowest. A name
// whose boxes were never closed keeps kNoCloser.
void AnchorHitMap::FindFirstClosers()
{
    firstClosers_.assign(hrefs_.size(), kNoCloser);
    for (const Box& box : boxes_) {
        std::int32_t& first = firstClosers_[box.Href];
        if (first == kNoCloser)
            first = box.Closer;
    }
}

// Runs only once names well outnumber anchors, with 100 anchors from 265 names on. It also merges
// equal names under one number. The numbers in a builder's ids_ no longer hold afterwards, so that
// builder must not record more.
void AnchorHitMap::DropUnusedNames()
{
    if (hrefs_.size() <= 2 * anchors_.size() + 64)
        return;
    std::vector<bool> used(hrefs_.size(), false);
    for (const Box& box : boxes_)
        used[box.Href] = true;
    for (const Anchor& anchor : anchors_)
        used[anchor.Href] = true;
    std::vector<std::string> names;
    names.reserve(anchors_.size());
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::vector<std::uint32_t> renamed(hrefs_.size(), 0);
    for (std::size_t i = 0; i < hrefs_.size(); ++i) {
        if (!used[i])
            continue;
        // The keys are views into hrefs_, so names are copied, and hrefs_ is replaced only after
        // the last lookup.
        const auto [it, added] = ids.emplace(hrefs_[i], static_cast<std::uint32_t>(names.size()));
        if (added)
            names.push_back(hrefs_[i]);
        renamed[i] = it->second;
    }
    for (Box& box : boxes_)
        box.Href = renamed[box.Href];
    for (Anchor& anchor : anchors_)
        anchor.Href = renamed[anchor.Href];
    hrefs_ = std::move(names);
    FindFirstClosers();
}

// The new number is the name's place in hrefs_, so the push must follow each added id.
std::uint32_t HitMapBuilder::Intern(const std::string& href)
{
    const auto [it, added] = ids_.emplace(href, static_cast<std::uint32_t>(map_.hrefs_.size()));
    if (added)
        map_.hrefs_.push_back(href);
    return it->second;
}

AnchorHitMap AnchorHitMap::Build(Canvas& canvas, std::string_view markup, TRect bounds, MarkupArgs args)
{
    AnchorHitMap map;
    HitMapBuilder builder(map);
    args.Mode = MarkupMode::HitTest;
    // No laid-out coordinate reaches this far, so the recording call hits
    // nothing and leaves no hit pending.
    args.HitX = std::numeric_limits<int>::min();
    args.HitY = std::numeric_limits<int>::min();
    // Replaces any recorder the caller set, in this call's own copy of args.
    args.Recorder = &builder;
    DrawMarkup(canvas, markup, bounds, args, map.measured_);
    builder.Finish();
    return map;
}

// Looks through boxes [start, end) backwards for the last box containing the
// point and the last one that a closer takes.
void AnchorHitMap::FindHits(std::size_t start, std::size_t end, int x, int y, const Box*& named,
                            const Box*& closed) const
{
    // The test comes before the decrement, so start may be 0. A closed box also sets named if
    // nothing has yet, so the search can stop there.
    for (std::size_t i = end; i-- > start && !closed;) {
        const Box& box = boxes_[i];
        if (!box.Area.Contains(x, y))
            continue;
        if (!named)
            named = &box;
        if (box.Closer != kNoCloser)
            closed = &box;
    }
}

// DrawMarkup names the last box hit in document order; its rectangle and
// index come from the last closer that found a hit pending, which is the
// closer after the last hit box that has one: an anchor left open after the
// hit box does not take them.
AnchorHit AnchorHitMap::At(int x, int y) const
{
    // In 64 bits, so that top + 1 does not overflow for the largest y.
    const std::int64_t top = y;
    const std::int64_t bottom = top + 1;
    const Box* named = nullptr;
    const Box* closed = nullptr;
    const auto [first, last] = index_.Chunks(top, bottom);
    // Chunks go last to first, as boxes do within them. If boxes 3 and 5 hold the point and only 3
    // has a closer, the name comes from 5, the index and rectangle from 3's closer.
    for (std::size_t chunk = last; chunk-- > first && !closed;)
        if (index_.ChunkMeets(chunk, top, bottom))
            FindHits(index_.ChunkBegin(chunk), index_.ChunkEnd(chunk), x, y, named, closed);
    AnchorHit hit;
    if (!named)
        return hit;
    hit.OnText = true;
    hit.Name = hrefs_[named->Href];
    if (closed) {
        hit.Index = closers_[closed->Closer].Index;
        hit.Rect = closers_[closed->Closer].Rect;
    }
    return hit;
}

// A map gone on with after an edit may know a name by more than one number:
// the first closer of any of them.
std::optional<TRect> AnchorHitMap::FirstRectOf(std::string_view name) const
{
    std::int32_t first = kNoCloser;
    for (std::size_t href = 0; href < hrefs_.size(); ++href)
        if (hrefs_[href] == name && firstClosers_[href] != kNoCloser &&
            (first == kNoCloser || firstClosers_[href] < first))
            first = firstClosers_[href];
    if (first == kNoCloser)
        return std::nullopt;
    return closers_[first].Rect;
}

// In the order they opened, those without a hot box included.
std::vector<AnchorEntry> AnchorHitMap::Anchors() const
{
    std::vector<AnchorEntry> entries;
    entries.reserve(anchors_.size());
    for (const Anchor& anchor : anchors_)
        entries.push_back({hrefs_[anchor.Href], anchor.Index, anchor.RightToLeft});
    return entries;
}

// An estimate by capacity, not size, since spare room is held too. Of measured_ it counts the
// plain text alone.
std::size_t AnchorHitMap::Bytes() const
{
    std::size_t bytes = boxes_.capacity() * sizeof(Box) + closers_.capacity() * sizeof(Closer) +
                        anchors_.capacity() * sizeof(Anchor) + firstClosers_.capacity() * sizeof(std::int32_t) +
                        index_.Bytes() + measured_.PlainText.capacity();
    for (const std::string& href : hrefs_)
        bytes += sizeof(href) + href.capacity();
    return bytes;
}

} // namespace lumetta
