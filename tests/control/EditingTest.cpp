// Hover, enter and exit, hints and parameter editing, driven with real
// mouse moves, presses and key presses on the demo's markup and settings.
#include "tests/DemoControl.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>

using namespace lumetta;

namespace {

// The control with its hint request open to the tests and a record of what it repaints. Drawing
// itself is left to the base class, so the tests see the real control's behaviour.
class TestLumetta : public TLumetta {
public:
    using TLumetta::HintShow;
    using TLumetta::THintInfo;
    // Grows with each paint event until a test clears it. Tests let pending paints run, clear it,
    // act, and then compare, so that it holds only what the action repainted.
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted += event->region();
        TLumetta::paintEvent(event);
    }
};

const QPoint kOutside(20, 20); // on the screen, off every window

// A window with the demo's control at (16, 16), its client origin on the
// screen at (300, 200), and an event log.
struct DemoHost {
    QWidget window;
    // Created without a parent and handed to the window in the constructor, which makes the window
    // its owner: it is deleted with the window unless a test moves it elsewhere first.
    TestLumetta* control = new TestLumetta;
    std::vector<std::string> log;

    DemoHost()
    {
        window.setGeometry(284, 184, 420, 200);
        // The mouse position outlives a test. Without this a window could open under the mouse
        // where the last test left it, and the control would start out hovered.
        QCursor::setPos(kOutside); // the mouse starts off the window
        control->setParent(&window);
        control->setGeometry(16, 16, 385, 145);
        todo::SetUp(*control);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        // The handlers are set after the window is shown, so nothing from the set-up lands in the
        // log. They capture this, so the host must stay where it is while they can be called;
        // tests that need to end it early hold it by pointer.
        control->OnParamEnter = [this](QObject*, const std::string& h, const std::string& v) {
            log.push_back("enter " + h + "=" + v);
        };
        control->OnParamExit = [this](QObject*, const std::string& h, const std::string& v) {
            log.push_back("exit " + h + "=" + v);
        };
        // Also logs the value stored at the moment of the event, which tells whether the choice
        // was reported before or after it was written. The menu reports before, the list box
        // after.
        control->OnParamSelect = [this](QObject*, const std::string& h, const std::string& v) {
            log.push_back("select " + h + "=" + v + " (stored " + control->GetParamValue(h) + ")");
        };
        control->OnParamChanged = [this](QObject*, const std::string& h, const std::string& o, const std::string& n) {
            log.push_back("changed " + h + " " + o + "->" + n);
        };
    }

    TRect RectOf(const std::string& name) const { return test::ParamRectOf(*control, name); }
    QPoint PointOf(const std::string& name) const { return test::ParamCentre(*control, name); }

    // Moves the mouse itself, as a user does; QCursor follows.
    void MoveTo(QPoint at) { QTest::mouseMove(control, at); }
    // The control hears of the mouse entering or leaving it from the event loop.
    void HearEnterOrLeave() { QCoreApplication::sendPostedEvents(control, QEvent::MetaCall); }
    // The point is worked out again for the release, since what the press sets off may move the
    // parameter. The parameter must still exist then, or ParamRectOf stops the program. Neither
    // event moves QCursor, so a press alone does not count as a move onto the parameter.
    void Press(const std::string& name, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(control, button, {}, PointOf(name));
        QTest::mouseRelease(control, button, {}, PointOf(name));
    }

    // Empties the log as it returns it, so each comparison covers only the events since the one
    // before.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

const QPoint kNoParameter(6, 6); // inside the frame, on the title

using Log = std::vector<std::string>;

// Built from the size and not from two corners, because QRect counts its right and bottom edges as
// inside the rectangle.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

} // namespace

// A failing log comparison shows both logs, one event a line.
template <> char* QTest::toString(const Log& log)
{
    std::string text;
    for (const std::string& line : log)
        text += "\n    " + line;
    // QtTest frees the returned string with delete[], so it must be allocated the way qstrdup does
    // it.
    return qstrdup(text.c_str());
}

// Each test builds its own DemoHost, so no handler, log or markup carries over. The mouse and the
// tool tip are shared by the whole program: DemoHost moves the mouse away, and a test that shows a
// hint hides it again.
class EditingTest : public QObject {
    Q_OBJECT

private slots:
    void EnterAndExit();
    void LeavingTheControl();
    void OwnersCursorIsKept();
    void HoverRepaintsOnlyTheParametersEnteredAndLeft();
    void HoverRepaintShowsWhatAWholePaintShows();
    void NoHoverRepaintsNothing();
    void Hints();
    void HintReachesTheScreen();
    void ClickStage();
    void ClickThatCannotRewriteChangesNothing();
    void MenuStage();
    void MenuValuesLoseTheirAmpersands();
    void ListBoxOpensBelowTheParameter();
    void ListBoxWidthFitsItsItems();
    void ListBoxKeys();
    void ListBoxClick();
    void ListBoxHidesWhenClickedOutside();
    void StagesRunInOrder();
    void WindowClosesWithTheListOpen();
    void ListBoxOutlivesTheWindowItWasShownIn();
    void ValuesReachTheOwnerAsWritten_data();
    void ValuesReachTheOwnerAsWritten();
    void ClickKeepsLineBreaks();
    void HintsArePlainText_data();
    void HintsArePlainText();
    void HintLetsTheMouseThrough();
    void CatchesUpWithTheMouseWhenAPopupCloses_data();
    void CatchesUpWithTheMouseWhenAPopupCloses();
    void ChoiceIsReportedAfterCatchingUp();
    void MouseComingToRestIsTracked();
    void PressThatClosesTheListIsHandledWhereItHappened();
    void WriteWhileHoveredRepaintsOldAndNewRect_data();
    void WriteWhileHoveredRepaintsOldAndNewRect();
    void ImageErrorsStayInTheControl_data();
    void ImageErrorsStayInTheControl();
    void MarkupChangeDropsTheHover();
    void ChoiceForAParameterThatIsGoneIsNotReported_data();
    void ChoiceForAParameterThatIsGoneIsNotReported();
};

// Only a change of parameter is an event: a move of one pixel within "time" logs nothing, and an
// exit is logged only when the mouse ends up over no parameter. The hand cursor comes with the
// first parameter and goes with the exit.
void EditingTest::EnterAndExit()
{
    DemoHost host;
    host.MoveTo(kNoParameter);
    host.MoveTo(host.PointOf("time"));
    QCOMPARE(host.control->Cursor(), crHandPoint);
    host.MoveTo(host.PointOf("time") + QPoint(1, 0));
    host.MoveTo(host.PointOf("tool")); // straight onto another: no exit for the first
    host.MoveTo(kNoParameter);
    QCOMPARE(host.TakeLog(), (Log{"enter time=every day", "enter tool=Tessera", "exit tool=Tessera"}));
    QCOMPARE(host.control->Cursor(), crDefault);
    // Cursor() is the control's own property; this checks that the widget's real cursor followed
    // it.
    QCOMPARE(host.control->cursor().shape(), Qt::ArrowCursor);
}

