/*
 * Checks QtCanvas by the pixels it leaves on small white images and by setting its measurements
 * against QFontMetrics or against each other. Drawn runs a drawing on such an image, and
 * BlankOutside then shows that nothing went beyond the expected area. A canvas with a null painter
 * only measures here. Measured fonts are kept per thread in MeasuredFonts and shared by the
 * canvases of that thread, so the tests about what is kept clear it first.
 */
#include "platform/QtCanvas.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <string>
#include <vector>

using namespace lumetta;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(kWhite);
    return image;
}

// Runs draw on a small white image through a canvas and hands it back.
template <typename Draw> QImage Drawn(int width, int height, Draw&& draw)
{
    QImage image = WhiteImage(width, height);
    QPainter painter(&image);
    QtCanvas canvas(&painter);
    draw(canvas);
    // The painter lets go of the image before it is returned.
    painter.end();
    return image;
}

// True when every pixel outside area is still white.
bool BlankOutside(const QImage& image, const QRect& area)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!area.contains(x, y) && image.pixel(x, y) != kWhite)
                return false;
    return true;
}

// One face for all sizes, so that measurements can be compared. A pixelHeight of 0 leaves the size
// to Font::Size, which the caller then sets.
Font SansFont(int pixelHeight, std::uint8_t style = 0)
{
    Font font;
    font.Face = "DejaVu Sans";
    font.PixelHeight = pixelHeight;
    font.Style = style;
    return font;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and _data at its end. A
// test that uses QFETCH needs both declared here.
class QtCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void WiderTextMeasuresWider();
    void BoldMeasuresAtLeastAsWide();
    void HugeSizesAreClamped();
    void TabsExpandToEightCharacterStops();
    void RunHeightIncludesExternalLeading();
    void MeasuringWithoutPainterMatchesPainter_data();
    void MeasuringWithoutPainterMatchesPainter();
    void RunBackgroundOnlyWithBrush_data();
    void RunBackgroundOnlyWithBrush();
    void RunIsClippedToItsRectangle();
    void CharBackgroundOnlyWithBrush_data();
    void CharBackgroundOnlyWithBrush();
    void UnderlineRunsUnderSpaces();
    void PushedClipsIntersect();
    void RectangleOutlineLiesInside();
    void LinesLeaveTheirEndPixel_data();
    void LinesLeaveTheirEndPixel();
    void BitmapsKeepTheirPixels();
    void TilesStartAtTheCornerAndStopAtTheEdges_data();
    void TilesStartAtTheCornerAndStopAtTheEdges();
    void MeasuredFontsAreBoundedAndClearable();
    void FontSetByHandleMeasuresAsTheFontGiven();
    void PainterGetsItsPenBack();
    void SameTextInOtherFontsMeasuresAnew();
    void TabbedRunMeasuresAlikeInEitherOrder_data();
    void TabbedRunMeasuresAlikeInEitherOrder();
    void RunsPerFontAreBounded();
    void RepaintsDrawTheTextsPixels_data();
    void RepaintsDrawTheTextsPixels();
    void Colours_data();
    void Colours();
};

void QtCanvasTest::WiderTextMeasuresWider()
{
    QtCanvas canvas(nullptr);
    canvas.font = SansFont(12);
    QVERIFY(canvas.TextWidth("abc") > canvas.TextWidth("ab"));
    QVERIFY(canvas.MeasureRun("abc").cx > canvas.MeasureRun("ab").cx);
    QCOMPARE(canvas.TextWidth(""), 0);
    // An empty text has no width but keeps the height of a line.
    QVERIFY(canvas.TextHeight("") > 0);
}

void QtCanvasTest::BoldMeasuresAtLeastAsWide()
{
    QtCanvas canvas(nullptr);
    canvas.font = SansFont(12);
    const int regular = canvas.TextWidth("Todo list");
    // The font is changed in place after a measurement, so the canvas has to look at it again for
    // the next one.
    canvas.font.Add(fsBold);
    QVERIFY(canvas.TextWidth("Todo list") >= regular);
}

