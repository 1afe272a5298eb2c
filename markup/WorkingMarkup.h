#pragma once

#include <algorithm>
#include <cassert>
#include <string>
#include <string_view>

namespace lumetta {

// Markup consumed from its front. Consuming only advances an offset, so that
// laying out a whole text costs time linear in its size.
class WorkingMarkup {
public:
    explicit WorkingMarkup(std::string text = {}) : buffer_(std::move(text)) {}

    std::string_view Rest() const { return std::string_view(buffer_).substr(front_); }
    // The buffer from its start as far as its text is final, at least bytes
    // past the front where the text goes on; complete when that is its end.
    // Unwrapping moves what stands near the erased byte: Edits() tells when.
    struct View {
        std::string_view Text;
        bool Complete;
    };
    View Ahead(std::size_t) const { return {buffer_, true}; }
    std::size_t Offset() const { return front_; }
    unsigned Edits() const { return edits_; }
    // Only back to an offset consumed since the last edit.
    void Rewind(std::size_t offset)
    {
        assert(offset <= front_);
        front_ = offset;
    }
    bool Empty() const { return front_ >= buffer_.size(); }
    bool StartsWith(char c) const { return !Empty() && buffer_[front_] == c; }
    // Callers consume only what Rest() showed them.
    void Consume(std::size_t count)
    {
        assert(count <= buffer_.size() - front_);
        front_ = std::min(buffer_.size(), front_ + count);
    }
    void Clear() { front_ = buffer_.size(); }

    // Turns the first "<#" of the rest into "#" and removes the first ">"
    // after it, wherever that stands.
    void UnwrapHashTags();

private:
    void EraseAt(std::size_t index);

    std::string buffer_;
    std::size_t front_ = 0;
    unsigned edits_ = 0;
    std::size_t hashSearchFrom_ = 0;               // no "<#" starts before this index
    std::size_t noCloserFrom_ = std::string::npos; // no ">" stands at or after this index
};

} // namespace lumetta