// Leaving the control reports the exit and drops the hover at once but keeps the hand cursor. The
// next move over plain text then finds the hand still set, restores the default cursor and reports
// a second exit, whose name and value are empty because no parameter was hovered any more.
void EditingTest::LeavingTheControl()
{
    DemoHost host;
    host.MoveTo(host.PointOf("os"));
    QVERIFY(host.control->HoverIndex() != -1);
    // In the window but outside the control, which covers 16 to 400 across and 16 to 160 down.
    QTest::mouseMove(&host.window, QPoint(5, 190));
    // The leave is handled by a posted call, so the hover is still the old one until that call is
    // delivered.
    host.HearEnterOrLeave();
    QCOMPARE(host.control->HoverIndex(), -1);
    QCOMPARE(host.control->Cursor(), crHandPoint); // leaving keeps the cursor
    host.MoveTo(kNoParameter);
    QCOMPARE(host.TakeLog(), (Log{"enter os=Linux", "exit os=Linux", "exit ="}));
    QCOMPARE(host.control->Cursor(), crDefault);
}

// A cursor set by the owner is still there after a parameter has been entered and left. With no
// hand cursor to take back, leaving the control later adds no exit with an empty name, unlike in
// LeavingTheControl.
void EditingTest::OwnersCursorIsKept()
{
    DemoHost host;
    const TCursor cross = -3;
    host.control->SetCursor(cross);
    host.MoveTo(host.PointOf("time"));
    host.MoveTo(kNoParameter);
    QCOMPARE(host.control->Cursor(), cross);
    QTest::mouseMove(&host.window, QPoint(5, 190));
    host.HearEnterOrLeave();
    QCOMPARE(host.TakeLog(), (Log{"enter time=every day", "exit time=every day"}));
}

// A move within a parameter repaints nothing; a move onto another repaints exactly the two
// rectangles, not the area that encloses them.
void EditingTest::HoverRepaintsOnlyTheParametersEnteredAndLeft()
{
    DemoHost host;
    host.MoveTo(host.PointOf("time"));
    // Lets the repaint caused by entering "time" happen before the record is cleared; otherwise it
    // would be counted with the next move.
    QTest::qWait(20);
    host.control->painted = {};
    host.MoveTo(host.PointOf("time") + QPoint(1, 0));
    QTest::qWait(20);
    QVERIFY(host.control->painted.isEmpty());
    host.MoveTo(host.PointOf("tool"));
    const QRegion expected = QRegion(ToQRect(host.RectOf("time"))) + ToQRect(host.RectOf("tool"));
    // Repaints arrive later from the event loop, so the comparison is retried until they have.
    QTRY_COMPARE(host.control->painted, expected);
}

// The two parameters' rectangles are drawn one by one: what the screen holds
// afterwards is what painting the whole control draws.
void EditingTest::HoverRepaintShowsWhatAWholePaintShows()
{
    DemoHost host;
    host.MoveTo(host.PointOf("time"));
    QTest::qWait(20);
    host.control->painted = {};
    host.MoveTo(host.PointOf("tool"));
    // Two separate rectangles show that the repaint was a partial one. If the whole control had
    // been painted, the comparison below would prove nothing about drawing piece by piece.
    QTRY_COMPARE(host.control->painted.rectCount(), 2);
    // Taken from the screen and not by rendering the control, because a render would paint
    // everything afresh and hide what the partial repaints left there.
    const QImage shown = host.window.screen()
                             ->grabWindow(host.window.winId())
                             .toImage()
                             .copy(host.control->geometry())
                             .convertToFormat(QImage::Format_RGB32);
    // Same pixel format as the grabbed picture, so that the two compare pixel by pixel. The fill
    // matters because a new QImage starts with undefined contents.
    QImage whole(host.control->size(), QImage::Format_RGB32);
    whole.fill(Qt::white);
    host.control->render(&whole);
    QCOMPARE(shown, whole);
}

// Turning the hover off stops only the hover drawing. The enter and exit events are the same as
// with it on.
void EditingTest::NoHoverRepaintsNothing()
{
    DemoHost host;
    host.control->SetHover(false);
    QTest::qWait(20);
    host.control->painted = {};
    host.MoveTo(host.PointOf("time"));
    host.MoveTo(host.PointOf("tool"));
    host.MoveTo(kNoParameter);
    QTest::qWait(20);
    QVERIFY(host.control->painted.isEmpty());
    QCOMPARE(host.TakeLog(), (Log{"enter time=every day", "enter tool=Tessera", "exit tool=Tessera"}));
}

// HintShow takes a prepared request, changes its text and position when the mouse is over a
// parameter, and returns whether to show the hint. The parameter's name is the default text, and
// OnParamHint can replace the text or refuse the hint.
void EditingTest::Hints()
{
    DemoHost host;
    // The text and position are marks that would not come from the control, so it shows if the
    // request was touched.
    TestLumetta::THintInfo info{QPoint(50, 40), QPoint(1, 1), "own"};
    // Over no parameter the request stays as prepared.
    QVERIFY(host.control->HintShow(info));
    QCOMPARE(info.HintStr, std::string("own"));
    QCOMPARE(info.HintPos, QPoint(1, 1));

    info.CursorPos = host.PointOf("time");
    QVERIFY(host.control->HintShow(info));
    QCOMPARE(info.HintStr, std::string("time"));
    // The hint stands 10 pixels right of the mouse and 10 above it, in screen coordinates.
    QCOMPARE(info.HintPos, host.control->mapToGlobal(info.CursorPos) + QPoint(10, -10));

    // Covers three answers: a text of its own for "os", an empty text that may still be shown for
    // "time", and a refusal for "tool".
    host.control->OnParamHint = [](QObject*, const std::string& href, std::string& hint, bool& show) {
        hint = href == "os" ? "Select operating system" : "";
        show = href != "tool";
    };
    struct Case {
        const char* name;
        bool show;
        const char* hint;
    };
    // The same request is used for all three, so the text left by "os" would show up in the next
    // case if an empty answer did not replace it.
    for (const Case& c : {Case{"os", true, "Select operating system"}, {"time", true, ""}, {"tool", false, ""}}) {
        info.CursorPos = host.PointOf(c.name);
        QCOMPARE(host.control->HintShow(info), c.show);
        QCOMPARE(info.HintStr, std::string(c.hint));
    }

    host.control->OnParamHint = nullptr;
    // With the client origin at (300, 200) and the mouse at (50, 40) on a
    // parameter, the hint stands at (360, 230).
    host.control->HTMLText().SetLines({"<FONT size=\"40\"><A href=\"big\">wwwwwwww</A></FONT>"});
    info.CursorPos = QPoint(50, 40);
    QCOMPARE(host.control->mapToGlobal(QPoint(0, 0)), QPoint(300, 200));
    QVERIFY(host.control->HintShow(info));
    QCOMPARE(info.HintPos, QPoint(360, 230));
    QCOMPARE(info.HintStr, std::string("big"));
}