// The largest sizes draw at the largest size Qt measures right, never as a
// 1-pixel font.
void QtCanvasTest::HugeSizesAreClamped()
{
    QtCanvas canvas(nullptr);
    canvas.font.PixelHeight = 16384;
    const int largest = canvas.TextHeight("x");
    QVERIFY(largest >= 16384);
    // With the pixel height at 0 the size in points counts. Both large point sizes must end at the
    // same height as the 16384-pixel font, and so must the far larger pixel height below.
    canvas.font.PixelHeight = 0;
    canvas.font.Size = 16384;
    QCOMPARE(canvas.TextHeight("x"), largest);
    canvas.font.Size = 30000000;
    QCOMPARE(canvas.TextHeight("x"), largest);
    canvas.font.Size = 0;
    canvas.font.PixelHeight = 2000000000;
    QCOMPARE(canvas.TextHeight("x"), largest);
}

void QtCanvasTest::TabsExpandToEightCharacterStops()
{
    QtCanvas canvas(nullptr);
    canvas.font = SansFont(12);
    // A tab at the start reaches the first stop, so its width is the distance between stops.
    const int stop = canvas.MeasureRun("\t").cx;
    QVERIFY(stop > canvas.TextWidth("x"));
    // The tab only fills what the x left of the first stop, so the run is no wider than a tab
    // alone.
    QCOMPARE(canvas.MeasureRun("x\t").cx, stop);
    // A tab that begins exactly on a stop moves on to the next one instead of taking no room.
    QCOMPARE(canvas.MeasureRun("\t\t").cx, 2 * stop);
    QCOMPARE(canvas.MeasureRun("\tx").cx, stop + canvas.TextWidth("x"));
    // Only a run measures tabs as stops; a text's cell holds them as characters.
    QCOMPARE(canvas.TextWidth("x\tx"), canvas.TextWidth("x x"));
}

void QtCanvasTest::RunHeightIncludesExternalLeading()
{
    QtCanvas canvas(nullptr);
    canvas.font = SansFont(12);
    const QFontMetrics metrics(QtCanvas::ToQFont(canvas.font));
    QCOMPARE(canvas.TextHeight("gh"), metrics.height());
    // A font's leading can be negative; it is then left out, so a run is never lower than its
    // text.
    QCOMPARE(canvas.MeasureRun("gh").cy, metrics.height() + std::max(0, metrics.leading()));
}

// Each row sets either the size in points or the height in pixels and leaves the other at 0.
void QtCanvasTest::MeasuringWithoutPainterMatchesPainter_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<int>("style");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("points") << 9 << 0 << 0 << QByteArray("Backup every day");
    QTest::newRow("pixels bold") << 0 << 12 << int(fsBold) << QByteArray("Todo list :");
    QTest::newRow("italic underline tab") << 14 << 0 << int(fsItalic | fsUnderline) << QByteArray("a\tb");
    // The lone bytes \xe9 and \x80 are not valid UTF-8 while \xc3\xa9 is, so one text needs both
    // readings.
    QTest::newRow("cp1252 and utf8") << 10 << 0 << 0 << QByteArray("caf\xe9 caf\xc3\xa9 \x80");
}

// Markup can be laid out with no device at hand only if a canvas without a painter gives the
// numbers that a painting one gives.
void QtCanvasTest::MeasuringWithoutPainterMatchesPainter()
{
    QFETCH(int, size);
    QFETCH(int, pixelHeight);
    QFETCH(int, style);
    QFETCH(QByteArray, text);
    Font font = SansFont(pixelHeight, static_cast<std::uint8_t>(style));
    font.Size = size;
    const std::string_view bytes(text.constData(), static_cast<std::size_t>(text.size()));

    QtCanvas measuring(nullptr);
    measuring.font = font;
    Drawn(4, 4, [&](QtCanvas& painting) {
        painting.font = font;
        QCOMPARE(painting.TextExtent(bytes), measuring.TextExtent(bytes));
        QCOMPARE(painting.MeasureRun(bytes), measuring.MeasureRun(bytes));
    });
}

