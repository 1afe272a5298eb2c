// The demo driven by the keyboard alone, and read as a screen reader reads it.
#include "demo/Form1.h"
#include "tests/DemoControl.h"

#include <QAccessible>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace lumetta;

namespace {

// The order is the control's own parameter order, which AccessibleChildrenAreTheParameters checks
// against ParamNames(). The tests use positions in this list as parameter indexes, so a parameter
// added to or moved in the form must change here too.
const QStringList kParams{"time", "tool", "backup", "tosend", "send", "os", "sw", "install", "contact"};

// Gives 0 for "time" and 8 for "contact". A name that is not in the list gives -1, so a misspelt
// one shows up as a failed comparison rather than as an error here.
int IndexOf(const std::string& name) { return static_cast<int>(kParams.indexOf(QString::fromStdString(name))); }

// Finds Qt's tooltip by class name, since QTipLabel is private to Qt and has no public header.
// Returns null while no hint is visible, so wait for the hint before using the result.
QWidget* HintWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The update events raised while it lives, as (event, child) pairs.
struct AccessibleEvents {
    // Static because the update handler is a plain function pointer: its lambda cannot capture the
    // object. All recorders therefore share one list, and only one should live at a time.
    static inline std::vector<std::pair<QAccessible::Event, int>> seen;
    QAccessible::UpdateHandler previous;

    // Clears what an earlier recorder left, then keeps the handler it replaces so that the
    // destructor can put it back.
    AccessibleEvents()
    {
        seen.clear();
        previous = QAccessible::installUpdateHandler(
            [](QAccessibleEvent* event) { seen.emplace_back(event->type(), event->child()); });
    }
    // Also runs when a failed QCOMPARE returns early from the test, so the recording handler never
    // outlives its recorder.
    ~AccessibleEvents() { QAccessible::installUpdateHandler(previous); }
};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and for each data row of
    // AccessibleRoles.
    void init();
    void cleanup();

    void MenuChoiceByKeyboard();
    void ToggleAndListChoiceByKeyboard();
    void EscapeKeepsTheValue();
    void TabLeavesPastEitherEnd();
    void FocusRectangleFramesTheFocusedParameter();
    void HintBelowTheParameter();

    void AccessibleChildrenAreTheParameters();
    void AccessibleRoles_data();
    void AccessibleRoles();
    void AccessibleTextIsThePlainText();
    void AccessiblePressEdits();
    void AccessibleEventsAnnounceValueAndFocus();

private:
    // Types into whatever has the keyboard, as the window system delivers it.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // The key goes to the form's window even while a menu or list is open; Qt passes it on to
        // the popup, so the tests use one call for both.
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    // Gives up after 10 Tabs so that a control that never takes the focus cannot hang the test. A
    // failed check returns only from this helper: the calling test records the failure and runs
    // on.
    void TabToTheList()
    {
        for (int tab = 0; tab < 10 && QApplication::focusWidget() != control(); ++tab)
            Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control());
    }
    TLumetta* control() const { return form->Lumetta1; }
    // The bottom left corner of the parameter in screen coordinates, where the menu, the list and
    // the hint are all expected to open.
    QPoint Below(const std::string& name) const
    {
        const TRect rect = test::ParamRectOf(*control(), name);
        return control()->mapToGlobal(QPoint(rect.Left, rect.Bottom));
    }
    QString Status() const { return form->StatusBar1->currentMessage(); }

    // Rebuilt for each test, so values and handlers changed by one test do not reach the next.
    std::unique_ptr<TForm1> form;
};

