/*
 * Image bytes are built in memory, written to a temporary folder and read back through one
 * QtImageSource, so the checks cover real files from header to decoded pixel. The same source then
 * serves cached pictures, draws them through markup onto a QImage, finds built-in resources by
 * name and gives system icons by path or index. The test class shares its folder and source
 * between tests, so files and cached pictures outlast the test that made them. Results are judged
 * mostly by size and by the top left pixel.
 */
#include "lumetta/QtImageSource.h"
#include "platform/QtCanvas.h"
#include "platform/SystemIcons.h"

#include "markup/DrawMarkup.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetta;

namespace {

// The values go into the compression field of the info header as they are, so they must stay those
// of the bitmap format.
enum Compression : quint32 { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The defaults describe one uncompressed 24-bit pixel, so Bmp({}, {}, ...) needs just four bytes
// of pixel data. The rows below fill the members by position, which makes their order matter.
struct BmpHeader {
    qint32 width = 1;
    qint32 height = 1;
    quint16 bitCount = 24;
    quint32 compression = kRgb;
};

// A Windows bitmap file: file header, 40-byte info header, then the colour
// table (or the bit-field masks) and the pixel data as given.
QByteArray Bmp(const BmpHeader& h, const QByteArray& table, const QByteArray& pixels)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while every number in a bitmap file is
    // little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    // The pixels start right after the table: at byte 54 without one, at byte 62 with two palette
    // entries of four bytes each.
    const quint32 offset = 14 + 40 + quint32(table.size());
    // With bit fields the table holds three channel masks, not colours, so the count must be 0.
    // Otherwise it is the number of four-byte entries, as in 8 / 4 = 2 for kBlueRed.
    const quint32 colours = h.compression == kBitFields ? 0 : quint32(table.size() / 4);
    // Raw writes add nothing to the data, whereas streaming a QByteArray with << would put its
    // length in front.
    out.writeRawData("BM", 2);
    out << quint32(offset + quint32(pixels.size())) << quint32(0) << offset;
    // Width and height are written signed and unchecked, which lets tests store negative or absurd
    // sizes. The image size field tells how many bytes were really given, even when the dimensions
    // call for more.
    out << quint32(40) << h.width << h.height << quint16(1) << h.bitCount << h.compression << quint32(pixels.size())
        << qint32(2835) << qint32(2835) << colours << quint32(0);
    out.writeRawData(table.constData(), int(table.size()));
    out.writeRawData(pixels.constData(), int(pixels.size()));
    return file;
}

// Takes int rather than char because a value such as 0xFF does not fit a signed char and would be
// refused as narrowing inside braces.
QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray a;
    for (int b : bytes)
        a.append(char(b));
    return a;
}

// Palette entries are blue, green, red, reserved: entry 0 blue, entry 1 red.
const QByteArray kBlueRed = Bytes({0xFF, 0, 0, 0, 0, 0, 0xFF, 0});
// Entry 0 is black here, so pixels that a run-length image leaves unset pass the test for black.
// With kBlueRed they would come out blue.
const QByteArray kBlackRed = Bytes({0, 0, 0, 0, 0, 0, 0xFF, 0});
constexpr QRgb kRed = 0xFFFF0000;

// Channels of 5 bits may widen to 8 bits in different ways: 31 can become 248 or 255, which differ
// by 7 and still match. Alpha must be equal, so a transparent pixel does not pass for an opaque
// one.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8 &&
           std::abs(qBlue(a) - qBlue(b)) < 8 && qAlpha(a) == qAlpha(b);
}

// An empty bitmap gives 0, which is fully transparent and so equals neither kRed nor opaque black.
QRgb TopLeft(const Bitmap& bitmap) { return bitmap.Pixels.empty() ? 0 : bitmap.Pixels.front(); }

// Ends the whole test run on failure, since the caching checks mean nothing if the time was not
// set.
void SetModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // The time can be set only on an open file. ReadWrite keeps the content, where WriteOnly alone
    // would cut the file to nothing.
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(time, QFileDevice::FileModificationTime))
        qFatal("cannot set the time of %s", qPrintable(path));
}