void QtCanvasTest::RunBackgroundOnlyWithBrush_data()
{
    QTest::addColumn<int>("brush");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("red brush") << int(clRed) << qRgb(255, 0, 0);
    // clNone as the brush means that the cell is not filled, so the image stays white.
    QTest::newRow("no brush") << int(clNone) << kWhite;
}

void QtCanvasTest::RunBackgroundOnlyWithBrush()
{
    QFETCH(int, brush);
    QFETCH(QRgb, expected);
    const QImage image = Drawn(60, 30, [&](QtCanvas& canvas) {
        canvas.font = SansFont(12);
        canvas.brushColor = brush;
        canvas.DrawRun("    ", {2, 0, 60, 25});
    });
    // Spaces draw no glyph: only the cell's background can show, bottom-aligned.
    QtCanvas measuring(nullptr);
    measuring.font = SansFont(12);
    // The cell stands on the rectangle's bottom edge, 25, which is itself outside. It fills the
    // rows from 25 minus the text height up to 24, and the pixels just above, below and left of it
    // must stay white.
    const int cellTop = 25 - measuring.TextHeight("    ");
    QCOMPARE(image.pixel(3, 24), expected);
    QCOMPARE(image.pixel(3, cellTop), expected);
    QCOMPARE(image.pixel(3, cellTop - 1), kWhite);
    QCOMPARE(image.pixel(3, 25), kWhite);
    QCOMPARE(image.pixel(1, 24), kWhite);
}

// The bullet test has the same two columns and takes the run test's rows.
void QtCanvasTest::CharBackgroundOnlyWithBrush_data() { RunBackgroundOnlyWithBrush_data(); }

// A bullet's cell is filled like a run's, from the rectangle's top-left.
void QtCanvasTest::CharBackgroundOnlyWithBrush()
{
    QFETCH(int, brush);
    QFETCH(QRgb, expected);
    const QImage image = Drawn(60, 30, [&](QtCanvas& canvas) {
        canvas.font = SansFont(12);
        canvas.brushColor = brush;
        canvas.DrawChar(" ", {2, 3, 60, 30});
    });
    QtCanvas measuring(nullptr);
    measuring.font = SansFont(12);
    const TSize cell = measuring.TextExtent(" ");
    QCOMPARE(image.pixel(2, 3), expected);
    // The last pixel of the cell: one starting at 2 that is cx wide ends at 2 + cx - 1, and the
    // checks below look one pixel further on.
    QCOMPARE(image.pixel(2 + cell.cx - 1, 3 + cell.cy - 1), expected);
    QCOMPARE(image.pixel(2 + cell.cx, 3), kWhite);
    QCOMPARE(image.pixel(2, 3 + cell.cy), kWhite);
    QCOMPARE(image.pixel(1, 3), kWhite);
}

void QtCanvasTest::RunIsClippedToItsRectangle()
{
    // The rectangle handed to DrawRun, given as a width and a height: 5 + 12 is 17 and 5 + 8 is
    // 13.
    const QRect area(5, 5, 12, 8);
    const QImage image = Drawn(60, 30, [&](QtCanvas& canvas) {
        // Letters 16 pixels high cannot fit into 8 rows and the text is wider than 12 pixels, so
        // without clipping it would spill over the top and the right.
        canvas.font = SansFont(16, fsBold | fsUnderline);
        canvas.brushColor = clYellow;
        canvas.DrawRun("WWWW gj", {5, 5, 17, 13});
    });
    QVERIFY(BlankOutside(image, area));
    QCOMPARE(image.pixel(6, 12), qRgb(255, 255, 0));
}

