// What a screen reader learns of the control's text geometry: where each
// character is drawn, which character lies under a point, and the lines as
// the control wraps them.
#include "lumetta/Lumetta.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QFontMetrics>
#include <QTest>

using namespace lumetta;

namespace {

// The plain text has letters at 0 to 3, a space at 4 and letters at 5 to 8. The two words are
// separate parameters, so a test can ask for either by offset or by name.
const QString kHebrew = "<A href=\"a\">שלום</A> <A href=\"b\">עולם</A>";
// The line break counts as one character of the plain text: "four" is 14 to 17, the break 18 and
// "five" 19 to 22, 23 characters in all. The tables below use these offsets.
const QString kWords = "one two three four<BR>five";

struct Host {
    QWidget window;
    TLumetta* control = new TLumetta(&window);

    // The control sits off the window's corner, and the window off the screen's, so an answer in
    // the wrong coordinates misses. The 40 extra pixels leave 23 at the right and 17 at the
    // bottom, so the control fits whole.
    Host(const QString& markup, int width, int height = 100)
    {
        window.setGeometry(284, 184, width + 40, height + 40);
        control->setGeometry(17, 23, width, height);
        control->setText(markup);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }

    QAccessibleInterface* Reader() const { return QAccessible::queryAccessibleInterface(control); }
    QAccessibleTextInterface* Text() const { return Reader()->textInterface(); }
    // ParamRect answers in the control's coordinates, the accessible interface in the screen's;
    // the two compare only after this shift.
    QRect OnScreen(const QRect& local) const { return local.translated(control->mapToGlobal(QPoint(0, 0))); }
};

// Wide enough for "one two three " and not for "four" after it.
int ThreeWordsWide() { return QFontMetrics(TLumetta().font()).horizontalAdvance("one two three ") + 12; }

} // namespace

class AccessibleTextTest : public QObject {
    Q_OBJECT

private slots:
    void ParameterCharactersLieInTheirParameter_data();
    void ParameterCharactersLieInTheirParameter();
    void PointsFindTheCharactersDrawnThere_data();
    void PointsFindTheCharactersDrawnThere();
    void RightToLeftCharactersReadFromTheRight();
    void LinesAndWordsAsDrawn_data();
    void LinesAndWordsAsDrawn();
    void BoundsAreTheControlOnScreen();
    void AnswersFollowTheMarkup();
};

void AccessibleTextTest::ParameterCharactersLieInTheirParameter_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("left to right") << "text <A href=\"p\">param</A> after"
                                   << "p"
                                   << "param";
    QTest::newRow("second line") << "first line<BR>and <A href=\"q\">value</A>"
                                 << "q"
                                 << "value";
    QTest::newRow("right to left") << kHebrew << "b"
                                   << "עולם";
    QTest::newRow("right-aligned") << "<P align=\"right\">x <A href=\"r\">right</A>"
                                   << "r"
                                   << "right";
}

// The characters are found by searching the plain text for the value, so a row's value must not
// occur before its parameter. In "text param after" the search gives 5, and offsets 5 to 9 are
// checked.
void AccessibleTextTest::ParameterCharactersLieInTheirParameter()
{
    QFETCH(QString, markup);
    QFETCH(QString, name);
    QFETCH(QString, value);
    Host host(markup, 300);
    const QRect param = host.OnScreen(host.control->ParamRect(name));
    const int start = host.control->PlainText().indexOf(value);
    QVERIFY(!param.isEmpty() && start >= 0);
    for (int offset = start; offset < start + value.size(); ++offset) {
        const QRect rect = host.Text()->characterRect(offset);
        QVERIFY2(!rect.isEmpty() && param.contains(rect),
                 qPrintable(QString("%1 at %2 not in the parameter").arg(offset).arg(rect.x())));
    }
}

// A drawn offset must have a rectangle whose centre leads back to it; an undrawn one must have an
// empty rectangle.
void AccessibleTextTest::PointsFindTheCharactersDrawnThere_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("drawn");
    QTest::addColumn<QList<int>>("undrawn");
    // Offsets 4, 5 and 6 cross from plain to bold text, 9 ends the bold word and 15 is the last
    // character.
    QTest::newRow("left to right") << "Hello <B>bold</B> world" << 300 << 100 << QList<int>{0, 4, 5, 6, 9, 15}
                                   << QList<int>{};
    // 14 is the first character after the wrap and 19 the first after the line break, which at 18
    // has no rectangle of its own.
    QTest::newRow("wrapped") << kWords << ThreeWordsWide() << 100 << QList<int>{0, 8, 14, 17, 19, 22} << QList<int>{18};
    QTest::newRow("right to left") << kHebrew << 300 << 100 << QList<int>{0, 1, 3, 4, 5, 8} << QList<int>{};
    // Offsets 1 and 3 are the tabs themselves, which have a place like a letter.
    QTest::newRow("tabs") << "a\tb\tc d" << 300 << 100 << QList<int>{0, 1, 2, 3, 4, 6} << QList<int>{};
    // 2 is the line break; -1 and 5 lie outside the five characters and must give an empty
    // rectangle too.
    QTest::newRow("line break") << "ab<BR>cd" << 300 << 100 << QList<int>{0, 1, 3, 4} << QList<int>{2, -1, 5};
    // Only the first line fits; the rest is laid out but not drawn.
    QTest::newRow("below the bottom") << "top<BR>middle<BR>bottom" << 300 << 20 << QList<int>{0, 2}
                                      << QList<int>{3, 6, 11};
}