void KeyboardTest::init()
{
    QCursor::setPos(0, 0); // off the form: no hover
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    // Keyboard focus needs an active window; without the wait the first keys could arrive before
    // any widget has the focus.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void KeyboardTest::cleanup()
{
    form.reset();
    // The tooltip is a window of its own, so it is hidden here lest HintWindow() find it in a
    // later test.
    QToolTip::hideText();
}

void KeyboardTest::MenuChoiceByKeyboard()
{
    TabToTheList();
    QCOMPARE(control()->FocusedParam(), IndexOf("time"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    QCOMPARE(control()->FocusedParam(), IndexOf("time"));
    Key(Qt::Key_Return);
    // The same menu object serves "tosend" further down, so the pointer is fetched once.
    QMenu* menu = control()->ValueMenu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), Below("time"));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(Status(), QString("Last selection : every week"));
    QCOMPARE(control()->GetParamValue("time"), std::string("every week"));
    QTRY_COMPARE(QApplication::focusWidget(), control());
    QCOMPARE(control()->FocusedParam(), IndexOf("time"));

    Key(Qt::Key_E); // on to tosend's email
    QCOMPARE(control()->FocusedParam(), IndexOf("tosend"));
    Key(Qt::Key_Return); // typed first letters pick the next item with that letter
    QTRY_VERIFY(menu->isVisible());
    Key(Qt::Key_F);
    Key(Qt::Key_F);
    // Enter is the keypad key, where the choice above used Return, so both ways to confirm are
    // covered.
    Key(Qt::Key_Enter);
    QTRY_COMPARE(control()->GetParamValue("tosend"), std::string("fax"));
}

// Letters jump to the next value starting with them: "y" to backup's Yes,
// "l" to os's Linux, and in the list "s" to Solaris.
void KeyboardTest::ToggleAndListChoiceByKeyboard()
{
    TabToTheList();
    Key(Qt::Key_Y);
    QCOMPARE(control()->FocusedParam(), IndexOf("backup"));
    // Space flips the toggle at once without a popup: Yes to No, then back to Yes.
    Key(Qt::Key_Space);
    QCOMPARE(control()->GetParamValue("backup"), std::string("No"));
    Key(Qt::Key_Space);
    QCOMPARE(control()->GetParamValue("backup"), std::string("Yes"));

    Key(Qt::Key_L);
    QCOMPARE(control()->FocusedParam(), IndexOf("os"));
    Key(Qt::Key_Down, Qt::AltModifier);
    TPopupListBox* list = control()->ValueListBox();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->pos(), Below("os"));
    // The open list holds the focus itself, so S and Return go to it; once it closes, the focus
    // must return to the control with "os" still current.
    QCOMPARE(QApplication::focusWidget(), list);
    Key(Qt::Key_S);
    Key(Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(control()->GetParamValue("os"), std::string("Solaris"));
    QCOMPARE(Status(), QString("Last selection : Solaris"));
    QTRY_COMPARE(QApplication::focusWidget(), control());
    QCOMPARE(control()->FocusedParam(), IndexOf("os"));
}

// Moves the highlight before each Escape, so there is a pending choice to drop, once in a menu and
// once in a list. The empty status text shows that no selection was reported.
void KeyboardTest::EscapeKeepsTheValue()
{
    TabToTheList();
    control()->SetFocusedParam(IndexOf("tosend"));
    Key(Qt::Key_Return);
    QTRY_VERIFY(control()->ValueMenu()->isVisible());
    Key(Qt::Key_Down);
    Key(Qt::Key_Escape);
    QTRY_VERIFY(!control()->ValueMenu()->isVisible());
    control()->SetFocusedParam(IndexOf("sw"));
    Key(Qt::Key_Return);
    QTRY_VERIFY(control()->ValueListBox()->isVisible());
    Key(Qt::Key_Down);
    Key(Qt::Key_Escape);
    QTRY_VERIFY(!control()->ValueListBox()->isVisible());
    QCOMPARE(control()->GetParamValue("tosend"), std::string("email"));
    QCOMPARE(control()->GetParamValue("sw"), std::string("Vantor"));
    QCOMPARE(Status(), QString());
    QTRY_COMPARE(QApplication::focusWidget(), control());
}

// Shift+Tab comes in at the last parameter; Tab and Shift+Tab go out past the
// ends; End and Home reach them.
void KeyboardTest::TabLeavesPastEitherEnd()
{
    // The form opens with the focus in Edit1, which follows the control in the tab order; Button2
    // comes before it. The checks below rest on that order.
    QCOMPARE(QApplication::focusWidget(), form->Edit1);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), control());
    QCOMPARE(control()->FocusedParam(), IndexOf("contact"));
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Edit1);
    TabToTheList();
    Key(Qt::Key_End);
    QCOMPARE(control()->FocusedParam(), IndexOf("contact"));
    Key(Qt::Key_Right); // stays at the end
    QCOMPARE(control()->FocusedParam(), IndexOf("contact"));
    Key(Qt::Key_Home);
    QCOMPARE(control()->FocusedParam(), IndexOf("time"));
    // Home left the focus on index 0, so the loop's eight Tabs visit 1 to 8, and the next one
    // leaves for Edit1.
    for (int index = 1; index < kParams.size(); ++index) {
        Key(Qt::Key_Tab);
        QCOMPARE(control()->FocusedParam(), index);
    }
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Edit1);
    // Comes back in at "contact", so Home is needed before the second Shift+Tab can leave at the
    // front, to Button2.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    Key(Qt::Key_Home);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form->Button2);
}