// Runs of one underlined text join up, as the spaces between words are
// underlined too.
void QtCanvasTest::UnderlineRunsUnderSpaces()
{
    const Font font = SansFont(14, fsUnderline);
    const QImage image = Drawn(60, 30, [&](QtCanvas& canvas) {
        canvas.font = font;
        canvas.DrawRun("    ", {2, 0, 60, 25});
    });
    const QFontMetrics metrics(QtCanvas::ToQFont(font));
    // The baseline lies the font's ascent below the cell's top, and the underline underlinePos
    // below that. With a height of 17, an ascent of 13 and a position of 1 it would be row 25 - 17
    // + 13 + 1 = 22.
    const int underline = 25 - metrics.height() + metrics.ascent() + metrics.underlinePos();
    QCOMPARE(image.pixel(3, underline), qRgb(0, 0, 0));
    // The line reaches the last pixel of the run's width, where the next run's underline takes
    // over.
    QCOMPARE(image.pixel(2 + metrics.horizontalAdvance("    ") - 1, underline), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(3, underline - 2), kWhite);
}

void QtCanvasTest::PushedClipsIntersect()
{
    const QImage image = Drawn(30, 30, [&](QtCanvas& canvas) {
        canvas.brushColor = clBlue;
        canvas.penColor = clNone;
        canvas.PushClip({0, 0, 20, 20});
        // The second clip narrows the first instead of replacing it: 0 to 20 and 10 to 30 leave 10
        // to 20, so the large rectangle shows only in pixels 10 to 19 each way.
        canvas.PushClip({10, 10, 30, 30});
        canvas.Rectangle({0, 0, 30, 30});
        canvas.PopClip();
        canvas.PopClip();
        // Lies outside the second clip, so it shows only if that clip has been taken off again.
        canvas.Rectangle({0, 0, 2, 2});
    });
    QVERIFY(BlankOutside(image, QRect(0, 0, 20, 20)));
    QCOMPARE(image.pixel(10, 10), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(19, 19), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(9, 9), kWhite);
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 255)); // the clip is gone after the pops
}

void QtCanvasTest::RectangleOutlineLiesInside()
{
    const QImage image = Drawn(12, 12, [&](QtCanvas& canvas) {
        canvas.brushColor = clRed;
        canvas.penColor = clBlack;
        // Right and bottom are outside: the rectangle covers columns 2 to 7 and rows 2 to 6, with
        // the outline on the outermost of these and the brush within.
        canvas.Rectangle({2, 2, 8, 7});
    });
    QVERIFY(BlankOutside(image, QRect(2, 2, 6, 5)));
    for (const QPoint corner : {QPoint(2, 2), QPoint(7, 2), QPoint(2, 6), QPoint(7, 6)})
        QCOMPARE(image.pixel(corner), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(3, 3), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(6, 5), qRgb(255, 0, 0));
}

// The start is drawn and the end is not, whichever way the line runs: from 1 to 5 it covers 1 to
// 4, from 5 to 1 it covers 5 to 2.
void QtCanvasTest::LinesLeaveTheirEndPixel_data()
{
    QTest::addColumn<QLine>("line");
    QTest::addColumn<QRect>("covered");
    QTest::newRow("rightwards") << QLine(1, 1, 5, 1) << QRect(1, 1, 4, 1);
    QTest::newRow("leftwards") << QLine(5, 1, 1, 1) << QRect(2, 1, 4, 1);
    QTest::newRow("downwards") << QLine(3, 2, 3, 7) << QRect(3, 2, 1, 5);
    QTest::newRow("upwards") << QLine(3, 7, 3, 2) << QRect(3, 3, 1, 5);
}

void QtCanvasTest::LinesLeaveTheirEndPixel()
{
    QFETCH(QLine, line);
    QFETCH(QRect, covered);
    const QImage image = Drawn(10, 10, [&](QtCanvas& canvas) {
        canvas.penColor = clBlack;
        canvas.Line(line.x1(), line.y1(), line.x2(), line.y2());
    });
    QVERIFY(BlankOutside(image, covered));
    // QRect's bottom and right are the last row and column inside it, hence the <= in both loops.
    for (int y = covered.top(); y <= covered.bottom(); ++y)
        for (int x = covered.left(); x <= covered.right(); ++x)
            QCOMPARE(image.pixel(x, y), qRgb(0, 0, 0));
}