// Sends the tool tip request that Qt itself would send, so the way from the event to QToolTip is
// covered as well as HintShow. An empty hint text takes a visible tip away.
void EditingTest::HintReachesTheScreen()
{
    DemoHost host;
    const QPoint at = host.PointOf("time");
    QHelpEvent request(QEvent::ToolTip, at, host.control->mapToGlobal(at));
    QApplication::sendEvent(host.control, &request);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("time"));
    host.control->OnParamHint = [](QObject*, const std::string&, std::string& hint, bool&) { hint.clear(); };
    QApplication::sendEvent(host.control, &request);
    // QToolTip hides with a short delay, so this has to wait.
    QTRY_VERIFY(!QToolTip::isVisible());
}

// The click handler gets the value by reference. If it comes back different, the control writes it
// into the markup and reports the change; if not, nothing is written.
void EditingTest::ClickStage()
{
    DemoHost host;
    host.control->OnParamClick = [&host](QObject*, const std::string& href, std::string& value) {
        host.log.push_back("click " + href + "=" + value);
        if (href == "backup")
            value = value == "Yes" ? "No" : "Yes";
        if (href == "send")
            value = "yes"; // letter case alone is a change
    };
    host.Press("time");
    QCOMPARE(host.TakeLog(), (Log{"click time=every day"}));
    // The line count of the demo's markup; a rewrite that split or joined lines would change it.
    QCOMPARE(host.control->HTMLText().Count(), 14); // unchanged: no rewrite

    // Any other button than the left one would do as little harm to the result: the right button
    // runs the click stage too.
    host.Press("backup", Qt::RightButton);
    QCOMPARE(host.TakeLog(), (Log{"click backup=Yes", "changed backup Yes->No"}));
    QCOMPARE(host.control->HTMLText().Count(), 14); // only the value is rewritten
    QCOMPARE(host.control->GetParamValue("backup"), std::string("No"));
    // The test for a change is exact, so "Yes" to "yes" is reported, although the list box ignores
    // letter case when it preselects.
    host.Press("send");
    QCOMPARE(host.TakeLog(), (Log{"click send=Yes", "changed send Yes->yes"}));
}

// The value holds a nested tag, so it cannot be replaced as plain text. The handler's new value is
// dropped: no change is reported, and the markup stays as it was to the letter.
void EditingTest::ClickThatCannotRewriteChangesNothing()
{
    DemoHost host;
    host.control->HTMLText().SetLines({"<A href=\"x\">v<B>w</B></A>", "tail"});
    host.control->OnParamClick = [](QObject*, const std::string&, std::string& value) { value = "new"; };
    host.Press("x");
    QCOMPARE(host.TakeLog(), Log{});
    QCOMPARE(host.control->HTMLText().Lines(), (std::vector<std::string>{"<A href=\"x\">v<B>w</B></A>", "tail"}));
}

// The menu opens when the handler sets doPopup, not when it adds values: "tool" gets no menu
// because the handler leaves the flag alone, while "tosend" gets an empty one.
void EditingTest::MenuStage()
{
    DemoHost host;
    host.control->OnParamPopup = [](QObject*, const std::string& href, TStringList& values, bool& doPopup) {
        if (href == "time") {
            doPopup = true;
            for (const char* v : {"every day", "every week", "every month", "every hour"})
                values.Add(v);
        }
        if (href == "tosend")
            doPopup = true; // and no values: an empty menu all the same
    };
    host.Press("tool");
    QVERIFY(!host.control->ValueMenu()->isVisible());

    host.Press("time");
    QMenu* menu = host.control->ValueMenu();
    QTRY_VERIFY(menu->isVisible());
    const TRect rect = host.RectOf("time");
    // The menu's top left corner is the parameter's bottom left corner, taken to the screen.
    QCOMPARE(menu->pos(), host.control->mapToGlobal(QPoint(rect.Left, rect.Bottom)));
    QCOMPARE(menu->actions().size(), 4);
    // Triggering the action makes the choice without a key or click, so the menu stays open and
    // the test has to close it.
    menu->actions().at(1)->trigger();
    // The menu reports the selection before it writes the value: the select event still sees
    // "every day" stored, and the change follows.
    QCOMPARE(host.TakeLog(), (Log{"select time=every week (stored every day)", "changed time every day->every week"}));
    QCOMPARE(host.control->GetParamValue("time"), std::string("every week"));
    menu->close();

    host.Press("time");
    QTRY_VERIFY(menu->isVisible());
    menu->actions().at(1)->trigger(); // the current value: selected, not changed
    // A choice of the current value is still reported as a selection, but no change follows.
    QCOMPARE(host.TakeLog(), (Log{"select time=every week (stored every week)"}));
    menu->close();

    host.Press("tosend");
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 0);
    menu->close();
}

// In a menu text an ampersand marks a shortcut letter and is not part of the value. Each one is
// dropped before the value is stored, at the start, in the middle and at the end: "&f&a&x&"
// becomes "fax".
void EditingTest::MenuValuesLoseTheirAmpersands()
{
    DemoHost host;
    host.control->OnParamPopup = [](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        doPopup = true;
        values.Add("&f&a&x&");
    };
    host.Press("tosend");
    QTRY_VERIFY(host.control->ValueMenu()->isVisible());
    host.control->ValueMenu()->actions().at(0)->trigger();
    QCOMPARE(host.control->GetParamValue("tosend"), std::string("fax"));
    host.control->ValueMenu()->close();
}

