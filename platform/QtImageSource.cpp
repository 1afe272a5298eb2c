#include "QtImageSource.h"

#include "Bitmaps.h"
#include "SystemIcons.h"
#include "TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <cstdlib>

// Resources compiled into a static library are registered by name.
static void RegisterImageResources() { Q_INIT_RESOURCE(lumetta_images); }

namespace lumetta {

namespace {

const QString kResourceFolder = QStringLiteral(":/lumetta/images");

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// Refuses what would decode too large; sizes of 0 or less are left to the
// reader, which fails on them.
void CheckDecodedSize(QSize size, const std::string& name)
{
    if (size.width() > QtImageSource::kMaxImageSide || size.height() > QtImageSource::kMaxImageSide)
        throw ImageError(name, "larger than " + std::to_string(QtImageSource::kMaxImageSide) + " pixels on a side");
    if (qint64(size.width()) * size.height() * 4 > QtImageSource::kMaxImageBytes)
        throw ImageError(name, "larger than " + std::to_string(QtImageSource::kMaxImageBytes >> 20) + " MiB decoded");
}

// What the header says the image will decode to; empty when it says
// nothing. Top-down bitmaps give a negative height.
QSize HeaderSize(const QImageReader& reader)
{
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() == 0)
        return {};
    return {size.width(), std::abs(size.height())};
}

// Pixels that a reader leaves unread, when the data is cut short, read as 0
// rather than as whatever the memory held: readers fill in place an image
// of the size and format they are about to make.
QImage BlankImage(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    QImage image(size, format);
    image.fill(0);
    return image;
}

// The size is checked from the header before any pixel is allocated, and
// again after reading, since a header need not give one.
Bitmap ReadImage(const QString& file, const std::string& name)
{
    QImageReader reader(file);
    if (!reader.canRead())
        throw ImageError(name, Utf8(reader.errorString()));
    const QSize size = HeaderSize(reader);
    CheckDecodedSize(size, name);
    QImage image = BlankImage(size, reader.imageFormat());
    if (!reader.read(&image))
        throw ImageError(name, Utf8(reader.errorString()));
    CheckDecodedSize(image.size(), name);
    return ToBitmap(image);
}

QString FindResource(const QString& name)
{
    for (const QFileInfo& entry : QDir(kResourceFolder).entryInfoList(QDir::Files)) {
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0 ||
            entry.completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return entry.filePath();
    }
    return {};
}

} // namespace

// The readers' own limit guards the formats whose header gives no size.
QtImageSource::QtImageSource()
{
    RegisterImageResources();
    QImageReader::setAllocationLimit(int(kMaxImageBytes >> 20));
}

QString QtImageSource::PathFromMarkup(const std::string& path)
{
    const std::u32string decoded = DecodeText(path);
    return QString::fromUcs4(decoded.data(), qsizetype(decoded.size()));
}

bool QtImageSource::FileExists(const std::string& path) const { return QFileInfo(PathFromMarkup(path)).isFile(); }

bool QtImageSource::FolderExists(const std::string& path) const { return QFileInfo(PathFromMarkup(path)).isDir(); }

Bitmap QtImageSource::LoadBitmapFile(const std::string& path) const { return ReadImage(PathFromMarkup(path), path); }

std::optional<Bitmap> QtImageSource::LoadResource(const std::string& name) const
{
    const QString file = FindResource(PathFromMarkup(name));
    if (file.isEmpty())
        return std::nullopt;
    return ReadImage(file, name);
}

TSize QtImageSource::SystemIconSize(IconSize size) const
{
    const int side = SystemIcons::PixelSize(size);
    return {side, side};
}

int QtImageSource::SystemIconIndex(const std::string& path, IconLookup lookup) const
{
    return SystemIcons::IndexOf(PathFromMarkup(path), lookup);
}

Bitmap QtImageSource::SystemIcon(int index, IconSize size) const { return ToBitmap(SystemIcons::Image(index, size)); }

} // namespace lumetta
