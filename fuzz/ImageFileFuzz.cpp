// Picture files as the markup reads them: arbitrary bytes in a file, read by
// the Qt image source directly and through IMG (natural and drawn smaller)
// and a BODY background.
#include "fuzz/QtApp.h"
#include "lumetta/QtImageSource.h"
#include "markup/DrawMarkup.h"
#include "markup/FixedCanvas.h"

#include <QDir>
#include <QFile>

using namespace lumetta;

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

// A file of its own for every input, so that nothing keyed by path and time
// can answer with the picture of an earlier input.
std::string WriteTempFile(const std::uint8_t* data, std::size_t size)
{
    static int serial = 0;
    const QString path = QDir::temp().filePath(
        QStringLiteral("lumetta-fuzz-%1-%2.img").arg(QCoreApplication::applicationPid()).arg(++serial));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path.toStdString();
}

void Draw(const ImageSource& source, const std::string& markup)
{
    MarkupArgs args;
    args.Pictures = &source;
    FixedCanvas canvas;
    MarkupResult result;
    try {
        DrawMarkup(canvas, markup, {0, 0, 64, 48}, args, result);
    } catch (const ImageError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    static const QtImageSource source;
    const std::string path = WriteTempFile(data, size);
    try {
        source.LoadBitmapFile(path);
    } catch (const ImageError&) {
    }
    Draw(source, "<IMG src=\"file://" + path + "\">");
    Draw(source, "<IMG src=\"file://" + path + "\" width=\"7\" height=\"5\">");
    Draw(source, "<BODY background=\"file://" + path + "\">x");
    QFile::remove(QString::fromStdString(path));
    return 0;
}