void AccessibleTextTest::PointsFindTheCharactersDrawnThere()
{
    QFETCH(QString, markup);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<int>, drawn);
    QFETCH(QList<int>, undrawn);
    Host host(markup, width, height);
    const QRect bounds = host.Reader()->rect();
    for (const int offset : drawn) {
        const QRect rect = host.Text()->characterRect(offset);
        QVERIFY2(!rect.isEmpty() && bounds.contains(rect), qPrintable(QString::number(offset)));
        QCOMPARE(host.Text()->offsetAtPoint(rect.center()), offset);
    }
    for (const int offset : undrawn)
        QVERIFY2(host.Text()->characterRect(offset).isEmpty(), qPrintable(QString::number(offset)));
    QCOMPARE(host.Text()->offsetAtPoint(bounds.topLeft() - QPoint(1, 1)), -1);
    // QRect's bottomRight is still inside the control, but there is no text there.
    QCOMPARE(host.Text()->offsetAtPoint(bounds.bottomRight()), -1);
}

// In right-to-left text a later offset lies further left. Offset 5 opens the second word, and the
// equal tops show that both words share a line, so its place is not due to a wrap.
void AccessibleTextTest::RightToLeftCharactersReadFromTheRight()
{
    Host host(kHebrew, 300);
    const QRect first = host.Text()->characterRect(0);
    const QRect second = host.Text()->characterRect(1);
    const QRect secondWord = host.Text()->characterRect(5);
    QVERIFY(second.right() < first.left());
    QVERIFY(secondWord.right() < second.left());
    QCOMPARE(first.top(), secondWord.top());
}

void AccessibleTextTest::LinesAndWordsAsDrawn_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("step"); // -1: before, 0: at, 1: after
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedStart");
    const int line = QAccessible::LineBoundary;
    const int word = QAccessible::WordBoundary;
    // "one two three four\nfive", wrapped after "three ".
    QTest::newRow("first line") << 5 << line << 0 << "one two three " << 0;
    QTest::newRow("wrapped line") << 15 << line << 0 << "four\n" << 14;
    // A line break belongs to the line it ends, so 18 still gives "four".
    QTest::newRow("its line break") << 18 << line << 0 << "four\n" << 14;
    QTest::newRow("last line") << 21 << line << 0 << "five" << 19;
    QTest::newRow("at the end") << 23 << line << 0 << "five" << 19;
    QTest::newRow("line before") << 20 << line << -1 << "four\n" << 14;
    QTest::newRow("line after") << 3 << line << 1 << "four\n" << 14;
    // There is no such line: the text is empty, and start and end are both -1.
    QTest::newRow("none before") << 2 << line << -1 << "" << -1;
    QTest::newRow("none after") << 20 << line << 1 << "" << -1;
    QTest::newRow("word") << 5 << word << 0 << "two" << 4;
    QTest::newRow("word on the wrapped line") << 16 << word << 0 << "four" << 14;
}

void AccessibleTextTest::LinesAndWordsAsDrawn()
{
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(int, step);
    QFETCH(QString, expected);
    QFETCH(int, expectedStart);
    Host host(kWords, ThreeWordsWide());
    QCOMPARE(host.control->PlainText(), QString("one two three four\nfive"));
    QAccessibleTextInterface* text = host.Text();
    const auto type = static_cast<QAccessible::TextBoundaryType>(boundary);
    // -2 is no valid answer, so an offset left unset cannot pass for the -1 of nothing found.
    int start = -2;
    int end = -2;
    const QString found = step < 0   ? text->textBeforeOffset(offset, type, &start, &end)
                          : step > 0 ? text->textAfterOffset(offset, type, &start, &end)
                                     : text->textAtOffset(offset, type, &start, &end);
    QCOMPARE(found, expected);
    QCOMPARE(start, expectedStart);
    // The end is exclusive: "four" and its break start at 14 and are 5 characters long, so the end
    // is 19.
    QCOMPARE(end, expectedStart < 0 ? -1 : expectedStart + expected.size());
}

// The bounds follow the control on the screen, in a right-to-left window too.
void AccessibleTextTest::BoundsAreTheControlOnScreen()
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Host host(kHebrew, 300);
        host.window.setLayoutDirection(direction);
        const QRect screen(host.control->mapToGlobal(QPoint(0, 0)), host.control->size());
        QCOMPARE(host.Reader()->rect(), screen);
        for (int offset = 0; offset < host.Text()->characterCount(); ++offset) {
            const QRect rect = host.Text()->characterRect(offset);
            QVERIFY(rect.isEmpty() || screen.contains(rect));
        }
    }
}

// The places found for one layout are not those of the next.
void AccessibleTextTest::AnswersFollowTheMarkup()
{
    Host host(kWords, ThreeWordsWide());
    QAccessibleTextInterface* text = host.Text();
    // A rectangle and a line are asked for first, so that answers for the old layout have been
    // given before the markup changes.
    const QRect first = text->characterRect(0);
    int start = 0, end = 0;
    QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QString("one two three "));
    // The leading break shifts the offsets by one and the text down a line: what was 0 is now 1,
    // lower but at the same left edge. The interface fetched before the change must answer for the
    // new layout.
    host.control->setText("<BR>" + kWords);
    const QRect moved = text->characterRect(1); // after the line break
    QVERIFY(moved.top() > first.top());
    QCOMPARE(moved.left(), first.left());
    QCOMPARE(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end), QString("one two three "));
    QCOMPARE(start, 1);
}

QTEST_MAIN(AccessibleTextTest)
#include "AccessibleTextTest.moc"
