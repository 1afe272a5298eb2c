/*
 * Turns the command-line arguments into a checked ViewOptions, or throws UsageError with a
 * one-line reason. Arguments enter Qt's parser as Latin-1 text and leave it as the same bytes;
 * small readers then convert each value to a number, a name or a pair. ParseOptions starts from
 * the struct's defaults, overwrites what was given, and checks ranges last, so a returned struct
 * has a width, scale, font size and any height of at least 1.
 */
#include "tools/ViewOptions.h"

#include <QCommandLineParser>
#include <QStringList>

#include <charconv>

namespace lumetta::view {

// Names the same options as Options() below, so the two change together. It ends in a newline, and
// Run prints it without adding one.
const char* const kUsage = "usage: lumetta-view [--help] [--version]\n"
                           "                    [--metrics fixed|qt] [--font FAMILY,SIZE] [--width N] [--height N]\n"
                           "                    [--direction auto|ltr|rtl] [--hover-index N]\n"
                           "                    [--png FILE] [--scale N] [--dump] [--hit X,Y]\n"
                           "                    [--get NAME] [--set NAME=VALUE] [FILE|-]\n";

namespace {

// Latin-1 maps every byte to one character and back: paths and parameter
// values reach the engine byte for byte, whatever their encoding.
QString FromBytes(const std::string& bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }
std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }

// --help and --version are ours rather than Qt's: the usage above stays the
// help text, and -h, -v and --help-all stay unknown.
QList<QCommandLineOption> Options()
{
    // An entry with a third string takes a value, and one without is a plain flag. The
    // descriptions are empty because Qt's generated help is not shown.
    return {{"help", ""},
            {"version", ""},
            {"metrics", "", "fixed|qt"},
            {"font", "", "FAMILY,SIZE"},
            {"width", "", "N"},
            {"height", "", "N"},
            {"direction", "", "auto|ltr|rtl"},
            {"hover-index", "", "N"},
            {"png", "", "FILE"},
            {"scale", "", "N"},
            {"dump", ""},
            {"hit", "", "X,Y"},
            {"get", "", "NAME"},
            {"set", "", "NAME=VALUE"}};
}

// An option given twice keeps its last value.
std::optional<std::string> ValueOf(const QCommandLineParser& parser, const char* name)
{
    // Keeps an option that is absent apart from one given an empty value: --get= yields an empty
    // string, not nullopt.
    if (!parser.isSet(name))
        return std::nullopt;
    return ToBytes(parser.value(name));
}

int ToInt(const std::string& text, const std::string& option)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end must be checked too:
    // "12px" reads 12 but stops at 'p' and is refused. Empty text, a leading space or '+', and a
    // number too large for an int are refused as well; "-5" is accepted, and ranges are left to
    // the caller.
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(option + ": not a whole number: '" + text + "'");
    return value;
}

std::pair<std::string, std::string> SplitAt(const std::string& text, char separator, const std::string& option)
{
    // Splits at the last separator, so a font family may itself contain commas: "A,B,12" gives
    // "A,B" and "12". For --hit, "1,2,3" gives "1,2" and "3", and ToInt then refuses the first
    // half.
    const auto at = text.rfind(separator);
    if (at == std::string::npos)
        throw UsageError(option + ": expected a '" + std::string(1, separator) + "' in '" + text + "'");
    return {text.substr(0, at), text.substr(at + 1)};
}

Metrics MetricsNamed(const std::string& name)
{
    // Names match exactly, so "Qt" with a capital is refused.
    if (name == "fixed")
        return Metrics::Fixed;
    if (name == "qt")
        return Metrics::Qt;
    throw UsageError("--metrics: expected fixed or qt, not '" + name + "'");
}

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

void ReadFont(const std::string& value, ViewOptions& o)
{
    const auto [family, size] = SplitAt(value, ',', "--font");
    o.fontFamily = family;
    o.fontSize = ToInt(size, "--font");
    // The size is already stored in o, but the exception leaves ParseOptions and o is dropped with
    // it.
    if (o.fontSize < 1)
        throw UsageError("--font: the size must be at least 1");
}

std::pair<std::string, std::string> NameAndValue(const std::string& text)
{
    // Splits at the first '=', unlike SplitAt, so the value may contain more of them: "a=b=c" sets
    // a to "b=c".
    const auto at = text.find('=');
    if (at == std::string::npos)
        throw UsageError("--set: expected NAME=VALUE, not '" + text + "'");
    return {text.substr(0, at), text.substr(at + 1)};
}

} // namespace

ViewOptions ParseOptions(const std::vector<std::string>& args)
{
    QStringList arguments{"lumetta-view"}; // the parser skips the program's name
    for (const std::string& arg : args)
        arguments << FromBytes(arg);
    QCommandLineParser parser;
    parser.addOptions(Options());
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print and exit by itself. It also needs no application object, which Run creates only
    // later.
    if (!parser.parse(arguments))
        throw UsageError(ToBytes(parser.errorText()));

    ViewOptions o;
    // Only recorded here: a bad value elsewhere on the line still throws before Run can act on
    // --help or --version.
    o.help = parser.isSet("help");
    o.version = parser.isSet("version");
    o.dump = parser.isSet("dump");
    if (const auto metrics = ValueOf(parser, "metrics"))
        o.metrics = MetricsNamed(*metrics);
    if (const auto font = ValueOf(parser, "font"))
        ReadFont(*font, o);
    if (const auto width = ValueOf(parser, "width"))
        o.width = ToInt(*width, "--width");
    if (const auto height = ValueOf(parser, "height"))
        o.height = ToInt(*height, "--height");
    if (const auto direction = ValueOf(parser, "direction"))
        o.direction = DirectionNamed(*direction);
    if (const auto hoverIndex = ValueOf(parser, "hover-index"))
        o.hoverIndex = ToInt(*hoverIndex, "--hover-index");
    if (const auto png = ValueOf(parser, "png"))
        o.pngPath = *png;
    if (const auto scale = ValueOf(parser, "scale"))
        o.scale = ToInt(*scale, "--scale");
    if (const auto hit = ValueOf(parser, "hit")) {
        const auto [x, y] = SplitAt(*hit, ',', "--hit");
        o.hit = {ToInt(x, "--hit"), ToInt(y, "--hit")};
    }
    o.getName = ValueOf(parser, "get");
    if (const auto set = ValueOf(parser, "set"))
        o.setNameValue = NameAndValue(*set);

    // Qt counts a lone "-" as a positional argument, so it arrives here like a file name. With no
    // input at all, the default "-" stays.
    const QStringList inputs = parser.positionalArguments();
    if (inputs.size() > 1)
        throw UsageError("more than one input: " + ToBytes(inputs[1]));
    if (!inputs.isEmpty())
        o.input = ToBytes(inputs[0]);
    // The defaults pass these checks. The height is checked only when given, as its absence means
    // no limit.
    if (o.width < 1)
        throw UsageError("--width must be at least 1");
    if (o.height && *o.height < 1)
        throw UsageError("--height must be at least 1");
    if (o.scale < 1)
        throw UsageError("--scale must be at least 1");
    return o;
}

} // namespace lumetta::view
