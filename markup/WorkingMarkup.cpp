#include "markup/WorkingMarkup.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace lumetta {

void WorkingMarkup::UnwrapHashTags()
{
    std::size_t p = buffer_.find("<#", std::max(front_, hashSearchFrom_));
    if (p == std::string::npos) {
        hashSearchFrom_ = buffer_.size();
        return;
    }
    // Once a search for ">" has failed, none is searched for again behind it.
    const std::size_t q = p + 2 < noCloserFrom_ ? buffer_.find('>', p + 2) : std::string::npos;
    if (q == std::string::npos)
        noCloserFrom_ = std::min(noCloserFrom_, p + 2);
    if (q != std::string::npos) {
        EraseAt(q);
        ++p; // the erase moved everything before q one place on
    }
    EraseAt(p);
    // The byte before the "<" now stands at p and may start a new "<#".
    hashSearchFrom_ = p;
}

// Moves the consumed front, not the tail, so that offsets past the erased
// byte stay valid.
void WorkingMarkup::EraseAt(std::size_t index)
{
    assert(front_ <= index && index < buffer_.size()); // never in what is consumed
    std::memmove(&buffer_[front_ + 1], &buffer_[front_], index - front_);
    ++front_;
    ++edits_;
    if (hashSearchFrom_ < index)
        ++hashSearchFrom_;
    if (noCloserFrom_ <= index) // the byte before it moved onto it
        ++noCloserFrom_;
}

} // namespace lumetta
