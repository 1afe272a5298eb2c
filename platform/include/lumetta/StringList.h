#pragma once

#include "lumetta/LumettaExport.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetta {

// Lines of text that tell their owner of every change. The full text form
// ends each line with a carriage return and a line feed.
class LUMETTA_EXPORT TStringList {
public:
    TStringList() = default;
    explicit TStringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // A copy would carry the owner's notification along, so lists are copied
    // only line by line, through Assign.
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    // Called after every change of the lines.
    std::function<void()> OnChange;

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& Lines() const { return lines_; }

    void Add(std::string line);
    void Clear();
    void Assign(const TStringList& source);
    void SetLines(std::vector<std::string> lines);

    std::string Text() const;
    // Splits at every carriage return, line feed, or both in that order. A
    // break at the very end starts no further line, so "a\r\n\r\n" is the
    // two lines "a" and "".
    void SetText(std::string_view text);
    // Replaces bytes [at, at + removed) of Text() with inserted, as setting
    // the text so changed would; in place, where they lie inside one line
    // and no line break comes or goes.
    void ReplaceText(std::size_t at, std::size_t removed, std::string_view inserted);

private:
    void Changed();

    std::vector<std::string> lines_;
};

} // namespace lumetta
