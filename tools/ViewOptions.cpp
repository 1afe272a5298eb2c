#include "tools/ViewOptions.h"

#include <charconv>

namespace lumetta::view {

const char* const kUsage = "usage: lumetta-view [--help] [--version]\n"
                           "                    [--metrics fixed|qt] [--font FAMILY,SIZE] [--width N] [--height N]\n"
                           "                    [--direction auto|ltr|rtl] [--hover-index N]\n"
                           "                    [--png FILE] [--dump] [--hit X,Y]\n"
                           "                    [--get NAME] [--set NAME=VALUE] [FILE|-]\n";

namespace {

int ToInt(const std::string& text, const std::string& option)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(option + ": not a whole number: '" + text + "'");
    return value;
}

std::pair<std::string, std::string> SplitAt(const std::string& text, char separator, const std::string& option)
{
    const auto at = text.rfind(separator);
    if (at == std::string::npos)
        throw UsageError(option + ": expected a '" + std::string(1, separator) + "' in '" + text + "'");
    return {text.substr(0, at), text.substr(at + 1)};
}

class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
    bool Done() const { return next_ >= args_.size(); }
    const std::string& Next() { return args_[next_++]; }
    const std::string& ValueOf(const std::string& option)
    {
        if (Done())
            throw UsageError(option + " needs a value");
        return Next();
    }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
};

TextDirection DirectionNamed(const std::string& name)
{
    if (name == "auto")
        return TextDirection::Auto;
    if (name == "ltr")
        return TextDirection::LeftToRight;
    if (name == "rtl")
        return TextDirection::RightToLeft;
    throw UsageError("--direction: expected auto, ltr or rtl, not '" + name + "'");
}

} // namespace

ViewOptions ParseOptions(const std::vector<std::string>& args)
{
    ViewOptions o;
    bool inputGiven = false;
    ArgReader reader(args);
    while (!reader.Done()) {
        const std::string arg = reader.Next();
        if (arg == "--help") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--metrics") {
            const std::string& value = reader.ValueOf(arg);
            if (value != "fixed" && value != "qt")
                throw UsageError("--metrics: expected fixed or qt, not '" + value + "'");
            o.metrics = value == "fixed" ? Metrics::Fixed : Metrics::Qt;
        } else if (arg == "--font") {
            const auto [family, size] = SplitAt(reader.ValueOf(arg), ',', arg);
            o.fontFamily = family;
            o.fontSize = ToInt(size, arg);
            if (o.fontSize < 1)
                throw UsageError("--font: the size must be at least 1");
        } else if (arg == "--width") {
            o.width = ToInt(reader.ValueOf(arg), arg);
        } else if (arg == "--height") {
            o.height = ToInt(reader.ValueOf(arg), arg);
        } else if (arg == "--direction") {
            o.direction = DirectionNamed(reader.ValueOf(arg));
        } else if (arg == "--hover-index") {
            o.hoverIndex = ToInt(reader.ValueOf(arg), arg);
        } else if (arg == "--png") {
            o.pngPath = reader.ValueOf(arg);
        } else if (arg == "--dump") {
            o.dump = true;
        } else if (arg == "--hit") {
            const auto [x, y] = SplitAt(reader.ValueOf(arg), ',', arg);
            o.hit = {ToInt(x, arg), ToInt(y, arg)};
        } else if (arg == "--get") {
            o.getName = reader.ValueOf(arg);
        } else if (arg == "--set") {
            const std::string& value = reader.ValueOf(arg);
            const auto at = value.find('=');
            if (at == std::string::npos)
                throw UsageError("--set: expected NAME=VALUE, not '" + value + "'");
            o.setNameValue = {value.substr(0, at), value.substr(at + 1)};
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        } else if (inputGiven) {
            throw UsageError("more than one input: " + arg);
        } else {
            o.input = arg;
            inputGiven = true;
        }
    }
    if (o.width < 1)
        throw UsageError("--width must be at least 1");
    if (o.height && *o.height < 1)
        throw UsageError("--height must be at least 1");
    return o;
}

} // namespace lumetta::view
