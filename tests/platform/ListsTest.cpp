/*
 * Checks the string list and the image list by what they hold, draw and notify. The string list is
 * seen both as lines and as one text in which each line ends in CR LF, and most of its tests go
 * from one form to the other. Editing that text in place must give the lines that setting the
 * edited text anew gives. The image list is checked by the pixels of its bitmaps and by drawing
 * onto a small image.
 */
#include "lumetta/ImageList.h"
#include "lumetta/StringList.h"
#include "platform/QtCanvas.h"

#include <QPainter>
#include <QTest>

using namespace lumetta;

using Lines = std::vector<std::string>;
// Lets QTest::addColumn and QFETCH carry the lines through a QVariant.
Q_DECLARE_METATYPE(Lines)

class ListsTest : public QObject {
    Q_OBJECT

private slots:
    void SetTextSplitsLines_data();
    void SetTextSplitsLines();
    void TextEndsEveryLine();
    void ReplaceTextAsSetTextWould_data();
    void ReplaceTextAsSetTextWould();
    void EveryChangeNotifiesOnce();
    void ImagesTakeTheListSize();
    void DrawOutsideTheListDrawsNothing();
};

void ListsTest::SetTextSplitsLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Lines>("lines");
    QTest::newRow("empty") << QByteArray("") << Lines{};
    QTest::newRow("one line") << QByteArray("a") << Lines{"a"};
    QTest::newRow("final break starts no line") << QByteArray("a\r\n") << Lines{"a"};
    QTest::newRow("empty line before the final break") << QByteArray("a\r\n\r\n") << Lines{"a", ""};
    QTest::newRow("a lone break") << QByteArray("\r\n") << Lines{""};
    QTest::newRow("CR, LF and CR LF") << QByteArray("a\rb\nc\r\nd") << Lines{"a", "b", "c", "d"};
    // Only CR followed by LF is one break; the other way round they are two, with an empty line
    // between.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
}

void ListsTest::SetTextSplitsLines()
{
    QFETCH(QByteArray, text);
    QFETCH(Lines, lines);
    TStringList list;
    list.SetText(text.toStdString());
    QCOMPARE(list.Lines(), lines);
}

void ListsTest::TextEndsEveryLine()
{
    TStringList list(Lines{"a", "", "b"});
    QCOMPARE(list.Text(), std::string("a\r\n\r\nb\r\n"));
    // Setting a list's own text must change nothing, the empty line in the middle included.
    list.SetText(list.Text());
    QCOMPARE(list.Lines(), (Lines{"a", "", "b"}));
    // No lines give no text, not a lone break.
    QCOMPARE(TStringList().Text(), std::string());
}

// The offset and the length count bytes of the text from 0, breaks included. "ab", "cd" reads as
// ab CR LF cd CR LF, so offset 5 is the d, and removing 3 from offset 1 takes b and the break and
// joins the lines.
void ListsTest::ReplaceTextAsSetTextWould_data()
{
    QTest::addColumn<Lines>("before");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QByteArray>("inserted");
    QTest::newRow("inside a line") << Lines{"ab", "cd"} << 5 << 1 << QByteArray("XY");
    QTest::newRow("at a line's end") << Lines{"ab", "cd"} << 2 << 0 << QByteArray("!");
    // Offset 4 lies behind the final break, so the z becomes a line of its own.
    QTest::newRow("at the very end") << Lines{"ab"} << 4 << 0 << QByteArray("z");
    QTest::newRow("across a break") << Lines{"ab", "cd"} << 1 << 3 << QByteArray("-");
    QTest::newRow("a break inserted") << Lines{"ab", "cd"} << 1 << 0 << QByteArray("\r\n");
    QTest::newRow("a break removed") << Lines{"ab", "cd"} << 2 << 2 << QByteArray();
    // The CR inside the line counts as a break once the text is split again, so the result is x, b
    // and c.
    QTest::newRow("a line holding a break") << Lines{"a\rb", "c"} << 0 << 1 << QByteArray("x");
    QTest::newRow("an empty list") << Lines{} << 0 << 0 << QByteArray("new");
}

void ListsTest::ReplaceTextAsSetTextWould()
{
    QFETCH(Lines, before);
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QByteArray, inserted);
    TStringList replaced(before);
    int changes = 0;
    replaced.OnChange = [&] { ++changes; };
    replaced.ReplaceText(at, removed, inserted.toStdString());
    // The same edit made the long way, on the whole text, gives the lines to expect.
    TStringList set(before);
    std::string text = set.Text();
    text.replace(at, removed, inserted.toStdString());
    set.SetText(text);
    QCOMPARE(replaced.Lines(), set.Lines());
    QCOMPARE(changes, 1);
}

void ListsTest::EveryChangeNotifiesOnce()
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.Add("a");
    list.SetText("b\r\nc");
    TStringList other(Lines{"x"});
    list.Assign(other);
    list.Clear();
    // One each for Add, SetText, Assign and Clear; the two lines set at once count as one change.
    QCOMPARE(changes, 4);
    QVERIFY(!other.OnChange); // Assign copies lines, not the owner's notification
}

void ListsTest::ImagesTakeTheListSize()
{
    TImageList images(4, 3);
    QImage big(10, 10, QImage::Format_ARGB32);
    big.fill(Qt::red);
    // Add returns the index of the new image.
    QCOMPARE(images.Add(big), 0);
    QCOMPARE(images.Count(), 1);
    const Bitmap bitmap = images.Render(0);
    QCOMPARE(bitmap.Width, 4);
    QCOMPARE(bitmap.Height, 3);
    QCOMPARE(bitmap.Pixels.front(), 0xFFFF0000u);
    // The index after the last gives an empty bitmap, not an error.
    QVERIFY(images.Render(1).Empty());
}

// The 6 x 2 image has room for three pictures side by side: index 0 is drawn at 0, while 1 and -1,
// at 2 and 4, must leave their places white.
void ListsTest::DrawOutsideTheListDrawsNothing()
{
    TImageList images(2, 2);
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.Add(red);
    QImage image(6, 2, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // Painter and canvas live in an inner block, so both are done with the image before its
        // pixels are read.
        QPainter painter(&image);
        QtCanvas canvas(&painter);
        images.Draw(canvas, 0, 0, 0);
        images.Draw(canvas, 1, 2, 0);
        images.Draw(canvas, -1, 4, 0);
    }
    QCOMPARE(image.pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(2, 0), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(5, 1), qRgb(255, 255, 255));
}

QTEST_MAIN(ListsTest)
#include "ListsTest.moc"
