/*
 * Holds lines of text and reports changes to their owner: the lines are updated first and Changed
 * runs last, so OnChange already sees the new lines.
 */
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

void TStringList::ReplaceText(std::size_t at, std::size_t removed, std::string_view inserted)
{
    constexpr std::string_view kBreaks = "\r\n";
    std::size_t lineStart = 0;
    for (std::string& line : lines_) {
        const std::size_t lineEnd = lineStart + line.size();
        if (at > lineEnd) {
            // The two bytes are the carriage return and line feed that Text puts after a line:
            // with "ab" and "cd", the second line starts at 4.
            lineStart = lineEnd + 2;
            continue;
        }
        // A line given to Add or SetLines may itself hold a break, which SetText would split, so
        // such a line is left to the full rebuild below.
        if (at + removed <= lineEnd && inserted.find_first_of(kBreaks) == std::string_view::npos &&
            line.find_first_of(kBreaks) == std::string::npos) {
            line.replace(at - lineStart, removed, inserted);
            Changed();
            return;
        }
        break;
    }
    std::string text = Text();
    text.replace(std::min(at, text.size()), removed, inserted);
    SetText(text);
}

void TStringList::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace lumetta