QByteArray Png(QSize size)
{
    QByteArray png;
    QBuffer buffer(&png);
    QImage red(size, QImage::Format_ARGB32);
    red.fill(kRed);
    // The buffer need not be opened first: the image writer opens a closed device itself.
    red.save(&buffer, "PNG");
    return png;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, all on one object. A slot
// whose name ends in _data fills a table, and the slot of the same name without that ending runs
// once for each row.
class QtImageSourceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Keeps decoded pictures between tests, so a test that uses FilePicture should write to a file
    // name of its own.
    QtImageSource source_;

    // Replaces a file of the same name, because WriteOnly truncates. The file is closed when the
    // function returns, so the content is complete before the path is used.
    std::string Write(const QString& name, const QByteArray& content)
    {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName().toStdString();
    }

private slots:
    void ReadsBitmapFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("topLeft");
        // Rows are padded to a multiple of four bytes: the three bytes of the one pixel are blue,
        // green and red, and the fourth is padding.
        QTest::newRow("24 bits") << Bmp({}, {}, Bytes({0, 0, 0xFF, 0})) << QSize(1, 1) << kRed;
        QTest::newRow("32 bits") << Bmp({1, 1, 32}, {}, Bytes({0, 0, 0xFF, 0})) << QSize(1, 1) << kRed;
        // Without masks, 16 bits hold five each for red, green and blue below an unused top bit.
        // The bytes 0x00, 0x7C make 0x7C00, which is full red.
        QTest::newRow("16 bits") << Bmp({1, 1, 16}, {}, Bytes({0x00, 0x7C, 0, 0})) << QSize(1, 1) << kRed;
        // The masks are 0xF800, 0x07E0 and 0x001F, so full red is 0xF800 here. Read with the
        // default layout, that value would not be pure red.
        QTest::newRow("16 bits, 565 fields")
            << Bmp({1, 1, 16, kBitFields}, Bytes({0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}),
                   Bytes({0x00, 0xF8, 0, 0}))
            << QSize(1, 1) << kRed;
        QTest::newRow("8 bits") << Bmp({2, 1, 8}, kBlueRed, Bytes({1, 0, 0, 0})) << QSize(2, 1) << kRed;
        // The high half of a byte is the left pixel: 0x10 gives entry 1, red, then entry 0, blue.
        // The 1-bit row likewise starts from the top bit of 0x80.
        QTest::newRow("4 bits") << Bmp({2, 1, 4}, kBlueRed, Bytes({0x10, 0, 0, 0})) << QSize(2, 1) << kRed;
        QTest::newRow("1 bit") << Bmp({2, 1, 1}, kBlueRed, Bytes({0x80, 0, 0, 0})) << QSize(2, 1) << kRed;
        // The pair 2, 1 is a run of two pixels of entry 1, then 0, 0 ends the row and 0, 1 ends
        // the image. In the 4-bit row, 0x11 names the two entries that a run alternates between.
        QTest::newRow("run-length 8") << Bmp({2, 1, 8, kRle8}, kBlueRed, Bytes({2, 1, 0, 0, 0, 1})) << QSize(2, 1)
                                      << kRed;
        QTest::newRow("run-length 4") << Bmp({2, 1, 4, kRle4}, kBlueRed, Bytes({2, 0x11, 0, 0, 0, 1})) << QSize(2, 1)
                                      << kRed;
        // A negative height stores the rows from the top.
        QTest::newRow("top-down") << Bmp({1, -2, 24}, {}, Bytes({0, 0, 0xFF, 0, 0xFF, 0, 0, 0})) << QSize(1, 2) << kRed;
        QTest::newRow("png") << Png({3, 2}) << QSize(3, 2) << kRed;
    }

    void ReadsBitmapFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        QFETCH(QRgb, topLeft);
        // The suffix says nothing about the format, so the PNG and the bitmaps have to be told
        // apart by their content.
        const std::string path = Write(QTest::currentDataTag() + QStringLiteral(".img"), content);
        QVERIFY(source_.FileExists(path));
        const Bitmap bitmap = source_.LoadBitmapFile(path);
        QCOMPARE(QSize(bitmap.Width, bitmap.Height), size);
        QVERIFY2(Near(TopLeft(bitmap), topLeft), qPrintable(QString::number(TopLeft(bitmap), 16)));
    }

    void BadFilesAreRefusedOrReadSafely_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // a part of the error's reason
        QTest::addColumn<QSize>("partial");  // the size of an image read from data cut short; invalid: refused
        // Four pixels of three bytes make 12 bytes a row, already a multiple of four, so four rows
        // take 48 bytes.
        const QByteArray good = Bmp({4, 4, 24}, {}, QByteArray(48, '\0'));
        const QSize refused;
        QTest::newRow("empty") << QByteArray() << QString() << refused;
        QTest::newRow("text") << QByteArray("hello, world\n") << QString() << refused;
        QTest::newRow("truncated header") << good.left(20) << QString() << refused;
        QTest::newRow("huge dimensions") << Bmp({100000, 100000, 24}, {}, {}) << QString() << refused;
        // Four rows of 20000 pixels are a small area, so it must be the limit on a side that
        // refuses them. The next row shows that the limit also holds for the height without its
        // sign.
        QTest::newRow("wide") << Bmp({20000, 4, 24}, {}, {}) << QString("16384 pixels") << refused;
        QTest::newRow("tall, top-down") << Bmp({4, -20000, 24}, {}, {}) << QString("16384 pixels") << refused;
        // Both sides are below 16384, so only the limit on memory can refuse this one.
        QTest::newRow("huge area") << Bmp({16000, 16000, 24}, {}, {}) << QString("32 MiB") << refused;
        // 26 bytes that declare 8961 x 6914 pixels: one frame, no colour table, no data.
        QTest::newRow("GIF declaring 240 MiB")
            << Bytes({'G', 'I', 'F', '8', '9', 'a',  0x01, 0x23, 0x02, 0x1B, 0,    0,    0,
                      ',', 0,   0,   0,   0,   0x01, 0x23, 0x02, 0x1B, 0,    0x02, 0x00, ';'})
            << QString("32 MiB") << refused;
        QTest::newRow("negative width") << Bmp({-4, 4, 24}, {}, QByteArray(48, '\0')) << QString() << refused;
        QTest::newRow("zero width") << Bmp({0, 4, 24}, {}, QByteArray(48, '\0')) << QString() << refused;
        QTest::newRow("zero height") << Bmp({4, 0, 24}, {}, QByteArray(48, '\0')) << QString() << refused;
        QTest::newRow("bad bit count") << Bmp({4, 4, 7}, {}, QByteArray(48, '\0')) << QString() << refused;
        // An absolute run of 200 pixels where 4 fit and 2 bytes follow.
        QTest::newRow("run past the end")
            << Bmp({4, 1, 8, kRle8}, kBlueRed, Bytes({0, 200, 1, 1})) << QString() << refused;
        // The reader stops at the end of the data and keeps what it read.
        QTest::newRow("pixels missing") << Bmp({64, 64, 24}, {}, QByteArray(10, '\0')) << QString() << QSize(64, 64);
        // The run of 250 red pixels starts in the bottom row, which has room for four. It must not
        // spill into the top row, whose first pixel is expected to stay black.
        QTest::newRow("run past the row")
            << Bmp({4, 2, 8, kRle8}, kBlackRed, Bytes({250, 1, 0, 1})) << QString() << QSize(4, 2);
    }

    void BadFilesAreRefusedOrReadSafely()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QFETCH(QSize, partial);
        const std::string path = Write(QTest::currentDataTag() + QStringLiteral(".bmp"), content);
        QVERIFY(source_.FileExists(path));
        try {
            const Bitmap bitmap = source_.LoadBitmapFile(path);
            // Reaching this line means the file was read, which is a failure for a row that
            // expects a refusal.
            QVERIFY2(partial.isValid(), "read");
            QCOMPARE(QSize(bitmap.Width, bitmap.Height), partial);
            QCOMPARE(TopLeft(bitmap), QRgb(0xFF000000)); // what the file lacks is black
        } catch (const ImageError& error) {
            QVERIFY2(!partial.isValid(), error.what());
            QCOMPARE(error.Name(), path);
            QVERIFY(!error.Reason().empty());
            // An empty expected reason is contained in any text, so those rows only ask that some
            // reason is given.
            QVERIFY2(QString::fromStdString(error.Reason()).contains(reason), error.what());
        }
    }

    void MissingFilesAndFoldersAreNoFiles()
    {
        // Tests share the folder, so no data row whose tag becomes a .bmp name may be called
        // "missing".
        const std::string missing = dir_.filePath(QStringLiteral("missing.bmp")).toStdString();
        const std::string folder = dir_.path().toStdString();
        QVERIFY(!source_.FileExists(missing));
        QVERIFY(!source_.FileExists(folder));
        QVERIFY(source_.FolderExists(folder));
        QVERIFY(!source_.FolderExists(missing));
        // Read directly, a folder is a file that is no image.
        QVERIFY_THROWS_EXCEPTION(ImageError, source_.LoadBitmapFile(folder));
    }

    // Rewritten with as many bytes and its modification time put back, a file
    // gives what was decoded from it before, or the error its reading raised:
    // it was not read again. A newer file is, and so is every file once the
    // pictures are forgotten.
    void PicturesAreDecodedOncePerVersionOfTheirFile_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        // Both bitmaps, and the unreadable content below, have the same length. The file size
        // therefore cannot give the rewrite away, and the modification time alone tells the
        // versions apart.
        const QByteArray red = Bmp({}, {}, Bytes({0, 0, 0xFF, 0}));
        const QByteArray blue = Bmp({}, {}, Bytes({0xFF, 0, 0, 0}));
        QTest::newRow("picture") << red << blue;
        QTest::newRow("unreadable file") << QByteArray(red.size(), 'x') << blue;
    }

    void PicturesAreDecodedOncePerVersionOfTheirFile()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        const QString name = QTest::currentDataTag() + QStringLiteral(".bmp");
        const std::string path = Write(name, first);
        const QString file = QString::fromStdString(path);
        const QDateTime written = QFileInfo(file).lastModified();
        // An error becomes 0, a value that neither red nor blue has, so pictures and failures can
        // be compared in the same way.
        const auto topLeft = [&] {
            try {
                return TopLeft(*source_.FilePicture(path, {}));
            } catch (const ImageError&) {
                return QRgb(0);
            }
        };
        // For the "picture" row the colours go red, still red after the hidden rewrite, blue with
        // the newer time, still blue after the second hidden rewrite, and red again once the
        // pictures are forgotten. In the other row 0 stands in place of red.
        const QRgb fromFirst = topLeft();
        Write(name, second);
        SetModified(file, written);
        QCOMPARE(topLeft(), fromFirst);
        SetModified(file, written.addSecs(10));
        const QRgb fromSecond = topLeft();
        QVERIFY(fromSecond != fromFirst);
        // Both handles live until the comparison is done, so equal addresses mean one and the same
        // bitmap.
        QCOMPARE(source_.FilePicture(path, {}).get(), source_.FilePicture(path, {}).get()); // shared, not copied
        Write(name, first);
        SetModified(file, written.addSecs(10));
        QCOMPARE(topLeft(), fromSecond);
        source_.ForgetPictures();
        QCOMPARE(topLeft(), fromFirst);
    }

    void PicturesDrawnSmallerAreDecodedAtTheDrawnSize_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<QSize>("decoded");
        const QByteArray bmp = Bmp({8, 4, 24}, {}, QByteArray(8 * 4 * 3, '\0'));
        for (const auto& picture : {std::pair("png", Png({8, 4})), std::pair("bmp", bmp)}) {
            // Returns the row with its content already filled in, so each call below adds just the
            // drawn and the decoded size.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", picture.first, name) << picture.second;
            };
            row("own size") << QSize(0, 0) << QSize(8, 4);
            row("smaller") << QSize(2, 1) << QSize(2, 1);
            row("narrower only") << QSize(4, 4) << QSize(4, 4);
            // One side larger than the picture is enough to have it decoded whole: 16 x 2 gives 8
            // x 4, although the height shrinks.
            row("wider") << QSize(16, 2) << QSize(8, 4);
            row("larger") << QSize(16, 8) << QSize(8, 4);
        }
    }

    void PicturesDrawnSmallerAreDecodedAtTheDrawnSize()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, drawn);
        QFETCH(QSize, decoded);
        const std::string path = Write(QTest::currentDataTag() + QStringLiteral(".img"), content);
        const SharedBitmap picture = source_.FilePicture(path, {drawn.width(), drawn.height()});
        QCOMPARE(QSize(picture->Width, picture->Height), decoded);
        // The size of the file's picture stays 8 x 4 even after a decode at 2 x 1, so layout does
        // not depend on how it was drawn before.
        QCOMPARE(source_.FilePictureSize(path), (TSize{8, 4}));
    }

    void MarkupDrawsFilesAndStopsAtABadOne()
    {
        const std::string red =
            Write(QStringLiteral("red.bmp"),
                  Bmp({2, 2, 24}, {}, Bytes({0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0})));
        const std::string empty = Write(QStringLiteral("empty.bmp"), {});
        MarkupArgs args;
        args.Pictures = &source_;
        QImage image(8, 4, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QtCanvas canvas(&painter);
        MarkupResult result;
        // The missing file raises no error and adds no width, so the result is the two pixels of
        // the red picture.
        DrawMarkup(canvas, "<IMG src=\"file://" + red + "\"><IMG src=\"file://missing.bmp\">", {0, 0, 8, 4}, args,
                   result);
        QCOMPARE(result.MaxWidth, 2);
        // An existing file that cannot be decoded does raise an error, unlike a missing one.
        QVERIFY_THROWS_EXCEPTION(ImageError,
                                 DrawMarkup(canvas, "<IMG src=\"file://" + empty + "\">", {0, 0, 8, 4}, args, result));
        // Painting has to be finished before the pixels are read from the image.
        painter.end();
        QCOMPARE(image.pixel(0, 0), QRgb(0xFFFFFFFF)); // lines start one pixel in
        QCOMPARE(image.pixel(1, 0), kRed);
        QCOMPARE(image.pixel(2, 1), kRed);
        QCOMPARE(image.pixel(3, 1), QRgb(0xFFFFFFFF));
    }

    void ResourcesAreFoundByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("with extension") << QString("lumetta.bmp") << QSize(24, 24);
        QTest::newRow("without") << QString("lumetta") << QSize(24, 24);
        QTest::newRow("any case") << QString("LUMETTA") << QSize(24, 24);
        QTest::newRow("png") << QString("dot") << QSize(16, 16);
        // An invalid size marks a name for which no bitmap is expected.
        QTest::newRow("missing") << QString("nothing") << QSize();
        QTest::newRow("empty") << QString("") << QSize();
    }

    void ResourcesAreFoundByName()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const std::optional<Bitmap> bitmap = source_.LoadResource(name.toStdString());
        QCOMPARE(bitmap.has_value(), size.isValid());
        if (bitmap)
            QCOMPARE(QSize(bitmap->Width, bitmap->Height), size);
    }

    void IconsOfPathsByType_data()
    {
        QTest::addColumn<QString>("path"); // relative to the temporary folder
        QTest::addColumn<int>("lookup");
        QTest::addColumn<QString>("type");
        QTest::newRow("folder") << QString(".") << int(IconLookup::ExistingPath) << QString("inode/directory");
        // The name has no suffix, so the type has to come from the content that the test writes
        // before the lookup.
        QTest::newRow("text file without suffix")
            << QString("words") << int(IconLookup::ExistingPath) << QString("text/plain");
        // No such file is written here: NameOnly takes the type from the suffix.
        QTest::newRow("missing text file")
            << QString("notes.txt") << int(IconLookup::NameOnly) << QString("text/plain");
        QTest::newRow("missing picture") << QString("photo.png") << int(IconLookup::NameOnly) << QString("image/png");
        QTest::newRow("unknown suffix") << QString("data.zzq") << int(IconLookup::NameOnly)
                                        << QString("application/octet-stream");
    }

    void IconsOfPathsByType()
    {
        QFETCH(QString, path);
        QFETCH(int, lookup);
        QFETCH(QString, type);
        Write(QStringLiteral("words"), "Just some words.\n");
        const std::string full = dir_.filePath(path).toStdString();
        const int index = source_.SystemIconIndex(full, IconLookup(lookup));
        QCOMPARE(SystemIcons::TypeName(index), type);
        for (IconSize size : {IconSize::Small, IconSize::Large}) {
            const Bitmap icon = source_.SystemIcon(index, size);
            const TSize expected = source_.SystemIconSize(size);
            QCOMPARE(QSize(icon.Width, icon.Height), QSize(expected.cx, expected.cy));
        }
    }

    void FolderIconIsNotTheFileIcon()
    {
        Write(QStringLiteral("words"), "Just some words.\n");
        const Bitmap folder = source_.SystemIcon(
            source_.SystemIconIndex(dir_.path().toStdString(), IconLookup::ExistingPath), IconSize::Small);
        const Bitmap file = source_.SystemIcon(
            source_.SystemIconIndex(dir_.filePath("words").toStdString(), IconLookup::ExistingPath), IconSize::Small);
        // Without this check an empty folder icon would differ from the file icon and pass.
        QVERIFY(!folder.Empty());
        QVERIFY(folder.Pixels != file.Pixels);
    }

    void StandardIconsComeFirst()
    {
        QCOMPARE(source_.SystemIconSize(IconSize::Small), (TSize{16, 16}));
        QCOMPARE(source_.SystemIconSize(IconSize::Large), (TSize{32, 32}));
        // A QStyle standard icon number is itself a valid index, so the icons found by file type
        // must not take these numbers.
        const Bitmap icon = source_.SystemIcon(QStyle::SP_DirIcon, IconSize::Large);
        QCOMPARE(icon.Width, 32);
        QVERIFY(!icon.Empty());
        // These are the nearest indexes outside the range on either side. They give an empty
        // bitmap rather than an error.
        for (int index : {-1, SystemIcons::IconCount()})
            QVERIFY(source_.SystemIcon(index, IconSize::Small).Empty());
    }
};

// Creates the QApplication that styles and icons need before it runs the tests. The moc output is
// included below because the Q_OBJECT class is defined in a source file, and it must follow the
// class.
QTEST_MAIN(QtImageSourceTest)
#include "QtImageSourceTest.moc"