// Only pixels on the focused parameter's frame change when the control
// takes the keyboard, and the frame moves with the focus.
void KeyboardTest::FocusRectangleFramesTheFocusedParameter()
{
    // Must be taken before TabToTheList, while Edit1 still has the focus, to give a picture
    // without the frame.
    const QImage unfocused = control()->grab().toImage();
    TabToTheList();
    for (const std::string name : {"time", "backup", "contact"}) {
        control()->SetFocusedParam(IndexOf(name));
        const QImage focused = control()->grab().toImage();
        // Grows into the bounding box of all differing pixels: differences at (10, 5) and (60, 20)
        // alone give a box 51 wide and 16 high.
        QRect changed;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) != unfocused.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        const QRect param = control()->ParamRect(QString::fromStdString(name));
        QVERIFY2(!changed.isEmpty(), name.c_str());
        // The frame may reach 2 pixels outside the parameter. The width check below keeps a stray
        // pixel from passing as a frame: for a parameter 50 wide, the box must be 48 to 54 wide.
        QVERIFY2(param.adjusted(-2, -2, 2, 2).contains(changed), name.c_str());
        QVERIFY2(changed.width() >= param.width() - 2, name.c_str());
    }
}

void KeyboardTest::HintBelowTheParameter()
{
    TabToTheList();
    Key(Qt::Key_F1, Qt::ShiftModifier);
    // The wait also guards the next lines, since HintWindow() returns null until the hint is up.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("Set frequency of the backup"));
    QCOMPARE(HintWindow()->pos(), Below("time"));
    QCOMPARE(control()->HoverIndex(), -1); // the mouse's hover is left alone
}

void KeyboardTest::AccessibleChildrenAreTheParameters()
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control());
    QVERIFY(iface);
    QCOMPARE(control()->ParamNames(), kParams);
    QCOMPARE(iface->childCount(), static_cast<int>(kParams.size()));
    for (int index = 0; index < iface->childCount(); ++index) {
        const std::string name = kParams[index].toStdString();
        QAccessibleInterface* child = iface->child(index);
        // A child's accessible name is the parameter's current value, not its identifier.
        QCOMPARE(child->text(QAccessible::Name), QString::fromStdString(control()->GetParamValue(name)));
        QCOMPARE(child->parent(), iface);
        QCOMPARE(iface->indexOfChild(child), index);
        const QRect local = control()->ParamRect(QString::fromStdString(name));
        // Accessible rectangles and childAt use screen coordinates, while ParamRect and ParamAt
        // use the control's own, hence the mapping on each side.
        QCOMPARE(child->rect(), local.translated(control()->mapToGlobal(QPoint(0, 0))));
        const QPoint middle = local.center();
        QCOMPARE(control()->ParamAt(middle).Name, name);
        QCOMPARE(iface->childAt(control()->mapToGlobal(middle).x(), control()->mapToGlobal(middle).y()), child);
    }
    QCOMPARE(iface->child(0)->text(QAccessible::Description), QString("Set frequency of the backup"));
    QCOMPARE(iface->child(IndexOf("backup"))->text(QAccessible::Description), QString());
}

