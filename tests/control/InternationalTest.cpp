// The control with right-to-left and translated text: the direction the
// owner chooses, keys and pop-ups that follow the screen, and a translation
// that keeps the user's values.
#include "tests/DemoControl.h"

#include "lumetta/PopupListBox.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace lumetta;

namespace {

// This point lies up and to the left of the window that Host opens at (284, 184), so a pointer
// parked here rests on neither the window nor the control.
const QPoint kOutside(20, 20);
// Hebrew, read from the right: "a" rightmost, then "b", then "c".
const char* const kHebrew = "<A href=\"a\">שלום</A> <A href=\"b\">עולם</A> <A href=\"c\">סוף</A>";

// The window comes first because the control's initializer needs its address. The control is a
// child of the window, which deletes it, so the plain pointer needs no delete.
struct Host {
    QWidget window;
    TLumetta* control = new TLumetta(&window);

    explicit Host(const QString& markup)
    {
        window.setGeometry(284, 184, 420, 120);
        QCursor::setPos(kOutside);
        control->setGeometry(10, 10, 400, 100);
        control->setProperty("HTMLText", QStringList{markup});
        window.show();
        // A constructor has no way to report failure to the running test, so a window that is not
        // exposed in time aborts the whole program.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }

    TRect RectOf(const std::string& name) const { return test::ParamRectOf(*control, name); }
    void Press(const std::string& name)
    {
        // The centre is worked out once, before the press, so the release goes to the same point
        // even if the press changes something on the screen.
        const QPoint at = test::ParamCentre(*control, name);
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        QTest::mouseRelease(control, Qt::LeftButton, {}, at);
    }
};

} // namespace

class InternationalTest : public QObject {
    Q_OBJECT

private slots:
    void TextDirectionIsAPropertyThatNotifies();
    void ParagraphsReadInTheChosenDirection_data();
    void ParagraphsReadInTheChosenDirection();
    void LeftAndRightFollowTheScreenAndTabTheMarkup();
    void PopupsOpenBelowTheRightEdgeOfARightToLeftParameter();
    void TranslatedTextKeepsTheValues();
};

void InternationalTest::TextDirectionIsAPropertyThatNotifies()
{
    TLumetta control;
    QCOMPARE(control.textDirection(), Qt::LayoutDirectionAuto);
    QSignalSpy changed(&control, &TLumetta::textDirectionChanged);
    // setProperty() returns true only for a declared property that accepts the value. An
    // undeclared name would become a dynamic property and return false.
    QVERIFY(control.setProperty("textDirection", QVariant::fromValue(Qt::RightToLeft)));
    QCOMPARE(control.textDirection(), Qt::RightToLeft);
    control.setTextDirection(Qt::RightToLeft);
    // The first change notifies; setting the same direction again adds nothing, so the count stays
    // at 1.
    QCOMPARE(changed.count(), 1);
}

void InternationalTest::ParagraphsReadInTheChosenDirection_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<Qt::LayoutDirection>("textDirection");
    QTest::addColumn<Qt::LayoutDirection>("layoutDirection");
    QTest::addColumn<bool>("atTheRight");
    const QString latin = "Back up <A href=\"p\">daily</A>";
    const QString hebrew = "גבה <A href=\"p\">כל יום</A>";
    const QString digits = "<A href=\"p\">12</A> 34";
    QTest::newRow("latin, auto") << latin << Qt::LayoutDirectionAuto << Qt::LeftToRight << false;
    QTest::newRow("hebrew, auto") << hebrew << Qt::LayoutDirectionAuto << Qt::LeftToRight << true;
    // The chosen direction outweighs the letters: Latin text set to right-to-left still lands at
    // the right edge.
    QTest::newRow("latin, right to left") << latin << Qt::RightToLeft << Qt::LeftToRight << true;
    QTest::newRow("hebrew, left to right") << hebrew << Qt::LeftToRight << Qt::LeftToRight << false;
    // A paragraph without letters takes the control's layout direction.
    QTest::newRow("digits, auto") << digits << Qt::LayoutDirectionAuto << Qt::LeftToRight << false;
    QTest::newRow("digits, auto, right-to-left layout") << digits << Qt::LayoutDirectionAuto << Qt::RightToLeft << true;
}

void InternationalTest::ParagraphsReadInTheChosenDirection()
{
    QFETCH(QString, markup);
    QFETCH(Qt::LayoutDirection, textDirection);
    QFETCH(Qt::LayoutDirection, layoutDirection);
    QFETCH(bool, atTheRight);
    Host host(markup);
    host.control->setLayoutDirection(layoutDirection);
    host.control->setTextDirection(textDirection);
    const TRect rect = host.RectOf("p");
    const int width = host.control->width();
    // The control is 400 wide, so the limits are 300 and 100. A parameter at the right must end
    // beyond 300 and start at 100 or later; one at the left must start before 100 and end by 300.
    QCOMPARE(rect.Right > width * 3 / 4, atTheRight);
    QCOMPARE(rect.Left < width / 4, !atTheRight);
}

