#pragma once

#include "markup/TextAnalysis.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lumetta::view {

// A bad command line or an unreadable input: reported in one line, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Metrics { Fixed, Qt };

struct ViewOptions {
    Metrics metrics = Metrics::Qt;
    std::string fontFamily; // empty: the platform's sans-serif
    int fontSize = 9;
    int width = 400;
    std::optional<int> height;                     // none: unlimited
    TextDirection direction = TextDirection::Auto; // of every paragraph
    std::optional<int> hoverIndex;
    std::string pngPath;
    int scale = 1; // device pixels per pixel of the PNG
    bool dump = false;
    std::optional<std::pair<int, int>> hit;
    std::optional<std::string> getName;
    std::optional<std::pair<std::string, std::string>> setNameValue;
    std::string input = "-";
    bool help = false;
    bool version = false;
};

ViewOptions ParseOptions(const std::vector<std::string>& args);
extern const char* const kUsage;

} // namespace lumetta::view
