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
        if (chunks_.empty() || count_ - chunks_.back().First == kChunk)
            chunks_.push_back({static_cast<std::uint32_t>(count_), kNone, -kNone});
        Widen(chunks_.back(), top, bottom);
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

    // The chunks [first, last) that may meet [top, bottom); a chunk in
    // between whose own band misses it is skipped by ChunkMeets.
    std::pair<std::size_t, std::size_t> Chunks(std::int64_t top, std::int64_t bottom) const
    {
        const auto first = std::upper_bound(maxBottom_.begin(), maxBottom_.end(), top) - maxBottom_.begin();
        const auto last = std::lower_bound(minTop_.begin(), minTop_.end(), bottom) - minTop_.begin();
        if (first >= last)
            return {0, 0};
        return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
    }
    bool ChunkMeets(std::size_t chunk, std::int64_t top, std::int64_t bottom) const
    {
        return chunks_[chunk].Top < bottom && top < chunks_[chunk].Bottom;
    }
    // The items of a chunk, [begin, end).
    std::size_t ChunkBegin(std::size_t chunk) const { return chunks_[chunk].First; }
    std::size_t ChunkEnd(std::size_t chunk) const
    {
        return chunk + 1 < chunks_.size() ? chunks_[chunk + 1].First : count_;
    }

    // Items [from, to) were replaced by count others, and those after them
    // moved dy lower; bandOf(i) gives the band of item i as they stand now.
    // Only the chunks where the items changed are found again.
    template <typename BandOf>
    void Splice(std::size_t from, std::size_t to, std::size_t count, std::int64_t dy, BandOf bandOf)
    {
        const auto chunkOf = [this](std::size_t item) {
            const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), item,
                                                [](std::size_t i, const Chunk& c) { return i < c.First; });
            return static_cast<std::size_t>(after - chunks_.begin()) - 1;
        };
        const std::size_t first = count_ == 0 ? 0 : chunkOf(std::min(from, count_ - 1));
        const std::size_t last = to < count_ ? chunkOf(to) + 1 : chunks_.size();
        const std::size_t begin = first < chunks_.size() ? chunks_[first].First : count_;
        const std::size_t oldEnd = last < chunks_.size() ? chunks_[last].First : count_;
        const std::size_t newEnd = oldEnd - (to - from) + count;
        std::vector<Chunk> found;
        for (std::size_t i = begin; i < newEnd; ++i) {
            if (found.empty() || i - found.back().First == kChunk)
                found.push_back({static_cast<std::uint32_t>(i), kNone, -kNone});
            const auto [top, bottom] = bandOf(i);
            Widen(found.back(), top, bottom);
        }
        for (std::size_t c = last; c < chunks_.size(); ++c) {
            Chunk& chunk = chunks_[c];
            chunk.First = static_cast<std::uint32_t>(chunk.First - (to - from) + count);
            if (chunk.Top < chunk.Bottom) {
                chunk.Top += dy;
                chunk.Bottom += dy;
            }
        }
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                      chunks_.begin() + static_cast<std::ptrdiff_t>(last));
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(first), found.begin(), found.end());
        count_ = count_ - (to - from) + count;
        Finish();
    }

    std::size_t Bytes() const { return chunks_.capacity() * sizeof(Chunk) + 2 * maxBottom_.capacity() * 8; }

private:
    static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
    struct Chunk {
        std::uint32_t First; // its first item
        std::int64_t Top;
        std::int64_t Bottom;
    };
    static void Widen(Chunk& chunk, std::int64_t top, std::int64_t bottom)
    {
        if (top < bottom) {
            chunk.Top = std::min(chunk.Top, top);
            chunk.Bottom = std::max(chunk.Bottom, bottom);
        }
    }

    std::vector<Chunk> chunks_;
    std::vector<std::int64_t> maxBottom_;
    std::vector<std::int64_t> minTop_;
    std::size_t count_ = 0;
};

} // namespace lumetta