void QtCanvasTest::BitmapsKeepTheirPixels()
{
    Bitmap bitmap;
    bitmap.Width = 2;
    bitmap.Height = 1;
    // An opaque green pixel and a fully transparent one; the second must leave the white below it
    // as it was.
    bitmap.Pixels = {0xFF00FF00u, 0x00000000u};
    const QImage image = Drawn(6, 6, [&](QtCanvas& canvas) { canvas.DrawBitmap(3, 4, bitmap); });
    QVERIFY(BlankOutside(image, QRect(3, 4, 1, 1)));
    QCOMPARE(image.pixel(3, 4), qRgb(0, 255, 0));
}

// The QRects only carry four numbers: their second point is read back as the right and bottom
// edges, which are outside the area. From (1, 1) to (6, 4) the tiles cover columns 1 to 5 and rows
// 1 to 3.
void QtCanvasTest::TilesStartAtTheCornerAndStopAtTheEdges_data()
{
    QTest::addColumn<QRect>("tiled"); // left, top, right, bottom
    QTest::addColumn<QRect>("clip");  // empty: none
    QTest::newRow("inside the image") << QRect(QPoint(1, 1), QPoint(6, 4)) << QRect();
    QTest::newRow("inside a clip") << QRect(QPoint(1, 1), QPoint(6, 4)) << QRect(QPoint(2, 2), QPoint(8, 8));
    // The pattern still counts from the corner at -3, so the image's row 0 is row 3 of the tiling
    // and shows the bitmap's lower row.
    QTest::newRow("starting above the image") << QRect(QPoint(1, -3), QPoint(6, 4)) << QRect();
    // This is about 2^28 rows of tiles, of which only the first few can reach an image 6 pixels
    // high.
    QTest::newRow("taller than any device") << QRect(QPoint(1, 1), QPoint(6, 1 << 29)) << QRect();
}

// A 2 x 2 bitmap tiled into 8 x 6 pixels: each pixel inside the rectangle and
// the clip is the bitmap's pixel at its distance from the rectangle's corner.
void QtCanvasTest::TilesStartAtTheCornerAndStopAtTheEdges()
{
    QFETCH(QRect, tiled);
    QFETCH(QRect, clip);
    Bitmap bitmap;
    bitmap.Width = 2;
    bitmap.Height = 2;
    bitmap.Pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u};
    const TRect rect{tiled.left(), tiled.top(), tiled.right(), tiled.bottom()};
    const QImage image = Drawn(8, 6, [&](QtCanvas& canvas) {
        // A default QRect is null, which stands for a row without a clip.
        if (!clip.isNull())
            canvas.PushClip({clip.left(), clip.top(), clip.right(), clip.bottom()});
        canvas.TileBitmap(rect, bitmap);
        if (!clip.isNull())
            canvas.PopClip();
    });
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inside =
                rect.Left <= x && x < rect.Right && rect.Top <= y && y < rect.Bottom &&
                (clip.isNull() || (clip.left() <= x && x < clip.right() && clip.top() <= y && y < clip.bottom()));
            // The bitmap's pixels lie row by row, two to a row. With the corner at (1, 1), the
            // pixel (2, 3) is 2 down and 1 across, so it gives index 0 * 2 + 1 and is green.
            // Outside the rectangle the index is not worked out, as the distances could be
            // negative there.
            const QRgb expected =
                inside ? bitmap.Pixels[std::size_t((y - rect.Top) % 2 * 2 + (x - rect.Left) % 2)] : kWhite;
            QCOMPARE(image.pixel(x, y), expected);
        }
}

// Beyond the bound the least recently used font goes; measuring it again, or
// after clearing, gives what it gave before, and a canvas keeps its font.
void QtCanvasTest::MeasuredFontsAreBoundedAndClearable()
{
    MeasuredFonts& fonts = MeasuredFonts::OfThisThread();
    fonts.Clear();
    QtCanvas canvas(nullptr);
    canvas.font = SansFont(10);
    const int first = canvas.TextWidth("Todo list");
    const int kept = canvas.TextWidth("kept");
    // Runs once more than the bound, each time with a size not used before, so the 10-pixel font
    // measured first is pushed out and the count stays at the bound.
    for (int i = 0; i <= int(MeasuredFonts::kMaxFonts); ++i) {
        QtCanvas other(nullptr);
        other.font = SansFont(20 + i);
        other.TextWidth("x");
    }
    QCOMPARE(fonts.Count(), MeasuredFonts::kMaxFonts);
    fonts.Clear();
    QCOMPARE(fonts.Count(), std::size_t(0));
    // The canvas goes on measuring with its font although the store no longer holds it.
    QCOMPARE(canvas.TextWidth("kept"), kept);
    // A new canvas has nothing to hold on to and must measure the font from the start.
    QtCanvas again(nullptr);
    again.font = SansFont(10);
    QCOMPARE(again.TextWidth("Todo list"), first);
}

