// Parameter lookup and replacement: a replacement answers as the lookup
// does, touches nothing but the value it rewrites, reads back exactly as
// written, and leaves every other parameter's value as it was.
#include "fuzz/FuzzBytes.h"
#include "markup/Params.h"
#include "markup/TextUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

using namespace lumetta;

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    abort();
}

// A value holding a quote, a ">" or an href may hold part of another
// anchor's tag; rewriting it then rewrites that anchor by the very
// definition of a value, which ends only at the next "<".
bool MayHoldTagText(std::string_view value)
{
    return value.find_first_of("\">") != std::string_view::npos || FindNoCase("href=", value) > 0;
}

// The texts between href=" and the next quote, in order, letter case ignored
// as lookups ignore it.
std::vector<std::string> HrefNames(std::string_view markup)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    while (const int p = FindNoCase("href=\"", markup.substr(at))) {
        const std::size_t start = at + static_cast<std::size_t>(p - 1) + 6;
        const std::size_t end = markup.find('"', start);
        if (end == std::string_view::npos)
            break;
        names.emplace_back(markup.substr(start, end - start));
        at = start;
    }
    return names;
}

struct NamedValue {
    std::string Name;
    std::string Value; // as written in the markup
};

// The value of each name found, one per name as lookups ignore letter case.
std::map<std::string, NamedValue> Values(std::string_view markup, const std::vector<std::string>& names)
{
    std::map<std::string, NamedValue> values;
    for (const std::string& name : names) {
        if (const std::optional<std::string> value = FindParamValue(markup, name))
            values.emplace(LowerCased(name), NamedValue{name, *value});
    }
    return values;
}

// after is before with the value oldValue, somewhere, replaced by newValue.
bool OnlyValueReplaced(std::string_view before, std::string_view after, std::string_view oldValue,
                       std::string_view newValue)
{
    if (before.size() - oldValue.size() != after.size() - newValue.size())
        return false;
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() && suffix < after.size() &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::size_t unchangedTail = before.size() - oldValue.size();
    const std::size_t from = unchangedTail > suffix ? unchangedTail - suffix : 0;
    for (std::size_t start = from; start <= prefix && start + oldValue.size() <= before.size(); ++start) {
        if (before.compare(start, oldValue.size(), oldValue) == 0 &&
            after.compare(start, newValue.size(), newValue) == 0)
            return true;
    }
    return false;
}

// The name written in the input, or one of the markup's own.
std::string PickName(const std::vector<std::string>& names, std::uint8_t choice, std::string&& own)
{
    if (choice & 0x80 && !names.empty())
        return names[(choice & 0x7F) % names.size()];
    return std::move(own);
}

// Every other parameter keeps the value the control reads. Those that share
// the rewritten text are left out: two names in one tag share one value,
// found by writing a mark into it, and a name that runs on past its tag's
// end may hold the value itself.
void CheckOthersKept(const std::string& markup, const std::string& rewritten, const std::string& name,
                     const std::string& oldValue)
{
    if (MayHoldTagText(oldValue))
        return;
    const std::vector<std::string> names = HrefNames(markup);
    std::string marked = markup;
    ReplaceParamValue(marked, name, "\x02");
    const std::map<std::string, NamedValue> shared = Values(marked, names);
    const std::map<std::string, NamedValue> after = Values(rewritten, names);
    for (const auto& [key, before] : Values(markup, names)) {
        const auto mark = shared.find(key);
        const bool sharesText = mark != shared.end() && mark->second.Value.find('\x02') != std::string::npos;
        const bool nameSpansTags = before.Name.find_first_of("<>") != std::string::npos;
        if (EqualNoCase(before.Name, name) || MayHoldTagText(before.Value) || sharesText || nameSpansTags)
            continue;
        const auto it = after.find(key);
        Require(it != after.end(), "another parameter is lost");
        Require(DecodeEntities(it->second.Value) == DecodeEntities(before.Value), "another parameter's value changed");
    }
}

void CheckReplacement(const std::string& markup, const std::string& name, const std::string& newValue)
{
    const std::optional<std::string> oldValue = FindParamValue(markup, name);
    std::string rewritten = markup;
    Require(ReplaceParamValue(rewritten, name, newValue) == oldValue.has_value(),
            "replacing answers otherwise than finding");
    if (!oldValue) {
        Require(rewritten == markup, "a parameter not found is written");
        return;
    }
    const std::optional<std::string> written = FindParamValue(rewritten, name);
    Require(written.has_value(), "the parameter is lost");
    if (rewritten != markup) {
        Require(DecodeEntities(*written) == newValue, "the value reads back otherwise than written");
        Require(OnlyValueReplaced(markup, rewritten, *oldValue, *written), "text beside the value changed");
    } else {
        // Unchanged: either the value is not followed by its closing tag, so
        // no value is ever written, or it already read as the new one.
        std::string probe = markup;
        ReplaceParamValue(probe, name, newValue + "\x01");
        Require(probe == markup || DecodeEntities(*oldValue) == newValue, "a writable value is not written");
    }
    CheckOthersKept(markup, rewritten, name, *oldValue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    fuzz::FuzzBytes in(data, size);
    const std::uint8_t nameChoice = in.Byte();
    std::string ownName = in.Take(nameChoice & 0x0F);
    const std::string newValue = in.Take(in.Byte() % 24);
    const std::string markup = in.Rest();
    const std::string name = PickName(HrefNames(markup), nameChoice, std::move(ownName));
    CheckReplacement(markup, name, newValue);
    return 0;
}