void InternationalTest::LeftAndRightFollowTheScreenAndTabTheMarkup()
{
    Host host(kHebrew);
    host.control->setFocus();
    // Focus arrives only once the window system has activated the window, so the check polls
    // instead of looking once.
    QTRY_VERIFY(host.control->hasFocus());
    host.control->SetFocusedParam(0);
    // Index 0 is "a", the rightmost word, so Left moves to "b" at index 1 and then to "c" at index
    // 2.
    QTest::keyClick(host.control, Qt::Key_Left);
    QCOMPARE(host.control->FocusedParam(), 1);
    QTest::keyClick(host.control, Qt::Key_Left);
    QCOMPARE(host.control->FocusedParam(), 2);
    QTest::keyClick(host.control, Qt::Key_Left); // the leftmost stays
    QCOMPARE(host.control->FocusedParam(), 2);
    QTest::keyClick(host.control, Qt::Key_Right);
    QCOMPARE(host.control->FocusedParam(), 1);
    // Tab goes from 1 to 2 although "c" lies further left, because it counts in markup order.
    QTest::keyClick(host.control, Qt::Key_Tab);
    QCOMPARE(host.control->FocusedParam(), 2);
    QTest::keyClick(host.control, Qt::Key_Backtab);
    QCOMPARE(host.control->FocusedParam(), 1);
}

void InternationalTest::PopupsOpenBelowTheRightEdgeOfARightToLeftParameter()
{
    Host host(kHebrew);
    host.control->OnParamPopup = [](QObject*, const std::string& href, TStringList& values, bool& doPopup) {
        // Turning "b" down here leaves its press to the list box, which the second half of the
        // test needs.
        doPopup = href == "a";
        values.Add("שבוע");
    };
    host.control->OnParamList = [](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        doPopup = true;
        values.Add("חודש");
    };
    const TRect a = host.RectOf("a");
    const QPoint aCorner = host.control->mapToGlobal(QPoint(a.Right, a.Bottom));
    host.Press("a");
    QMenu* menu = host.control->ValueMenu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
    // QRect::right() is the last pixel inside, while TRect's Right is one past it, hence the + 1:
    // a menu at 100 that is 50 wide has right() 149 and its edge at 150.
    QCOMPARE(QPoint(menu->geometry().right() + 1, menu->geometry().top()), aCorner);
    // An open pop-up takes the mouse input, so the menu has to go before "b" is pressed.
    menu->close();

    const TRect b = host.RectOf("b");
    host.Press("b");
    TPopupListBox* list = host.control->ValueListBox();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(QPoint(list->geometry().right() + 1, list->geometry().top()),
             host.control->mapToGlobal(QPoint(b.Right, b.Bottom)));
    QTest::keyClick(list, Qt::Key_Escape);
}

void InternationalTest::TranslatedTextKeepsTheValues()
{
    Host host("Back up <A href=\"time\">every day</A> to <A href=\"disk\">Disk</A> <A href=\"gone\">x</A>");
    // Both values differ from the defaults in either text, so a kept value can't be mistaken for a
    // translated one.
    host.control->SetParamValue("time", std::string("every week"));
    host.control->SetParamValue("disk", std::string("Tape & more"));
    QSignalSpy changed(host.control, &TLumetta::htmlTextChanged);
    // Values are matched by name: "time" and "disk" keep what was set, "new" shows the
    // translation's own text, and "gone" disappears with its anchor. The line break in the string
    // splits it into two lines.
    host.control->setTextKeepingValues(
        QString::fromUtf8("גבה <A href=\"time\">כל יום</A>\nאל <A href=\"disk\">דיסק</A> <A href=\"new\">חדש</A>"));
    QCOMPARE(host.control->GetParamValue(QString("time")), QString("every week"));
    QCOMPARE(host.control->GetParamValue(QString("disk")), QString("Tape & more"));
    QCOMPARE(host.control->GetParamValue(QString("new")), QString::fromUtf8("חדש"));
    QCOMPARE(host.control->ParamNames(), (QStringList{"time", "disk", "new"}));
    QCOMPARE(host.control->HTMLText().Count(), 2);
    QVERIFY(changed.count() >= 1);
}

QTEST_MAIN(InternationalTest)
#include "InternationalTest.moc"