// A handle finds the font it was given to; one given to another font, or to
// a font since let go, is passed over and the font given is measured.
void QtCanvasTest::FontSetByHandleMeasuresAsTheFontGiven()
{
    MeasuredFonts::OfThisThread().Clear();
    QtCanvas canvas(nullptr);
    const std::vector<Font> fonts{SansFont(10), SansFont(10, fsBold), SansFont(24)};
    std::vector<FontHandle> handles;
    std::vector<int> widths;
    // Collects each font's handle and width, as a recording would, for a second canvas to use.
    for (const Font& font : fonts) {
        canvas.font = font;
        handles.push_back(canvas.HandleOfFont());
        widths.push_back(canvas.TextWidth("Todo list"));
    }
    QVERIFY(handles[0] != 0 && handles[0] != handles[1] && handles[1] != handles[2]);
    QtCanvas replaying(nullptr);
    // Out of order and with the first font twice, so a handle must lead to its own font and not
    // just to the latest one.
    for (std::size_t i : {2, 0, 1, 0}) {
        replaying.SetFont(fonts[i], handles[i]);
        QCOMPARE(replaying.TextWidth("Todo list"), widths[i]);
        QCOMPARE(replaying.HandleOfFont(), handles[i]);
    }
    // The handle belongs to the 10-pixel font but the font given is the 24-pixel one, and the font
    // given decides.
    replaying.SetFont(fonts[2], handles[0]);
    QCOMPARE(replaying.TextWidth("Todo list"), widths[2]);
    // After this the handles refer to fonts no longer kept, and the font given must be measured
    // anew.
    MeasuredFonts::OfThisThread().Clear();
    replaying.SetFont(fonts[1], handles[1]);
    QCOMPARE(replaying.TextWidth("Todo list"), widths[1]);
}

// The pen is set only when a run's colour changes, and not put back after
// each run: the painter has its own pen again once the canvas is done.
void QtCanvasTest::PainterGetsItsPenBack()
{
    QImage image = WhiteImage(120, 40);
    QPainter painter(&image);
    // Width and dashes differ from a plain pen's, so putting back the colour alone would not pass.
    const QPen callers(QColor(0, 0, 255), 3, Qt::DashLine);
    painter.setPen(callers);
    {
        QtCanvas canvas(&painter);
        canvas.font = SansFont(12);
        // Red twice and then green: the second run can use the pen as it stands, the third has to
        // change it.
        for (const TColor colour : {clRed, clRed, clGreen}) {
            canvas.font.Color = colour;
            canvas.DrawRun("ab", {0, 0, 100, 20});
        }
        // Still the last run's colour while the canvas lives, which shows that the pen is not put
        // back after each run.
        QCOMPARE(painter.pen().color(), QColor(0, 0x80, 0));
    }
    QCOMPARE(painter.pen(), callers);
}

