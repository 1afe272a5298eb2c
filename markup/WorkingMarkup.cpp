#include "markup/WorkingMarkup.h"

#include <algorithm>
#include <cstring>

namespace lumetta {

namespace {

// The first "<#" from `from`: a markup has far fewer "#" than "<".
std::size_t FindHashTag(std::string_view text, std::size_t from)
{
    for (std::size_t at = from + 1; at < text.size();) {
        const void* hash = std::memchr(text.data() + at, '#', text.size() - at);
        if (!hash)
            break;
        at = static_cast<std::size_t>(static_cast<const char*>(hash) - text.data());
        if (text[at - 1] == '<')
            return at - 1;
        ++at;
    }
    return std::string_view::npos;
}

} // namespace

bool HasHashTag(std::string_view text) { return FindHashTag(text, 0) != std::string_view::npos; }

bool WorkingMarkup::Reaches(std::size_t end) const
{
    // Nothing to remove ahead: what is not yet written reads as it stands.
    if (pendingClosers_ == 0 && written_ == read_) {
        written_ = read_ = std::min(std::max(written_, end), buffer_.size());
        return written_ >= end;
    }
    while (written_ < end && read_ < buffer_.size()) {
        const char c = buffer_[read_++];
        if (c == '>' && pendingClosers_ > 0)
            --pendingClosers_;
        else
            buffer_[written_++] = c;
    }
    return written_ >= end;
}

std::size_t WorkingMarkup::FindForward(std::size_t from, std::string_view chars) const
{
    for (;;) {
        const std::size_t at = std::string_view(buffer_).substr(0, written_).find_first_of(chars, from);
        if (at != std::string_view::npos)
            return at;
        from = std::max(from, written_);
        if (read_ >= buffer_.size())
            return written_;
        // Straight text is searched in one go; text with closers to remove, a byte at a time.
        if (pendingClosers_ == 0 && written_ == read_) {
            const std::size_t ahead = buffer_.find_first_of(chars, written_);
            Reaches(ahead == std::string::npos ? buffer_.size() : ahead + 1);
        } else {
            Reaches(written_ + 1);
        }
    }
}

std::string_view WorkingMarkup::Rest() const
{
    // Nothing to remove ahead: all of the rest reads as it stands.
    if (pendingClosers_ == 0 && written_ == read_) {
        written_ = read_ = buffer_.size();
        return std::string_view(buffer_).substr(front_);
    }
    tagEndFrom_ = FindForward(std::max(tagEndFrom_, front_), ">");
    runEndFrom_ = FindForward(std::max(runEndFrom_, front_), "< ");
    const std::size_t end = std::min(std::max(tagEndFrom_, runEndFrom_) + 1, written_);
    return std::string_view(buffer_).substr(front_, end - front_);
}

// Text that nothing is to be removed from is final as it stands, however far
// it goes; otherwise only what is written is.
WorkingMarkup::View WorkingMarkup::Ahead(std::size_t bytes) const
{
    if (pendingClosers_ == 0 && written_ == read_)
        return {buffer_, true};
    Reaches(front_ + bytes);
    return {std::string_view(buffer_).substr(0, written_), read_ >= buffer_.size() && pendingClosers_ == 0};
}

// The searches start again from there: what lies between may hold anything.
void WorkingMarkup::Rewind(std::size_t offset)
{
    assert(offset <= front_);
    front_ = offset;
    tagEndFrom_ = runEndFrom_ = offset;
}

void WorkingMarkup::Clear()
{
    front_ = written_ = read_ = buffer_.size();
    pendingClosers_ = 0;
}

void WorkingMarkup::UnwrapHashTags()
{
    // Searched to the end already: no "<#" is left.
    if (hashSearchFrom_ >= written_ && read_ >= buffer_.size())
        return;
    std::size_t p = std::string::npos;
    std::size_t from = std::max(front_, hashSearchFrom_);
    // Nothing to remove ahead: the text is searched as it stands, in one go.
    if (pendingClosers_ == 0 && written_ == read_) {
        p = FindHashTag(buffer_, from);
        if (p == std::string::npos) {
            written_ = read_ = hashSearchFrom_ = buffer_.size();
            return;
        }
        Reaches(p + 2);
    }
    while (p == std::string::npos) {
        const std::size_t lt = FindForward(from, "<");
        if (lt == written_) {
            hashSearchFrom_ = written_;
            return;
        }
        if (Reaches(lt + 2) && buffer_[lt + 1] == '#')
            p = lt;
        from = lt + 1;
    }
    // The ">" is the first after the "#" that is not removed already: one
    // written, else the next one still to be written, removed as it is.
    const std::size_t q = std::string_view(buffer_).substr(0, written_).find('>', std::max(p + 2, closerFrom_));
    if (q == std::string_view::npos) {
        closerFrom_ = written_;
        ++pendingClosers_;
    } else if (EraseAt(q) == Moved::Front) {
        closerFrom_ = q + 1;
        ++p;
    } else {
        closerFrom_ = q;
    }
    // The byte before the "<" may start a new "<#" with the "#".
    hashSearchFrom_ = EraseAt(p) == Moved::Front || p == 0 ? p : p - 1;
}

// A bound that says no such byte stands before it keeps saying so.
WorkingMarkup::Moved WorkingMarkup::EraseAt(std::size_t index)
{
    assert(front_ <= index && index < written_); // never in what is consumed
    ++edits_;
    if (index - front_ <= written_ - index - 1) {
        std::memmove(&buffer_[front_ + 1], &buffer_[front_], index - front_);
        ++front_;
        if (hashSearchFrom_ < index)
            ++hashSearchFrom_;
        for (std::size_t* bound : {&closerFrom_, &tagEndFrom_, &runEndFrom_})
            if (*bound <= index) // the byte before it moved onto it
                ++*bound;
        return Moved::Front;
    }
    std::memmove(&buffer_[index], &buffer_[index + 1], written_ - index - 1);
    --written_;
    for (std::size_t* bound : {&hashSearchFrom_, &closerFrom_, &tagEndFrom_, &runEndFrom_})
        if (*bound > index)
            --*bound;
    return Moved::Tail;
}

} // namespace lumetta
