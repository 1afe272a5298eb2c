#pragma once

#include <cassert>
#include <string>
#include <string_view>

namespace lumetta {

// The text holds a "<#" somewhere.
bool HasHashTag(std::string_view text);

// Markup consumed from its front, with its "<#" unwrapped one at a time as
// the scan goes. The unwrapped text is written forward into the same buffer
// only as far as the scan looks, so that laying out a whole text costs time
// linear in its size, however far each unwrapped "<#" is from its ">".
class WorkingMarkup {
public:
    explicit WorkingMarkup(std::string text = {}) : buffer_(std::move(text)) {}
    // Consumed as far as front already, where no "<#" stands before it.
    WorkingMarkup(std::string text, std::size_t front)
        : buffer_(std::move(text)), front_(front), written_(front), read_(front), hashSearchFrom_(front),
          closerFrom_(front), tagEndFrom_(front), runEndFrom_(front)
    {
        assert(front <= buffer_.size());
    }

    // The rest as far as a tag or a run reaches: up to and including its
    // first ">", and up to its first "<" or " "; all of it where there is
    // none, or where nothing is left to remove from it.
    std::string_view Rest() const;
    bool Empty() const
    {
        if (pendingClosers_ == 0 && written_ == read_) // all of it reads as it stands
            return front_ >= buffer_.size();
        return !Reaches(front_ + 1);
    }
    // The buffer from its start as far as its text is final, at least bytes
    // past the front where the text goes on; complete when that is its end.
    // Unwrapping moves what stands near the erased byte: Edits() tells when.
    struct View {
        std::string_view Text;
        bool Complete;
    };
    View Ahead(std::size_t bytes) const;
    std::size_t Offset() const { return front_; }
    unsigned Edits() const { return edits_; }
    // Only back to an offset consumed since the last edit.
    void Rewind(std::size_t offset);
    bool StartsWith(char c) const { return !Empty() && buffer_[front_] == c; }
    // Callers consume only what Rest() showed them.
    void Consume(std::size_t count)
    {
        assert(count <= written_ - front_);
        front_ += count;
    }
    void Clear();

    // Turns the first "<#" of the rest into "#" and removes the first ">"
    // after it, wherever that stands.
    void UnwrapHashTags();

private:
    // Writes the text forward until the unwrapped rest reaches end; false
    // when the text ends first.
    bool Reaches(std::size_t end) const;
    // The first position at or after from where one of chars stands, writing
    // forward up to it; written_ when there is none.
    std::size_t FindForward(std::size_t from, std::string_view chars) const;
    // Moves whichever side of the byte is shorter; says which.
    enum class Moved { Front, Tail };
    Moved EraseAt(std::size_t index);

    // [front_, written_) is the unwrapped rest as far as it is written;
    // [read_, size) the text not yet written, whose first pendingClosers_
    // ">" are still to be removed.
    mutable std::string buffer_;
    std::size_t front_ = 0;
    unsigned edits_ = 0;
    mutable std::size_t written_ = 0;
    mutable std::size_t read_ = 0;
    mutable std::size_t pendingClosers_ = 0;
    std::size_t hashSearchFrom_ = 0;     // no "<#" starts before this index
    std::size_t closerFrom_ = 0;         // no ">" from the last closer search's start up to this index
    mutable std::size_t tagEndFrom_ = 0; // no ">" between the front and this index
    mutable std::size_t runEndFrom_ = 0; // no "<" or " " between the front and this index
};

} // namespace lumetta
