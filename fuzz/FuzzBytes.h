#pragma once

#include "lumetta/Types.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace lumetta::fuzz {

// Reads a fuzz input from the front: settings one byte at a time, then text.
// Bytes past the end read as 0, so every input is a valid case.
class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }
    bool Bit(std::uint8_t flags, int bit) const { return (flags >> bit) & 1; }

    std::string Take(std::size_t count)
    {
        count = std::min(count, size_ - pos_);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return text;
    }
    std::string Rest() { return Take(size_ - pos_); }

    // Small values mostly, and now and then one at the edges of int, where
    // sums and products overflow.
    int Coordinate(int step)
    {
        static constexpr int kEdges[] = {INT_MAX, INT_MIN, -1, 1 << 29, 65535};
        const std::uint8_t b = Byte();
        if (b >= 256 - std::size(kEdges))
            return kEdges[b - (256 - std::size(kEdges))];
        return b * step;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// left + width without overflowing the harness itself.
inline int SaturatedSum(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

} // namespace lumetta::fuzz
