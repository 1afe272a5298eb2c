#include "StringList.h"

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

std::string TStringList::Text() const
{
    std::string text;
    for (const std::string& line : lines_)
        text.append(line).append("\r\n");
    return text;
}

void TStringList::SetText(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    SetLines(std::move(lines));
}

void TStringList::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace lumetta