// Fonts are told apart by every field that shapes glyphs, however the
// measuring alternates between them.
void QtCanvasTest::SameTextInOtherFontsMeasuresAnew()
{
    Font serif = SansFont(10);
    serif.Face = "DejaVu Serif";
    // The same number as the first font, but as a size in points, so the two must not be taken for
    // one font.
    Font points = SansFont(0);
    points.Size = 10;
    const std::vector<Font> fonts{SansFont(10),           SansFont(20), SansFont(10, fsBold),
                                  SansFont(10, fsItalic), serif,        points};
    MeasuredFonts::OfThisThread().Clear();
    QtCanvas canvas(nullptr);
    // The second round asks for what the first has already measured, and the answers must still
    // belong to the right font.
    for (int round = 0; round < 2; ++round) {
        for (const Font& font : fonts) {
            canvas.font = font;
            const QFontMetrics metrics(QtCanvas::ToQFont(font));
            QCOMPARE(canvas.TextExtent("Todo list"), TSize({metrics.horizontalAdvance("Todo list"), metrics.height()}));
            QCOMPARE(canvas.MeasureRun("Todo list").cy, metrics.height() + std::max(0, metrics.leading()));
        }
    }
}

void QtCanvasTest::TabbedRunMeasuresAlikeInEitherOrder_data()
{
    QTest::addColumn<bool>("runFirst");
    QTest::newRow("text first") << false;
    QTest::newRow("run first") << true;
}

// A text and a run of the same bytes share what is known of them, yet only
// the run expands its tabs.
void QtCanvasTest::TabbedRunMeasuresAlikeInEitherOrder()
{
    QFETCH(bool, runFirst);
    MeasuredFonts::OfThisThread().Clear();
    QtCanvas canvas(nullptr);
    canvas.font = SansFont(12);
    const QFontMetrics metrics(QtCanvas::ToQFont(canvas.font));
    // As a text, the tab is as wide as a space.
    const int asText = metrics.horizontalAdvance("ab cd");
    // As a run, "ab" ends before the first stop, so the tab leads to that stop, eight average
    // characters in, and "cd" follows from there.
    const int asRun = 8 * metrics.averageCharWidth() + metrics.horizontalAdvance("cd");
    for (int round = 0; round < 2; ++round) {
        // Puts a run before the first text measurement; without it the text comes first. Either
        // order must leave the other's width alone.
        if (runFirst)
            QCOMPARE(canvas.MeasureRun("ab\tcd").cx, asRun);
        QCOMPARE(canvas.TextWidth("ab\tcd"), asText);
        QCOMPARE(canvas.MeasureRun("ab\tcd").cx, asRun);
    }
}

void QtCanvasTest::RunsPerFontAreBounded()
{
    MeasuredFonts& fonts = MeasuredFonts::OfThisThread();
    fonts.Clear();
    QtCanvas canvas(nullptr);
    canvas.font = SansFont(10);
    const QFontMetrics metrics(QtCanvas::ToQFont(canvas.font));
    const int first = canvas.TextWidth("0");
    const std::string longRun(20000, 'x');
    const int longWidth = canvas.TextWidth(longRun);
    // These texts alone fill the bound, and "0" and the long one came before them, so something
    // has to go.
    for (std::size_t i = 1; i <= MeasuredFonts::kMaxRunsPerFont; ++i)
        canvas.TextWidth(std::to_string(i));
    QVERIFY(fonts.KeptRuns() <= MeasuredFonts::kMaxRunsPerFont);
    // Whether these two are still kept or are measured again, their widths must be the same.
    QCOMPARE(canvas.TextWidth("0"), first);
    QCOMPARE(canvas.TextWidth(longRun), longWidth);
    // Set against QFontMetrics itself, so that a width kept for another text would show.
    QCOMPARE(canvas.TextWidth("10"), metrics.horizontalAdvance("10"));
}

void QtCanvasTest::RepaintsDrawTheTextsPixels_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("plain") << QByteArray("Todo list : every day") << 0 << 300 << 1.0;
    QTest::newRow("kerning and ligatures") << QByteArray("ffi fl AVAWTo") << int(fsBold) << 300 << 1.0;
    QTest::newRow("fallback fonts") << QByteArray("\xce\xa9\xce\xbc \xd7\xa2\xd7\x91 \xe2\x9c\x93") << 0 << 300 << 1.0;
    // Only 12 pixels wide, so the clip cuts the word on each paint.
    QTest::newRow("italic, clipped") << QByteArray("fjord") << int(fsItalic) << 12 << 1.0;
    QTest::newRow("tabs") << QByteArray("a\tb\t\tc") << 0 << 300 << 1.0;
    QTest::newRow("twice the pixels") << QByteArray("Todo list") << 0 << 300 << 2.0;
    QTest::newRow("pixels and a half") << QByteArray("Todo list") << 0 << 300 << 1.5;
}