namespace {

// The demo's software in a list box, for every parameter but the operating
// system; copies of it make a list longer than the box.
void OfferSoftware(TLumetta& control, int copies = 1)
{
    // The count is captured by value because the handler is called long after this function has
    // returned.
    control.OnParamList = [copies](QObject*, const std::string& href, TStringList& values, bool& doPopup) {
        // Leaves doPopup as it came, so no list opens for "os". Tests use that parameter as a
        // place for the mouse to go that has no list of its own.
        if (href == "os")
            return;
        doPopup = true;
        for (int i = 0; i < copies; ++i)
            for (const std::string& value : todo::kSoftwareValues)
                values.Add(value);
    };
}

QString SelectedText(TPopupListBox& list)
{
    // Reads the selection and not the current row, since the tests need to tell "nothing selected"
    // apart from a choice.
    const auto selected = list.selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace

// Follows the list box through opening and Escape: its place, its owner, the preselected item and
// the window it is attached to while shown.
void EditingTest::ListBoxOpensBelowTheParameter()
{
    DemoHost host;
    OfferSoftware(*host.control);
    TPopupListBox& list = *host.control->ValueListBox();
    host.Press("os");
    QVERIFY(!list.isVisible());

    host.control->SetParamValue("sw", "vantor"); // preselection ignores letter case
    host.Press("sw");
    QTRY_VERIFY(list.isVisible());
    const TRect rect = host.RectOf("sw");
    QCOMPARE(list.pos(), host.control->mapToGlobal(QPoint(rect.Left, rect.Bottom)));
    // While shown the list box is a child of the control's window. Escape detaches it again,
    // whereas a click outside only hides it, as ListBoxHidesWhenClickedOutside checks.
    QCOMPARE(list.parentWidget(), &host.window);
    QCOMPARE(list.ListParam, std::string("sw"));
    QCOMPARE(list.OwnerLabel, host.control);
    QCOMPARE(list.count(), 6);
    QCOMPARE(SelectedText(list), QStringLiteral("Vantor"));
    QCOMPARE(list.height(), 100);
    QTest::keyClick(&list, Qt::Key_Escape);
    QVERIFY(!list.isVisible());
    QCOMPARE(list.parentWidget(), nullptr);

    // A value that is not among the items opens the list with nothing selected, rather than with
    // the first item.
    host.control->SetParamValue("tool", "none of them");
    host.Press("tool");
    QTRY_VERIFY(list.isVisible());
    QCOMPARE(SelectedText(list), QString());
    QTest::keyClick(&list, Qt::Key_Escape);
}

// The width is that of the widest item plus 10 pixels, and the scroll bar's width is added only
// when the items do not fit the height.
void EditingTest::ListBoxWidthFitsItsItems()
{
    DemoHost host;
    TPopupListBox& list = *host.control->ValueListBox();
    OfferSoftware(*host.control);
    host.Press("tool");
    QTRY_VERIFY(list.isVisible());
    const int widest = list.fontMetrics().horizontalAdvance(QStringLiteral("Forgewright")) + 10;
    QCOMPARE(list.width(), widest);
    QTest::keyClick(&list, Qt::Key_Escape);

    // Five copies of the six values make 30 items, so the list needs its scroll bar.
    OfferSoftware(*host.control, 5); // more than a hundred pixels of items
    host.Press("tool");
    QTRY_VERIFY(list.isVisible());
    QCOMPARE(list.width(), widest + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QTest::keyClick(&list, Qt::Key_Escape);

    // An empty list still opens when the handler asks for it, as the empty menu does.
    host.control->OnParamList = [](QObject*, const std::string&, TStringList&, bool& doPopup) { doPopup = true; };
    host.Press("tool");
    QTRY_VERIFY(list.isVisible());
    QCOMPARE(list.count(), 0);
    QVERIFY(list.width() <= 1); // no items: no width
    QTest::keyClick(&list, Qt::Key_Escape);
}

// Return and Enter store the selected item and close the list. Choosing the current value is
// reported as a selection without a change, and with nothing selected the list just closes.
void EditingTest::ListBoxKeys()
{
    DemoHost host;
    TPopupListBox& list = *host.control->ValueListBox();
    OfferSoftware(*host.control);
    host.Press("tool");
    QTRY_VERIFY(list.isVisible());
    // The list opens with "Tessera" selected, so one step down reaches "Forgewright".
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    QVERIFY(!list.isVisible());
    // Unlike the menu, the list box writes the value first: the select event already finds
    // "Forgewright" stored.
    QCOMPARE(host.TakeLog(),
             (Log{"select tool=Forgewright (stored Forgewright)", "changed tool Tessera->Forgewright"}));

    host.Press("tool");
    QTRY_VERIFY(list.isVisible());
    QTest::keyClick(&list, Qt::Key_Return); // the current value: stored again, not changed
    QCOMPARE(host.TakeLog(), (Log{"select tool=Forgewright (stored Forgewright)"}));

    host.control->SetParamValue("tool", "other");
    host.Press("tool");
    QTRY_VERIFY(list.isVisible());
    QTest::keyClick(&list, Qt::Key_Enter); // nothing selected: nothing stored
    QVERIFY(!list.isVisible());
    QCOMPARE(host.TakeLog(), Log{});
    QCOMPARE(host.control->GetParamValue("tool"), std::string("other"));
}

void EditingTest::ListBoxClick()
{
    DemoHost host;
    TPopupListBox& list = *host.control->ValueListBox();
    OfferSoftware(*host.control);
    host.Press("sw");
    QTRY_VERIFY(list.isVisible());
    const QPoint onClearcode = list.visualItemRect(list.item(2)).center();
    // An item view takes mouse events on its viewport, and visualItemRect answers in the
    // viewport's coordinates, so the click must go there and not to the list itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onClearcode);
    QVERIFY(!list.isVisible());
    QCOMPARE(host.TakeLog(), (Log{"select sw=Clearcode (stored Clearcode)", "changed sw Vantor->Clearcode"}));
}

// A click outside closes the list without a choice: nothing is logged and the value stays. The
// list remains attached to the window, so the next press has to show it again from that state.
void EditingTest::ListBoxHidesWhenClickedOutside()
{
    DemoHost host;
    TPopupListBox& list = *host.control->ValueListBox();
    OfferSoftware(*host.control);
    host.Press("sw");
    QTRY_VERIFY(list.isVisible());
    // Negative coordinates lie above and to the left of the list. A popup receives such clicks
    // because it holds the mouse while it is open.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(-20, -20));
    QVERIFY(!list.isVisible());
    QCOMPARE(list.parentWidget(), &host.window); // hidden, still attached
    QCOMPARE(host.TakeLog(), Log{});
    QCOMPARE(host.control->GetParamValue("sw"), std::string("Vantor"));
    host.Press("sw"); // shown again by the next opening
    QTRY_VERIFY(list.isVisible());
    QTest::keyClick(&list, Qt::Key_Escape);
}

// One press runs all three stages in turn: click, menu, list box. Each handler logs whether the
// menu is open, which fixes the order of the calls against what is on the screen.
void EditingTest::StagesRunInOrder()
{
    DemoHost host;
    host.control->OnParamClick = [&host](QObject*, const std::string&, std::string& value) {
        host.log.push_back("click");
        value = "every week";
    };
    host.control->OnParamPopup = [&host](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        host.log.push_back(std::string("popup, menu open: ") + (host.control->ValueMenu()->isVisible() ? "yes" : "no"));
        values.Add("a");
        doPopup = true;
    };
    host.control->OnParamList = [&host](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        host.log.push_back(std::string("list, menu open: ") + (host.control->ValueMenu()->isVisible() ? "yes" : "no"));
        values.Add("b");
        doPopup = true;
    };
    host.Press("time");
    // The change from the click stage is reported before the menu is asked for. The menu is open
    // by the time the list's handler runs, so opening it does not hold up the later stages.
    QCOMPARE(host.TakeLog(),
             (Log{"click", "changed time every day->every week", "popup, menu open: no", "list, menu open: yes"}));
    QTRY_VERIFY(host.control->ValueListBox()->isVisible());
    // The list box preselects the value the click stage wrote.
    QCOMPARE(host.control->ValueListBox()->count(), 1);
    // Both pop-ups are open at this point and are closed one after the other, the list box first.
    QTest::keyClick(host.control->ValueListBox(), Qt::Key_Escape);
    host.control->ValueMenu()->close();
}

// The list box belongs to the control, also while the window holds it: it
// goes with them, shown or hidden, and is deleted once.
void EditingTest::WindowClosesWithTheListOpen()
{
    auto host = std::make_unique<DemoHost>();
    OfferSoftware(*host->control);
    host->Press("tool");
    // A QPointer turns null when its object is deleted, which is how the test can tell without
    // touching freed memory.
    QPointer<TPopupListBox> shown = host->control->ValueListBox();
    QTRY_VERIFY(shown->isVisible());
    host.reset();
    QVERIFY(shown.isNull());
    // The second round has the list hidden but still attached to the window, the state that a
    // click outside leaves behind.
    auto hidden = std::make_unique<DemoHost>();
    OfferSoftware(*hidden->control);
    hidden->Press("tool");
    QPointer<TPopupListBox> attached = hidden->control->ValueListBox();
    QTRY_VERIFY(attached->isVisible());
    QTest::mouseClick(attached, Qt::LeftButton, {}, QPoint(-20, -20));
    QVERIFY(!attached->isVisible());
    QCOMPARE(attached->parentWidget(), &hidden->window);
    hidden.reset();
    QVERIFY(attached.isNull());
}

// Whichever goes first, the control or a window the list was shown in,
// nothing is deleted twice.
void EditingTest::ListBoxOutlivesTheWindowItWasShownIn()
{
    auto host = std::make_unique<DemoHost>();
    OfferSoftware(*host->control);
    host->Press("tool");
    QTRY_VERIFY(host->control->ValueListBox()->isVisible());
    // Hides the list but leaves it attached to the first window, so that window will delete it as
    // a child.
    QTest::mouseClick(host->control->ValueListBox(), Qt::LeftButton, {}, QPoint(-20, -20));
    QWidget second;
    TestLumetta* control = host->control;
    // Must come before the first window goes, or the control would be deleted with it.
    control->setParent(&second);
    // Takes the first window and the attached list while the control lives on in the second
    // window.
    host.reset();
    QVERIFY(control->ValueListBox()); // a new one, for the next opening
    control->SetHTMLText(nullptr);
    // Deleted before the second window goes out of scope. A deleted QObject leaves its parent, so
    // the window does not delete it again.
    delete control;
}

// The values hold characters that mean something in markup. Written unescaped, the second would
// end the attribute or tag early, and the third would be read back as an angle bracket.
void EditingTest::ValuesReachTheOwnerAsWritten_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("angle brackets") << "BeOS <5>";
    QTest::newRow("a name and a tag") << "x href=\"y\">evil";
    QTest::newRow("an entity as text") << "&lt; stays";
}

// Reading, every event, the list's preselection and the test for a change
// all see the value as the owner wrote it.
void EditingTest::ValuesReachTheOwnerAsWritten()
{
    QFETCH(QString, value);
    const std::string v = value.toStdString();
    DemoHost host;
    host.control->SetParamValue("tool", v);
    QCOMPARE(host.control->GetParamValue("tool"), v);
    // If part of the value had been taken for markup, a parameter named "y" would exist now.
    QCOMPARE(host.control->GetParamValue("y"), std::string());
    host.control->OnParamClick = [&host](QObject*, const std::string& href, std::string& clicked) {
        host.log.push_back("click " + href + "=" + clicked);
    };
    host.control->OnParamList = [v](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        doPopup = true;
        values.Add("Tessera");
        values.Add(v);
    };
    host.Press("tool");
    TPopupListBox& list = *host.control->ValueListBox();
    QTRY_VERIFY(list.isVisible());
    // The preselection compares the items with the value as the owner wrote it, so the item is
    // found despite its special characters.
    QCOMPARE(SelectedText(list), value);
    QTest::keyClick(&list, Qt::Key_Return); // the same value: no change
    host.MoveTo(host.PointOf("tool"));
    host.MoveTo(kNoParameter);
    // There is no change event among these: the click handler left the value alone and the list
    // returned the same one, so neither stage saw a difference.
    QCOMPARE(host.TakeLog(),
             (Log{"click tool=" + v, "select tool=" + v + " (stored " + v + ")", "enter tool=" + v, "exit tool=" + v}));
}

// A value an owner wrote with a line break elsewhere keeps it when the user
// toggles another parameter.
void EditingTest::ClickKeepsLineBreaks()
{
    DemoHost host;
    host.control->SetParamValue("time", "line 1\r\nline 2");
    host.control->OnParamClick = [](QObject*, const std::string&, std::string& value) { value = "No"; };
    host.Press("backup");
    QCOMPARE(host.control->GetParamValue("time"), std::string("line 1\r\nline 2"));
    QCOMPARE(host.control->GetParamValue("backup"), std::string("No"));
    // One more than the demo's 14 lines, because the break inside the value of "time" splits its
    // line in two. The toggle of "backup" keeps that split.
    QCOMPARE(host.control->HTMLText().Count(), 15);
}

namespace {

// What a tool tip's label shows of its text: rich text when the text looks
// like rich text, else the text itself.
QString ShownText(const QString& text)
{
    // QToolTip makes the same test to decide how to draw its text, so this gives the reader's view
    // of a hint without looking into the label.
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QWidget* HintWindow()
{
    // The class of Qt's tool tip window is private, so it can only be recognised by its name.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

void ShowHint(DemoHost& host, const std::string& name)
{
    const QPoint at = host.PointOf(name);
    QHelpEvent request(QEvent::ToolTip, at, host.control->mapToGlobal(at));
    QApplication::sendEvent(host.control, &request);
    // A failure here ends only this helper, not the test that called it; the caller's own checks
    // run all the same.
    QTRY_VERIFY(QToolTip::isVisible());
}

} // namespace

// Each hint must reach the reader exactly as the owner wrote it, with its tags and entities
// visible. The last row has double spaces, which rich text would collapse into one.
void EditingTest::HintsArePlainText_data()
{
    QTest::addColumn<QString>("hint");
    QTest::newRow("a tag") << "Keys: <b> bold";
    QTest::newRow("markup") << "<i>x</i> &amp; y";
    QTest::newRow("plain") << "a  &lt;  b";
}

void EditingTest::HintsArePlainText()
{
    QFETCH(QString, hint);
    DemoHost host;
    // The handler keeps its own copy of the row's text and leaves the show flag as it came.
    host.control->OnParamHint = [hint](QObject*, const std::string&, std::string& text, bool&) {
        text = hint.toStdString();
    };
    ShowHint(host, "time");
    QCOMPARE(ShownText(QToolTip::text()), hint);
    QToolTip::hideText();
}

// The hint stands where the next move to the right goes; the mouse passes
// through it to the control.
void EditingTest::HintLetsTheMouseThrough()
{
    DemoHost host;
    ShowHint(host, "time");
    QWidget* hint = HintWindow();
    QVERIFY(hint);
    // The flag is set on the native window, so the window system itself passes the mouse on.
    QVERIFY(hint->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    QToolTip::hideText();
}

namespace {

// What has the mouse while it moves. A dialog is played by a click handler that moves the mouse
// before it returns, as a dialog opened there would.
enum class Popup { Menu, ListBox, Dialog };

} // namespace

// QtTest carries test data in QVariants, so these types must be declared to Qt's type system,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Popup)
Q_DECLARE_METATYPE(Log)

// The control appears under a mouse that does not move: it enters the
// parameter there without waiting for a move.
void EditingTest::MouseComingToRestIsTracked()
{
    DemoHost host;
    const QPoint onTime = host.PointOf("time");
    // A hidden control gets no mouse move, so the mouse can reach the place of "time" without the
    // control hearing of it.
    host.control->hide();
    host.MoveTo(onTime);
    host.TakeLog();
    host.control->show();
    // The control looks for the mouse in a posted call, so the enter event comes only once that is
    // delivered.
    host.HearEnterOrLeave();
    QCOMPARE(host.TakeLog(), (Log{"enter time=every day"}));
    QCOMPARE(host.control->Cursor(), crHandPoint);
}

void EditingTest::CatchesUpWithTheMouseWhenAPopupCloses_data()
{
    QTest::addColumn<Popup>("popup");
    QTest::addColumn<Log>("log");
    // No exit of "tool" is expected in the first two rows: a press alone does not hover it, as the
    // mouse was outside until then. In the dialog row the mouse is moved onto "tool" first, which
    // gives the enter and later the exit.
    QTest::newRow("menu, onto another parameter") << Popup::Menu << Log{"enter os=Linux"};
    QTest::newRow("list box, onto another parameter") << Popup::ListBox << Log{"enter os=Linux"};
    QTest::newRow("dialog, off the window") << Popup::Dialog << Log{"enter tool=Tessera", "exit tool=Tessera"};
}

// The mouse moves while a pop-up or dialog has it; closing it without a
// choice brings the hover up to date at once, not at the next move.
void EditingTest::CatchesUpWithTheMouseWhenAPopupCloses()
{
    QFETCH(Popup, popup);
    QFETCH(Log, log);
    DemoHost host;
    const QPoint onOs = host.control->mapToGlobal(host.PointOf("os"));
    if (popup == Popup::Menu) {
        host.control->OnParamPopup = [](QObject*, const std::string&, TStringList& values, bool& doPopup) {
            doPopup = true;
            values.Add("every week");
        };
    }
    if (popup == Popup::ListBox)
        OfferSoftware(*host.control);
    if (popup == Popup::Dialog) {
        // Runs during the press, so the mouse has left the window by the time the click stage is
        // over.
        host.control->OnParamClick = [](QObject*, const std::string&, std::string&) { QCursor::setPos(kOutside); };
        host.MoveTo(host.PointOf("tool"));
    }
    host.Press("tool");
    // In the dialog row neither widget opens, and the value is not used.
    QWidget* shown = popup == Popup::Menu ? static_cast<QWidget*>(host.control->ValueMenu())
                                          : static_cast<QWidget*>(host.control->ValueListBox());
    if (popup != Popup::Dialog) {
        QTRY_VERIFY(shown->isVisible());
        // An open popup holds the mouse, so the move is sent to it, at the point that lies over
        // "os" on the screen.
        QTest::mouseMove(shown, shown->mapFromGlobal(onOs));
        QTest::keyClick(shown, Qt::Key_Escape);
        QTRY_VERIFY(!shown->isVisible());
    }
    QCOMPARE(host.TakeLog(), log);
}

// The owner hears of the choice last, so its answer to it stays.
void EditingTest::ChoiceIsReportedAfterCatchingUp()
{
    DemoHost host;
    OfferSoftware(*host.control);
    host.Press("tool");
    TPopupListBox& list = *host.control->ValueListBox();
    QTRY_VERIFY(list.isVisible());
    // Puts the mouse over "os" while the list is open, so closing it has a new hover to report
    // along with the choice.
    QTest::mouseMove(&list, list.mapFromGlobal(host.control->mapToGlobal(host.PointOf("os"))));
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    // Hover first, then the selection, then the change. With the choice reported first, an answer
    // such as a cursor or a text set by the owner could be overwritten by the hover.
    QCOMPARE(host.TakeLog(), (Log{"enter os=Linux", "select tool=Forgewright (stored Forgewright)",
                                  "changed tool Tessera->Forgewright"}));

    // The same order for the click stage: the handler moves the mouse onto "sw" and changes the
    // value, and the enter event comes before the change.
    host.control->OnParamList = nullptr;
    host.control->OnParamClick = [&host](QObject*, const std::string&, std::string& value) {
        QCursor::setPos(host.control->mapToGlobal(host.PointOf("sw"))); // where the dialog's OK was
        value = "No";
    };
    host.Press("backup");
    // No exit of "os" appears, because the mouse went straight from one parameter to another.
    QCOMPARE(host.TakeLog(), (Log{"enter sw=Vantor", "changed backup Yes->No"}));
}

// A press on another parameter closes the list and edits that parameter;
// the menu keeps the press that closes it.
void EditingTest::PressThatClosesTheListIsHandledWhereItHappened()
{
    DemoHost host;
    host.control->OnParamClick = [](QObject*, const std::string& href, std::string& value) {
        if (href == "install")
            value = "No";
    };
    host.control->OnParamList = [](QObject*, const std::string& href, TStringList& values, bool& doPopup) {
        // The list opens for "os" alone. The value is added for others as well, which does nothing
        // while doPopup is false.
        doPopup = href == "os";
        values.Add("Linux");
    };
    host.Press("os");
    TPopupListBox& list = *host.control->ValueListBox();
    QTRY_VERIFY(list.isVisible());
    // The list has the mouse: the press reaches it first, the release then
    // goes where the mouse is.
    const QPoint onInstall = host.PointOf("install");
    host.MoveTo(onInstall);
    // The press goes to the list at a point outside it that lies over "install". The list closes
    // and hands the press on, so the click stage of "install" runs.
    QTest::mousePress(&list, Qt::LeftButton, {}, list.mapFromGlobal(host.control->mapToGlobal(onInstall)));
    QVERIFY(!list.isVisible());
    QTest::mouseRelease(host.control, Qt::LeftButton, {}, onInstall);
    QCOMPARE(host.control->GetParamValue("install"), std::string("No"));
    QCOMPARE(host.TakeLog(), (Log{"enter install=Yes", "changed install Yes->No"}));

    // Puts the value back, so that a second toggle by the menu part below would be noticed.
    host.control->SetParamValue("install", "Yes");
    host.control->OnParamPopup = [](QObject*, const std::string& href, TStringList& values, bool& doPopup) {
        doPopup = href == "time";
        values.Add("every week");
    };
    host.MoveTo(host.PointOf("time"));
    host.Press("time");
    QMenu& menu = *host.control->ValueMenu();
    QTRY_VERIFY(menu.isVisible());
    const QPoint onInstallInMenu = menu.mapFromGlobal(host.control->mapToGlobal(host.PointOf("install")));
    // The same press with a menu open only closes the menu. The click handler would have turned
    // "install" to "No", so the value "Yes" at the end shows that the press was not passed on.
    QTest::mousePress(&menu, Qt::LeftButton, {}, onInstallInMenu);
    QTRY_VERIFY(!menu.isVisible());
    QTest::mouseRelease(host.control, Qt::LeftButton, {}, host.PointOf("install"));
    QCOMPARE(host.control->GetParamValue("install"), std::string("Yes"));
}

// Who writes the longer value: the owner's code directly, or the user through the menu. The two
// ways differ in their steps, so both are tried.
enum class Writer { Owner, Menu };

Q_DECLARE_METATYPE(Writer)

void EditingTest::WriteWhileHoveredRepaintsOldAndNewRect_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("owner") << Writer::Owner;
    QTest::newRow("menu") << Writer::Menu;
}

// A longer value under the mouse: once the mouse moves off, no part of it
// keeps the hover styling.
void EditingTest::WriteWhileHoveredRepaintsOldAndNewRect()
{
    QFETCH(Writer, writer);
    DemoHost host;
    host.control->OnParamPopup = [](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        doPopup = true;
        values.Add("every week and more");
    };
    const QRect before = ToQRect(host.RectOf("time"));
    host.MoveTo(host.PointOf("time"));
    QCOMPARE(host.TakeLog(), Log{"enter time=every day"});
    if (writer == Writer::Owner) {
        host.control->SetParamValue("time", "every week and more");
    } else {
        host.Press("time");
        QMenu& menu = *host.control->ValueMenu();
        QTRY_VERIFY(menu.isVisible());
        // A newly opened menu has no current action, so the first step down lands on its only
        // value.
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
        QTRY_VERIFY(!menu.isVisible());
    }
    const QRect after = ToQRect(host.RectOf("time"));
    // The test depends on a wider rectangle: with the same size a repaint of the old one would be
    // enough to pass.
    QVERIFY(after.width() > before.width());
    QTest::qWait(20);
    // Clears what the write itself repainted, so that only the repaint for leaving the parameter
    // counts.
    host.control->painted = {};
    host.MoveTo(kNoParameter);
    // Asks only that the new rectangle is covered; painting more than that is allowed. The part
    // beyond the old width is what would keep the hover styling if the old rectangle were used.
    QTRY_VERIFY((QRegion(after) - host.control->painted).isEmpty());
}

namespace {

// Pictures that read until they break, then fail as a broken file does.
class BreakablePictures : public ImageSource {
public:
    // Switched by the test once the control is set up, so the same picture first reads and later
    // fails.
    bool broken = false;
    // The file counts as present even when broken, so the failure comes from reading it and not
    // from a missing file.
    bool FileExists(const std::string&) const override { return true; }
    bool FolderExists(const std::string&) const override { return false; }
    Bitmap LoadBitmapFile(const std::string& path) const override
    {
        if (broken)
            throw ImageError(path, "not a bitmap");
        return Bitmap{2, 2, std::vector<std::uint32_t>(4, 0xFF000000)};
    }
};

// Global because a Qt message handler is a plain function and cannot capture anything. It has to
// be cleared for each row.
QStringList imageWarnings;

void CaptureImageWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Other messages that Qt may print meanwhile are left out, so they cannot upset the
    // comparison.
    if (message.contains(QStringLiteral("broken.bmp")))
        imageWarnings << message;
}

// The ways in which the control comes to lay out its markup again while in use. Each one has a
// row, and its own steps in the switch below.
enum class Reach { Move, Enter, Press, Hint, OwnerWrite, MenuClosing, MenuChoice, ListChoice };

} // namespace

Q_DECLARE_METATYPE(Reach)

void EditingTest::ImageErrorsStayInTheControl_data()
{
    QTest::addColumn<Reach>("reach");
    QTest::newRow("mouse move") << Reach::Move;
    QTest::newRow("mouse coming to rest") << Reach::Enter;
    QTest::newRow("press") << Reach::Press;
    QTest::newRow("hint request") << Reach::Hint;
    QTest::newRow("owner's write while hovered") << Reach::OwnerWrite;
    QTest::newRow("menu closing") << Reach::MenuClosing;
    QTest::newRow("menu choice") << Reach::MenuChoice;
    QTest::newRow("list box choice") << Reach::ListChoice;
}

// A picture that breaks while the control is in use is reported, whichever
// way the control comes to lay it out, and never leaves the control; a
// chosen value is stored all the same.
void EditingTest::ImageErrorsStayInTheControl()
{
    QFETCH(Reach, reach);
    DemoHost host;
    BreakablePictures pictures;
    host.control->SetPictures(&pictures);
    host.control->HTMLText().Add("<IMG src=\"file://broken.bmp\">");
    host.control->OnParamPopup = [](QObject*, const std::string& href, TStringList& values, bool& doPopup) {
        doPopup = href == "time";
        values.Add("every week");
    };
    // Both points are taken while the picture still reads, since finding a parameter needs a
    // layout too. From here on the test uses the points and not Press or PointOf.
    const QPoint onTime = host.PointOf("time");
    const QPoint onTool = host.PointOf("tool");
    host.MoveTo(onTime);
    QMenu& menu = *host.control->ValueMenu();
    TPopupListBox& list = *host.control->ValueListBox();
    // Menu and list are opened before the picture breaks, so the only failure is the one met on
    // closing or choosing.
    if (reach == Reach::MenuClosing || reach == Reach::MenuChoice) {
        QTest::mouseClick(host.control, Qt::LeftButton, {}, onTime);
        QTRY_VERIFY(menu.isVisible());
    }
    if (reach == Reach::ListChoice) {
        OfferSoftware(*host.control);
        QTest::mouseClick(host.control, Qt::LeftButton, {}, onTool);
        QTRY_VERIFY(list.isVisible());
        // Moves the selection to "Forgewright" now, which leaves only the Return key for the step
        // under test.
        QTest::keyClick(&list, Qt::Key_Down);
    }
    pictures.broken = true;
    imageWarnings.clear();
    // Put back before the comparisons, so that a failure is printed in the normal way.
    const QtMessageHandler previous = qInstallMessageHandler(CaptureImageWarnings);
    QHelpEvent request(QEvent::ToolTip, onTool, host.control->mapToGlobal(onTool));
    switch (reach) {
    case Reach::Move: host.MoveTo(onTool); break;
    case Reach::Enter: // the control appears under the mouse
        host.control->hide();
        host.MoveTo(onTool);
        host.control->show();
        host.HearEnterOrLeave();
        break;
    case Reach::Press: QTest::mouseClick(host.control, Qt::LeftButton, {}, onTool); break;
    case Reach::Hint: QCoreApplication::sendEvent(host.control, &request); break;
    case Reach::OwnerWrite: host.control->SetParamValue("time", "every week"); break;
    case Reach::MenuClosing: QTest::keyClick(&menu, Qt::Key_Escape); break;
    case Reach::MenuChoice:
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
        QTRY_VERIFY(!menu.isVisible());
        break;
    case Reach::ListChoice: QTest::keyClick(&list, Qt::Key_Return); break;
    }
    qInstallMessageHandler(previous);
    // Exactly one warning, whichever way the layout was reached. An exception that left the
    // control would have ended the test before this point.
    QCOMPARE(imageWarnings, QStringList{"broken.bmp: not a bitmap"});
    // The write is checked apart from the warning: the value must be stored although the layout
    // after it failed.
    if (reach == Reach::OwnerWrite || reach == Reach::MenuChoice)
        QCOMPARE(host.control->GetParamValue("time"), std::string("every week"));
    if (reach == Reach::ListChoice)
        QCOMPARE(host.control->GetParamValue("tool"), std::string("Forgewright"));
}

// With the mouse at rest, the anchor now numbered as the hovered one was
// is not hovered: only the next mouse position is.
void EditingTest::MarkupChangeDropsTheHover()
{
    DemoHost host;
    // No other text in this markup is red, so a red pixel can only come from the hover.
    host.control->SetHoverColor(clRed);
    host.control->HTMLText().SetText("<A href=\"a\">aaaa</A> <A href=\"b\">bbbb</A>");
    host.MoveTo(host.PointOf("b"));
    // "b" is the second anchor and has index 2. In the next markup "d" takes over that number,
    // three lines further down and away from the mouse.
    QCOMPARE(host.control->HoverIndex(), 2);
    host.control->HTMLText().SetText("<A href=\"c\">cccc</A><BR><BR><BR><A href=\"d\">dddd</A>");
    const QImage painted = host.control->grab().toImage();
    const QRgb red = qRgb(255, 0, 0);
    // If the old index were kept, "d" would be painted as hovered although the mouse is not on it.
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            QVERIFY2(painted.pixel(x, y) != red, qPrintable(QStringLiteral("hovered at %1, %2").arg(x).arg(y)));
}

void EditingTest::ChoiceForAParameterThatIsGoneIsNotReported_data()
{
    QTest::addColumn<bool>("menu");
    QTest::newRow("menu") << true;
    QTest::newRow("list box") << false;
}

// The owner removes the parameter while its menu or list box is open.
void EditingTest::ChoiceForAParameterThatIsGoneIsNotReported()
{
    QFETCH(bool, menu);
    DemoHost host;
    OfferSoftware(*host.control);
    host.control->OnParamPopup = [](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        values.Add("Forgewright");
        doPopup = true;
    };
    // Each row keeps one of the two handlers, so a press opens either the menu or the list box.
    if (menu)
        host.control->OnParamList = nullptr;
    else
        host.control->OnParamPopup = nullptr;
    int changes = 0;
    // Counts the signal as well as the log of the handler, since an owner can listen to either.
    QObject::connect(host.control, &TLumetta::paramChanged, [&changes] { ++changes; });
    host.Press("tool");
    if (menu)
        QTRY_VERIFY(host.control->ValueMenu()->isVisible());
    else
        QTRY_VERIFY(host.control->ValueListBox()->isVisible());
    // The new parameter shows the same text under another name, so a choice applied by place or by
    // text, and not by name, would be caught.
    host.control->HTMLText().SetText("<A href=\"other\">Tessera</A>");
    // Drops what was logged up to here, so that the check below covers the choice alone.
    host.TakeLog();
    if (menu) {
        host.control->ValueMenu()->actions().at(0)->trigger();
        host.control->ValueMenu()->close();
    } else {
        TPopupListBox& list = *host.control->ValueListBox();
        list.setCurrentRow(0);
        QTest::keyClick(&list, Qt::Key_Return);
    }
    QCOMPARE(changes, 0);
    QCOMPARE(host.TakeLog(), Log{});
    // The markup is as the owner set it, with the line end that the text of a list of lines
    // carries.
    QCOMPARE(host.control->HTMLText().Text(), std::string("<A href=\"other\">Tessera</A>\r\n"));
}

QTEST_MAIN(EditingTest)
#include "EditingTest.moc"
