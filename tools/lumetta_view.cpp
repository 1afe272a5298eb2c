// lumetta-view: renders markup to PNG, dumps its layout and drawing
// operations, hit-tests a point, and reads or rewrites a parameter by name.
#include "lumetta/LumettaVersion.h"
#include "lumetta/QtImageSource.h"
#include "markup/DrawMarkup.h"
#include "markup/FixedCanvas.h"
#include "markup/Params.h"
#include "markup/TextUtils.h"
#include "platform/QtCanvas.h"
#include "tools/Json.h"
#include "tools/ViewOptions.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

using namespace lumetta;
using namespace lumetta::view;

namespace {

// The bottom edge used when no height is given. At 536870912 it is a quarter of the int range,
// which leaves room to add offsets to it without overflow.
constexpr int kUnlimitedHeight = 1 << 29;
// libpng, which writes Qt's PNG files, takes at most a million pixels a side.
constexpr int kMaxPngSide = 1000000;

std::string ReadInput(const std::string& path)
{
    if (path == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw UsageError("cannot read " + path);
    std::ostringstream text;
    // An empty file inserts no characters, which marks text as failed but not file, so it reads as
    // an empty string and not as an error.
    text << file.rdbuf();
    if (file.bad())
        throw UsageError("cannot read " + path);
    return text.str();
}

// The result becomes the exit status: 1 for a missing parameter, apart from the 2 that main gives
// for errors. A parameter that exists but is empty prints an empty line and returns 0.
int PrintValue(const std::vector<std::string>& lines, const std::string& name)
{
    const std::optional<std::string> value = FindParamValue(JoinLinesCrLf(lines), name);
    if (!value) {
        std::cerr << "lumetta-view: no parameter " << name << '\n';
        return 1;
    }
    std::cout << DecodeEntities(*value) << '\n'; // as the control hands it to its owner
    return 0;
}

int PrintReplaced(const std::vector<std::string>& lines, const std::string& name, const std::string& value)
{
    std::string text = JoinLinesCrLf(lines);
    // Edits text in place. When the name is not found nothing has gone to standard output yet,
    // only the message to standard error.
    if (!ReplaceParamValue(text, name, value)) {
        std::cerr << "lumetta-view: no parameter " << name << '\n';
        return 1;
    }
    // Split again because the edited text has CR LF between lines, while the output ends each line
    // with a single LF.
    for (const std::string& line : SplitLines(text))
        std::cout << line << '\n';
    return 0;
}

// Records what is drawn while measuring with real fonts.
class QtRecordingCanvas : public RecordingCanvas {
public:
    TSize TextExtent(std::string_view text) override { return Synced().TextExtent(text); }
    TSize MeasureRun(std::string_view text) override { return Synced().MeasureRun(text); }

private:
    // The layout changes the font on this canvas, not on the measurer, so the font is copied
    // before each measurement; without that, widths would come from an earlier font. The measurer
    // has no painter and is used only to measure.
    QtCanvas& Synced()
    {
        measurer_.font = font;
        return measurer_;
    }
    QtCanvas measurer_{nullptr};
};

// Holds the options and pictures by reference, and args.Pictures points at the same pictures, so
// both must outlive the setup. Run declares them before it.
struct ViewSetup {
    const ViewOptions& options;
    const ImageSource& pictures;
    TRect bounds;
    MarkupArgs args;
    Font font;
};

ViewSetup MakeSetup(const ViewOptions& o, const ImageSource& pictures)
{
    ViewSetup setup{o, pictures, {0, 0, o.width, o.height.value_or(kUnlimitedHeight)}, {}, {}};
    setup.args.Pictures = &pictures;
    // Asking for the system font needs a running QApplication, so this is called only after Run
    // has created one.
    setup.font.Face = o.fontFamily.empty()
                          ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString()
                          : o.fontFamily;
    setup.font.SetSize(o.fontSize);
    setup.args.Direction = o.direction;
    if (o.hoverIndex) {
        setup.args.Hover = true;
        setup.args.HoverIndex = *o.hoverIndex;
    }
    return setup;
}

// Each output gets its own recorder, so the operations of --hit, --dump and --png in one run never
// mix.
std::unique_ptr<RecordingCanvas> MakeRecorder(const ViewSetup& setup)
{
    std::unique_ptr<RecordingCanvas> canvas;
    if (setup.options.metrics == Metrics::Fixed)
        canvas = std::make_unique<FixedCanvas>();
    else
        canvas = std::make_unique<QtRecordingCanvas>();
    // WritePng gives its painting canvas the same starting font and brush, so both passes begin
    // alike.
    canvas->font = setup.font;
    canvas->brushColor = clWhite;
    return canvas;
}

void Print(const QJsonObject& json, QJsonDocument::JsonFormat format)
{
    QByteArray text = QJsonDocument(json).toJson(format);
    // Qt ends indented JSON with a newline but not compact JSON; this gives both exactly one.
    if (!text.endsWith('\n'))
        text += '\n';
    std::cout.write(text.constData(), text.size());
}

void PrintHit(const std::string& markup, const ViewSetup& setup, std::pair<int, int> point)
{
    auto canvas = MakeRecorder(setup);
    // A copy, since the setup is shared with --dump and --png, which must not run in hit-test
    // mode.
    MarkupArgs args = setup.args;
    args.Mode = MarkupMode::HitTest;
    args.HitX = point.first;
    args.HitY = point.second;
    MarkupResult out;
    const bool result = DrawMarkup(*canvas, markup, setup.bounds, args, out);
    Print(HitJson(result, out), QJsonDocument::Compact); // one answer, one line
}

void PrintDump(const std::string& markup, const ViewSetup& setup)
{
    auto canvas = MakeRecorder(setup);
    MarkupResult out;
    DrawMarkup(*canvas, markup, setup.bounds, setup.args, out);
    Print(DumpJson(out, canvas->Ops), QJsonDocument::Indented); // a value a line: two dumps diff by value
}

// Draws recorded operations with real painting: how fixed metrics look.
void Replay(const std::vector<DrawOp>& ops, QtCanvas& canvas)
{
    for (const DrawOp& op : ops) {
        // Each operation carries its whole drawing state, so nothing depends on what the one
        // before it left behind. Only the clips carry over, pushed and popped in the recorded
        // order.
        canvas.font = op.TextFont;
        canvas.brushColor = op.Brush;
        canvas.penColor = op.Pen;
        canvas.penWidth = op.PenWidth;
        canvas.bidiLevel = op.Level;
        const TRect& r = op.Rect;
        switch (op.Kind) {
        case OpKind::Text: canvas.DrawRun(op.Text, r); break;
        case OpKind::Char: canvas.DrawChar(op.Text, r); break;
        case OpKind::Rectangle: canvas.Rectangle(r); break;
        // For a line the rectangle holds two end points, not a box.
        case OpKind::Line: canvas.Line(r.Left, r.Top, r.Right, r.Bottom); break;
        case OpKind::FocusRect: canvas.FocusRect(r); break;
        case OpKind::PushClip: canvas.PushClip(r); break;
        case OpKind::PopClip: canvas.PopClip(); break;
        case OpKind::Bitmap:
        case OpKind::StretchBitmap:
        case OpKind::TileBitmap: // the fixed canvas keeps no pixels: show where the picture goes
            // These colours last for this operation only, as the next pass sets brush and pen
            // again.
            canvas.brushColor = clNone;
            canvas.penColor = clSilver;
            canvas.Rectangle(r);
            break;
        }
    }
}

// Refused before its pixels are allocated, which could take gigabytes. The
// sides are counted in device pixels, which a scale multiplies past an int.
void RefuseUnwritable(QSize size, int scale, const std::string& path)
{
    // Widened before multiplying: 100000 at scale 30000 is 3000000000, more than an int holds.
    const long long width = static_cast<long long>(size.width()) * scale;
    const long long height = static_cast<long long>(size.height()) * scale;
    // The limit itself passes: a width of 400 at scale 2500 gives exactly 1000000, while 2501
    // gives 1000400 and is refused.
    if (width <= kMaxPngSide && height <= kMaxPngSide)
        return;
    throw UsageError("cannot write " + path + ": " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels, and a PNG has at most " + std::to_string(kMaxPngSide) + " a side");
}

void WritePng(const std::string& markup, const ViewSetup& setup)
{
    auto recorder = MakeRecorder(setup);
    MarkupResult out;
    // A first pass without painting, because the image must have its height before a painter can
    // open on it.
    DrawMarkup(*recorder, markup, setup.bounds, setup.args, out);

    // Laid out in pixels, drawn at the scale's device pixel ratio: the layout
    // stays the one the control makes, its text and lines drawn finer.
    const QSize size(setup.bounds.Width(), std::max(1, out.TotalHeight));
    const int scale = setup.options.scale;
    RefuseUnwritable(size, scale, setup.options.pngPath);
    // In device pixels: 400 x 120 at scale 2 makes an 800 x 240 image. A side of 0 would make a
    // null image that cannot be saved, hence the height of at least 1 above.
    QImage image(size * scale, QImage::Format_ARGB32);
    // Set before the painter opens, so that layout coordinates are scaled: at ratio 2, x = 10
    // lands on device pixel 20.
    image.setDevicePixelRatio(scale);
    // A new QImage has uninitialized pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved. The canvas is declared
        // second and so is destroyed first, while its painter still exists.
        QPainter painter(&image);
        QtCanvas canvas(&painter);
        canvas.font = setup.font;
        canvas.brushColor = clWhite;
        // Fixed metrics exist only in the recorder, so its operations are replayed with real
        // fonts. With Qt metrics the markup is laid out again, straight onto the image.
        if (setup.options.metrics == Metrics::Fixed)
            Replay(recorder->Ops, canvas);
        else
            DrawMarkup(canvas, markup, setup.bounds, setup.args, out);
    }
    // The format is named, so the file is a PNG whatever its extension.
    if (!image.save(QString::fromStdString(setup.options.pngPath), "PNG"))
        throw UsageError("cannot write " + setup.options.pngPath);
}

int Run(int argc, char** argv)
{
    // Parsed before QApplication sees argc and argv, because its constructor removes the arguments
    // it recognizes.
    const ViewOptions options = ParseOptions({argv + 1, argv + argc});
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "lumetta-view " << LUMETTA_VERSION_STRING << '\n';
        return 0;
    }
    const std::vector<std::string> lines = SplitLines(ReadInput(options.input));
    // Reading or replacing a parameter needs only the text, so both return before an application
    // is created. --get wins over --set, and either one leaves --hit, --dump and --png undone.
    if (options.getName)
        return PrintValue(lines, *options.getName);
    if (options.setNameValue)
        return PrintReplaced(lines, options.setNameValue->first, options.setNameValue->second);
    if (!options.hit && !options.dump && options.pngPath.empty())
        throw UsageError("nothing to do: give --png, --dump, --hit, --get or --set");

    // A command-line tool draws off screen whatever the session has; the
    // widget style gives the file-type icons.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen in this constructor, so the variable has to be set by now. Being
    // declared before the pictures, the application also outlives them.
    QApplication app(argc, argv);
    const QtImageSource pictures;
    const ViewSetup setup = MakeSetup(options, pictures);
    const std::string markup = JoinLines(lines);
    // Not alternatives: one run may do all three, in this order. If the PNG then fails, the hit
    // and dump are already printed and the exit status is still 2.
    if (options.hit)
        PrintHit(markup, setup, *options.hit);
    if (options.dump)
        PrintDump(markup, setup);
    if (!options.pngPath.empty())
        WritePng(markup, setup);
    return 0;
}

} // namespace

// Exit status 0 means done, 1 a parameter that was not found, and 2 a reported error. Exceptions
// other than these two types are not caught here.
int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "lumetta-view: " << e.what() << '\n';
        return 2;
    } catch (const ImageError& e) {
        std::cerr << "lumetta-view: " << e.what() << '\n';
        return 2;
    }
}
