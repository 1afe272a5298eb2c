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

} // namespace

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
