#include "markup/Params.h"

#include "markup/TextUtils.h"

#include <optional>

namespace lumetta {

namespace {

struct FoundParam {
    std::size_t HrefPos = 0;    // 0-based offset of the href=" that matched
    std::size_t ValueStart = 0; // 0-based offset of the value
    std::size_t ValueLength = 0;
};

std::optional<FoundParam> LocateParam(std::string_view markup, std::string_view name)
{
    constexpr std::string_view kHref = "href=\"";
    std::size_t at = 0; // offset of the working copy in markup
    while (true) {
        const std::string_view w = markup.substr(at);
        const int p = FindNoCase(kHref, w);
        if (p == 0)
            return std::nullopt;
        const std::size_t href = at + static_cast<std::size_t>(p - 1);
        at = href + kHref.size();
        const std::size_t closeQuote = markup.find('"', at);
        if (closeQuote == std::string_view::npos)
            continue; // the scan goes on from the name's first character
        if (!EqualNoCase(markup.substr(at, closeQuote - at), name))
            continue;
        // Without a ">" and then a "<" after this name, no later match has them
        // either: stop here rather than rescan to the end for each match.
        const std::size_t tagEnd = markup.find('>', closeQuote + 1);
        if (tagEnd == std::string_view::npos)
            return std::nullopt;
        const std::size_t valueEnd = markup.find('<', tagEnd + 1);
        if (valueEnd == std::string_view::npos)
            return std::nullopt;
        return FoundParam{href, tagEnd + 1, valueEnd - tagEnd - 1};
    }
}

// The four characters that could end the value early, open a tag, or start a
// name that a later lookup would find inside this value.
std::string EncodeParamValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The next position of c at or after from, for starts that never go back:
// each stretch of the text is searched once, however often it is asked.
class ForwardFind {
public:
    ForwardFind(std::string_view text, char c) : text_(text), c_(c) {}
    std::size_t From(std::size_t from)
    {
        if (searched_ && (found_ == std::string_view::npos || found_ >= from))
            return found_;
        searched_ = true;
        found_ = text_.find(c_, from);
        return found_;
    }

private:
    std::string_view text_;
    char c_;
    bool searched_ = false;
    std::size_t found_ = std::string_view::npos;
};

} // namespace

// The names are met as LocateParam meets them, each first match deciding.
ParamValues::ParamValues(std::string_view markup)
{
    constexpr std::string_view kHref = "href=\"";
    const std::string folded = LowerCased(markup);
    ForwardFind tagEnds(markup, '>');
    ForwardFind valueEnds(markup, '<');
    for (std::size_t href = folded.find(kHref); href != std::string::npos;
         href = folded.find(kHref, href + kHref.size())) {
        const std::size_t at = href + kHref.size();
        const std::size_t closeQuote = markup.find('"', at);
        if (closeQuote == std::string_view::npos)
            continue;
        auto [entry, added] = byName_.try_emplace(LowerCased(markup.substr(at, closeQuote - at)));
        if (!added)
            continue;
        const std::size_t tagEnd = tagEnds.From(closeQuote + 1);
        const std::size_t valueEnd = tagEnd == std::string_view::npos ? tagEnd : valueEnds.From(tagEnd + 1);
        if (valueEnd != std::string_view::npos)
            entry->second = std::string(markup.substr(tagEnd + 1, valueEnd - tagEnd - 1));
    }
}

std::optional<std::string> ParamValues::Find(std::string_view name) const
{
    const auto found = byName_.find(LowerCased(name));
    return found == byName_.end() ? std::nullopt : found->second;
}

std::optional<std::string> FindParamValue(std::string_view markup, std::string_view name)
{
    const auto found = LocateParam(markup, name);
    if (!found)
        return std::nullopt;
    return std::string(markup.substr(found->ValueStart, found->ValueLength));
}

bool ReplaceParamValue(std::string& markup, std::string_view name, std::string_view newValue)
{
    const auto found = LocateParam(markup, name);
    if (!found)
        return false;
    const std::size_t valueEnd = found->ValueStart + found->ValueLength;
    const std::string_view closer = std::string_view(markup).substr(valueEnd, 3);
    if (closer == "</A" || closer == "</a")
        markup.replace(found->ValueStart, found->ValueLength, EncodeParamValue(newValue));
    return true;
}

} // namespace lumetta
