#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumetta {

// A parameter is an anchor <A href="name">value</A>: its name is the href
// text, its value the text up to the next "<". Names ignore letter case. The
// value is as written, entities included; none when no such parameter is found.
std::optional<std::string> FindParamValue(std::string_view markup, std::string_view name);

// Every parameter's value as FindParamValue finds it, found in one pass over
// the markup, so that reading all of them costs time linear in its size.
class ParamValues {
public:
    explicit ParamValues(std::string_view markup);
    // FindParamValue(markup, name).
    std::optional<std::string> Find(std::string_view name) const;

private:
    // By name with its letter case folded; none where the first anchor of
    // that name has no value, which hides any later one.
    std::unordered_map<std::string, std::optional<std::string>> byName_;
};

// Rewrites the value of the named parameter in markup. True when the
// parameter was found, whether or not the text changed: only a value written
// directly before its closing tag ("</A" or "</a") is rewritten. newValue's
// "&", "<", ">" and '"' are written as entities, so a value can never end
// early, add tags or pose as another parameter; DecodeEntities reads it back
// exactly as written.
bool ReplaceParamValue(std::string& markup, std::string_view name, std::string_view newValue);

} // namespace lumetta