// The glyphs a repaint draws from, kept from the first paint, land on the
// pixels that drawing the text itself covers.
void QtCanvasTest::RepaintsDrawTheTextsPixels()
{
    QFETCH(QByteArray, text);
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(qreal, scale);
    const Font font = SansFont(15, static_cast<std::uint8_t>(style));
    const TRect rect{5, 4, 5 + width, 30};
    // Both ways of painting get an image of the same size and a painter with the same scale: at
    // 1.5 the image is 480 x 60 pixels, while the coordinates stay as they are.
    const auto draw = [&](auto&& paint) {
        QImage image = WhiteImage(int(320 * scale), int(40 * scale));
        QPainter painter(&image);
        painter.scale(scale, scale);
        paint(painter);
        painter.end();
        return image;
    };
    const auto viaCanvas = [&](QPainter& painter) {
        QtCanvas canvas(&painter);
        canvas.font = font;
        canvas.DrawRun(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), rect);
    };
    // The expected picture uses only Qt's own text drawing, with the clip, the baseline and the
    // tab stops worked out here.
    const QImage expected = draw([&](QPainter& painter) {
        const QFont qfont = QtCanvas::ToQFont(font);
        const QFontMetrics metrics(qfont);
        const int tabStop = 8 * metrics.averageCharWidth();
        painter.setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
        painter.setFont(qfont);
        int x = 0;
        for (const QString& piece : QString::fromUtf8(text).split(u'\t')) {
            // Each piece after a tab starts at the next stop. In "a\tb\t\tc" a stands at 0 and b
            // at the first stop, the empty piece moves on to the second, and c lands on the third.
            if (x > 0 || piece.isEmpty())
                x = (x / tabStop + 1) * tabStop;
            painter.drawText(QPoint(rect.Left + x, rect.Bottom - metrics.height() + metrics.ascent()), piece);
            x += metrics.horizontalAdvance(piece);
        }
    });
    // With nothing kept, the first paint has to prepare the glyphs and the second can draw from
    // them; both must match the expected picture.
    MeasuredFonts::OfThisThread().Clear();
    QCOMPARE(draw(viaCanvas), expected);
    QCOMPARE(draw(viaCanvas), expected);
}

void QtCanvasTest::Colours_data()
{
    // A palette made the same way as the one the test resolves with, so the system colours can be
    // compared without knowing their values.
    QPalette palette;
    QTest::addColumn<int>("colour");
    QTest::addColumn<QColor>("expected");
    // The lowest byte is red: 0xFF gives 255, 0x80 gives green 128, and the highest, 0x00, is
    // blue.
    QTest::newRow("explicit is BGR") << 0x0080FF << QColor(255, 128, 0);
    QTest::newRow("window") << int(clWindow) << palette.color(QPalette::Base);
    QTest::newRow("window text") << int(clWindowText) << palette.color(QPalette::Text);
    QTest::newRow("button shadow") << int(clBtnShadow) << palette.color(QPalette::Dark);
    QTest::newRow("button highlight") << int(clBtnHighlight) << palette.color(QPalette::Light);
    QTest::newRow("info background") << int(clInfoBk) << palette.color(QPalette::ToolTipBase);
    // An index that stands for no system colour falls back to black.
    QTest::newRow("unknown index") << int(SystemColor(99)) << QColor(Qt::black);
    QTest::newRow("none") << int(clNone) << QColor(Qt::transparent);
}

void QtCanvasTest::Colours()
{
    QFETCH(int, colour);
    QFETCH(QColor, expected);
    QCOMPARE(SystemColors(QPalette()).Resolve(colour), expected);
}

// Creates the QApplication, without which Qt cannot measure or draw fonts, and then runs the
// slots.
QTEST_MAIN(QtCanvasTest)
#include "QtCanvasTest.moc"
