#include "lumetta/QtImageSource.h"

#include "markup/TextCodec.h"
#include "platform/Bitmaps.h"
#include "platform/SystemIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <optional>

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

// A picture drawn smaller than its own size on both sides is decoded at the
// drawn size; formats that cannot decode at a smaller size are scaled down by
// the reader right after decoding.
QSize DecodedSize(QSize own, QSize drawn)
{
    if (own.isEmpty() || drawn.isEmpty() || drawn.width() > own.width() || drawn.height() > own.height())
        return own;
    return drawn;
}

// The size is checked from the header before any pixel is allocated, and
// again after reading, since a header need not give one.
Bitmap ReadImage(const QString& file, const std::string& name, QSize drawnSize = {})
{
    QImageReader reader(file);
    if (!reader.canRead())
        throw ImageError(name, Utf8(reader.errorString()));
    const QSize size = HeaderSize(reader);
    CheckDecodedSize(size, name);
    const QSize decoded = DecodedSize(size, drawnSize);
    if (decoded != size)
        reader.setScaledSize(decoded);
    const bool readerScales = decoded != size && reader.supportsOption(QImageIOHandler::ScaledSize);
    QImage image = BlankImage(readerScales ? decoded : size, reader.imageFormat());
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

// Pictures as decoded, or the error their reading raised, by file, the file's
// size and modification time, and the size asked for; the most recently used
// first.
class QtImageSource::KeptPictures {
public:
    SharedBitmap Get(const QString& file, const std::string& name, QSize drawnSize)
    {
        const Key key = KeyOf(file, drawnSize);
        auto found = std::find_if(pictures_.begin(), pictures_.end(), [&](const Kept& k) { return k.key == key; });
        if (found == pictures_.end())
            Add(Decode(key, file, name));
        else
            pictures_.splice(pictures_.begin(), pictures_, found);
        const Kept& kept = pictures_.front();
        if (kept.error)
            throw *kept.error;
        return kept.bitmap;
    }

    void Clear()
    {
        pictures_.clear();
        bytes_ = 0;
    }

private:
    struct Key {
        QString file;
        qint64 fileBytes = 0;
        qint64 modified = 0;
        QSize drawn;
        bool operator==(const Key& o) const
        {
            return file == o.file && fileBytes == o.fileBytes && modified == o.modified && drawn == o.drawn;
        }
    };
    struct Kept {
        Key key;
        SharedBitmap bitmap;
        std::optional<ImageError> error;
        qint64 bytes = 0;
    };

    static Key KeyOf(const QString& file, QSize drawnSize)
    {
        const QFileInfo info(file);
        return {info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch(), drawnSize};
    }

    static Kept Decode(const Key& key, const QString& file, const std::string& name)
    {
        try {
            auto bitmap = std::make_shared<const Bitmap>(ReadImage(file, name, key.drawn));
            const qint64 bytes = qint64(bitmap->Pixels.size()) * qint64(sizeof(std::uint32_t));
            return {key, std::move(bitmap), std::nullopt, bytes};
        } catch (const ImageError& error) {
            return {key, nullptr, error, 0};
        }
    }

    // The newest picture stays, however large.
    void Add(Kept kept)
    {
        bytes_ += kept.bytes;
        pictures_.push_front(std::move(kept));
        while (pictures_.size() > 1 && (pictures_.size() > std::size_t(kMaxKeptPictures) || bytes_ > kMaxKeptBytes)) {
            bytes_ -= pictures_.back().bytes;
            pictures_.pop_back();
        }
    }

    std::list<Kept> pictures_;
    qint64 bytes_ = 0;
};

// The readers' own limit guards the formats whose header gives no size.
QtImageSource::QtImageSource() : kept_(std::make_unique<KeptPictures>())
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

QtImageSource::~QtImageSource() = default;

Bitmap QtImageSource::LoadBitmapFile(const std::string& path) const { return ReadImage(PathFromMarkup(path), path); }

SharedBitmap QtImageSource::FilePicture(const std::string& path, TSize drawnSize) const
{
    return kept_->Get(PathFromMarkup(path), path, QSize(drawnSize.cx, drawnSize.cy));
}

// The header tells, unless it gives no size; then decoding does.
TSize QtImageSource::FilePictureSize(const std::string& path) const
{
    QImageReader reader(PathFromMarkup(path));
    const QSize size = reader.canRead() ? HeaderSize(reader) : QSize();
    if (size.isEmpty()) {
        const SharedBitmap picture = FilePicture(path, {});
        return {picture->Width, picture->Height};
    }
    CheckDecodedSize(size, path);
    return {size.width(), size.height()};
}

void QtImageSource::ForgetPictures() const { kept_->Clear(); }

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