void KeyboardTest::AccessibleRoles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("declaredRole"); // the role its declared choices give without the owner's handlers
    const int comboBox = QAccessible::ComboBox;
    const int button = QAccessible::Button;
    QTest::newRow("menu") << "time" << comboBox << comboBox;
    QTest::newRow("list") << "os" << comboBox << comboBox;
    QTest::newRow("toggle") << "backup" << button << button;
    QTest::newRow("dialog") << "contact" << button << int(QAccessible::Link);
}

// Reads the role three times from one child interface: with the form's handlers, without them, and
// without choices. The role must follow each change without a new query. For "contact" that gives
// Button, Link, Link.
void KeyboardTest::AccessibleRoles()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(int, declaredRole);
    QAccessibleInterface* child = QAccessible::queryAccessibleInterface(control())->child(kParams.indexOf(name));
    QCOMPARE(int(child->role()), role);
    control()->OnParamClick = nullptr;
    control()->OnParamPopup = nullptr;
    control()->OnParamList = nullptr;
    QCOMPARE(int(child->role()), declaredRole);
    control()->setParamChoices(name, {}, TLumetta::ChoiceStyle::None);
    QCOMPARE(child->role(), QAccessible::Link);
}

void KeyboardTest::AccessibleTextIsThePlainText()
{
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(control())->textInterface();
    QVERIFY(text);
    const QString plain = control()->PlainText();
    QVERIFY2(plain.startsWith("Todo list :\n"), qPrintable(plain));
    QVERIFY2(plain.contains("Backup every day of the Tessera projects : Yes"), qPrintable(plain));
    QCOMPARE(text->characterCount(), plain.size());
    // The end offset is exclusive, so 0 to characterCount() covers the whole text.
    QCOMPARE(text->text(0, text->characterCount()), plain);
}

void KeyboardTest::AccessiblePressEdits()
{
    QAccessibleInterface* backup = QAccessible::queryAccessibleInterface(control())->child(IndexOf("backup"));
    QAccessibleActionInterface* actions = backup->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // Pressing a toggle changes the value before doAction returns, so no wait is needed; pressing
    // "time" below only opens its menu, which is waited for.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control()->GetParamValue("backup"), std::string("No"));
    QCOMPARE(backup->text(QAccessible::Name), QString("No"));

    QAccessibleInterface* time = QAccessible::queryAccessibleInterface(control())->child(IndexOf("time"));
    time->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(control()->ValueMenu()->isVisible());
    QCOMPARE(control()->ValueMenu()->pos(), Below("time"));
    Key(Qt::Key_Escape);
}

void KeyboardTest::AccessibleEventsAnnounceValueAndFocus()
{
    QAccessible::setActive(true);
    // Qt raises accessibility events only where the platform reads them
    // (xcb with AT-SPI, not offscreen). QSKIP's macro warns under clang.
    if (!QAccessible::isActive()) {
        // qSkip only records the skip; the return is what leaves the test.
        QTest::qSkip("no accessibility on this platform", __FILE__, __LINE__);
        return;
    }
    AccessibleEvents events;
    control()->SetParamValue("send", "No");
    // Compares the whole list: setting a value must raise exactly one event, a name change on that
    // child, because the value is the child's name.
    QCOMPARE(events.seen,
             (std::vector<std::pair<QAccessible::Event, int>>{{QAccessible::NameChanged, IndexOf("send")}}));
    events.seen.clear();
    TabToTheList();
    Key(Qt::Key_Right);
    QVERIFY(!events.seen.empty());
    // Only the last event is checked, since tabbing into the control may raise others first. Right
    // moves from "time" at 0 to "tool" at 1.
    QCOMPARE(events.seen.back(), std::make_pair(QAccessible::Focus, IndexOf("tool")));
    QCOMPARE(QAccessible::queryAccessibleInterface(control())->focusChild()->text(QAccessible::Name),
             QString("Tessera"));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
