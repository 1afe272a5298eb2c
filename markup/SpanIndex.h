#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace lumetta {

// Finds, among items kept in document order, the chunks of them that may
// meet a band of y. Items mostly go down the page, but not strictly (a tall
// picture, a raised run), so each chunk keeps the band its items cover, and
// two running bounds make the search a binary one: the lowest bottom of the
// chunks up to each one, and the highest top of the chunks from each one on.
// Bands are half-open, [top, bottom).
class SpanIndex {
public:
    static constexpr std::size_t kChunk = 32;

    // Called once per item, in order; an empty band (top >= bottom) meets nothing.
    void Add(std::int64_t top, std::int64_t bottom)
    {
        if (count_ % kChunk == 0)
            chunks_.push_back({kNone, -kNone});
        Band& band = chunks_.back();
        if (top < bottom) {
            band.Top = std::min(band.Top, top);
            band.Bottom = std::max(band.Bottom, bottom);
        }
        ++count_;
    }

    // Called once after the last Add.
    void Finish()
    {
        maxBottom_.resize(chunks_.size());
        minTop_.resize(chunks_.size());
        std::int64_t bottom = -kNone;
        for (std::size_t i = 0; i < chunks_.size(); ++i)
            maxBottom_[i] = bottom = std::max(bottom, chunks_[i].Bottom);
        std::int64_t top = kNone;
        for (std::size_t i = chunks_.size(); i-- > 0;)
            minTop_[i] = top = std::min(top, chunks_[i].Top);
    }

    // The items [first, last) of the chunks that may meet [top, bottom); a
    // chunk in between whose own band misses it is skipped by ChunkMeets.
    std::pair<std::size_t, std::size_t> Candidates(std::int64_t top, std::int64_t bottom) const
    {
        const auto first = std::upper_bound(maxBottom_.begin(), maxBottom_.end(), top) - maxBottom_.begin();
        const auto last = std::lower_bound(minTop_.begin(), minTop_.end(), bottom) - minTop_.begin();
        if (first >= last)
            return {0, 0};
        return {static_cast<std::size_t>(first) * kChunk, std::min(count_, static_cast<std::size_t>(last) * kChunk)};
    }

    bool ChunkMeets(std::size_t item, std::int64_t top, std::int64_t bottom) const
    {
        const Band& band = chunks_[item / kChunk];
        return band.Top < bottom && top < band.Bottom;
    }

    std::size_t Bytes() const { return chunks_.capacity() * sizeof(Band) + 2 * maxBottom_.capacity() * 8; }

private:
    static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
    struct Band {
        std::int64_t Top;
        std::int64_t Bottom;
    };
    std::vector<Band> chunks_;
    std::vector<std::int64_t> maxBottom_;
    std::vector<std::int64_t> minTop_;
    std::size_t count_ = 0;
};

} // namespace lumetta
