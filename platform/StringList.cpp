#include "lumetta/StringList.h"

#include "markup/TextUtils.h"

namespace lumetta {

void TStringList::Add(std::string line)
{
    lines_.push_back(std::move(line));
    Changed();
}

void TStringList::Clear()
{
    lines_.clear();
    Changed();
}

void TStringList::Assign(const TStringList& source)
{
    if (&source != this)
        lines_ = source.lines_;
    Changed();
}

void TStringList::SetLines(std::vector<std::string> lines)
{
    lines_ = std::move(lines);
    Changed();
}

std::string TStringList::Text() const { return JoinLinesCrLf(lines_); }

void TStringList::SetText(std::string_view text) { SetLines(SplitLines(text)); }

void TStringList::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace lumetta
