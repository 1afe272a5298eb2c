// An owner's handler is ordinary application code: whatever it does from
// any of the control's calls into it, the control must neither touch freed
// memory nor crash. Each callback is driven as a user drives it, with each
// hostile action in its handler; the sanitizer build reports what a release
// build may survive by luck.
#include "lumetta/ImageList.h"
#include "tests/DemoControl.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#ifdef __has_feature
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define LUMETTA_LEAK_CHECKS
#endif
#endif

using namespace lumetta;

namespace {

enum class Callback {
    MouseDown,
    MouseUp,
    Click,
    DblClick,
    MouseMove,
    ParamEnter,
    ParamEntered,
    ParamExit,
    ParamLeft,
    ParamClick,
    ParamClicked,
    ParamPopup,
    ParamList,
    MenuSelect,
    MenuSelected,
    ListSelect,
    ListSelected,
    ParamChanged,
    ParamChangedSignal,
    ParamHint,
    HtmlTextChanged,
    CursorChanged,
    EnterKeyClick,
};

enum class Action { Delete, DeleteLater, DialogDeletingWindow, Rewrite, Hide, Throw };

struct OwnerFailure : std::runtime_error {
    OwnerFailure() : std::runtime_error("the owner's handler failed") {}
};

const QPoint kOffParameters(6, 6); // inside the frame, on the title

// A window holding the demo's control; either may be deleted by the owner.
struct Host {
    QPointer<QWidget> window = new QWidget;
    QPointer<TLumetta> control = new TLumetta(window);

    Host()
    {
        window->setGeometry(284, 184, 420, 200);
        QCursor::setPos(20, 20); // the mouse starts off the window
        control->setGeometry(16, 16, 385, 145);
        todo::SetUp(*control);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("window not exposed");
        // A control deleted halfway through a click in the case before left
        // the button down; it comes up here, away from the control.
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(1, 1));
    }
    ~Host() { delete window.data(); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    QPoint PointOf(const char* name) const { return test::ParamCentre(*control, name); }
};

// Opens a modal dialog, as an owner asking for a name does, and deletes the
// control's window from inside the dialog's event loop.
void RunDialogDeletingWindow(Host& host)
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&host] { host.window->deleteLater(); });
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &dialog, [&] {
        if (!host.window)
            dialog.reject();
    });
    closer.start(1);
    dialog.exec();
}

std::function<void()> Hostile(Host& host, Action action)
{
    switch (action) {
    case Action::Delete: return [&host] { delete host.control.data(); };
    case Action::DeleteLater: return [&host] { host.control->deleteLater(); };
    case Action::DialogDeletingWindow: return [&host] { RunDialogDeletingWindow(host); };
    case Action::Rewrite: return [&host] { host.control->HTMLText().SetText("<A href=\"new\">rewritten</A>"); };
    case Action::Hide: return [&host] { host.window->hide(); };
    case Action::Throw: return [] { throw OwnerFailure(); };
    }
    return {};
}

// The handler runs the action once, on the call under test only: the
// control's own catching up afterwards calls the same handlers again.
std::function<void()> Once(std::function<void()> action)
{
    return [action = std::move(action), done = false]() mutable {
        if (!std::exchange(done, true))
            action();
    };
}

void OfferValues(TLumetta& control)
{
    control.OnParamPopup = [](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        values.Add("every week");
        doPopup = true;
    };
}

void OfferList(TLumetta& control)
{
    control.OnParamList = [](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        values.Add("every week");
        doPopup = true;
    };
}

void ChangeOnClick(TLumetta& control)
{
    control.OnParamClick = [](QObject*, const std::string&, std::string& value) { value = "every week"; };
}

// Sets the handler under test to run act, and anything else the path to it needs.
void Install(Host& host, Callback callback, const std::function<void()>& act)
{
    TLumetta& c = *host.control;
    switch (callback) {
    case Callback::MouseDown:
        c.OnMouseDown = [act](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { act(); };
        break;
    case Callback::MouseUp:
        c.OnMouseUp = [act](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { act(); };
        break;
    case Callback::Click: c.OnClick = [act](QObject*) { act(); }; break;
    case Callback::DblClick: c.OnDblClick = [act](QObject*) { act(); }; break;
    case Callback::MouseMove: c.OnMouseMove = [act](QObject*, Qt::KeyboardModifiers, int, int) { act(); }; break;
    case Callback::ParamEnter:
        c.OnParamEnter = [act](QObject*, const std::string&, const std::string&) { act(); };
        break;
    case Callback::ParamEntered: QObject::connect(&c, &TLumetta::paramEntered, act); break;
    case Callback::ParamExit: c.OnParamExit = [act](QObject*, const std::string&, const std::string&) { act(); }; break;
    case Callback::ParamLeft: QObject::connect(&c, &TLumetta::paramLeft, act); break;
    case Callback::ParamClick:
    case Callback::EnterKeyClick: c.OnParamClick = [act](QObject*, const std::string&, std::string&) { act(); }; break;
    case Callback::ParamClicked: QObject::connect(&c, &TLumetta::paramClicked, act); break;
    case Callback::ParamPopup:
        c.OnParamPopup = [act](QObject*, const std::string&, TStringList& values, bool& doPopup) {
            act();
            values.Add("every week");
            doPopup = true;
        };
        break;
    case Callback::ParamList:
        c.OnParamList = [act](QObject*, const std::string&, TStringList& values, bool& doPopup) {
            act();
            values.Add("every week");
            doPopup = true;
        };
        break;
    case Callback::MenuSelect:
    case Callback::ListSelect:
        c.OnParamSelect = [act](QObject*, const std::string&, const std::string&) { act(); };
        break;
    case Callback::MenuSelected:
    case Callback::ListSelected: QObject::connect(&c, &TLumetta::paramSelected, act); break;
    case Callback::ParamChanged:
        ChangeOnClick(c);
        c.OnParamChanged = [act](QObject*, const std::string&, const std::string&, const std::string&) { act(); };
        break;
    case Callback::ParamChangedSignal:
        ChangeOnClick(c);
        QObject::connect(&c, &TLumetta::paramChanged, act);
        break;
    case Callback::ParamHint:
        c.OnParamHint = [act](QObject*, const std::string&, std::string&, bool&) { act(); };
        break;
    case Callback::HtmlTextChanged:
        ChangeOnClick(c);
        QObject::connect(&c, &TLumetta::htmlTextChanged, act);
        break;
    case Callback::CursorChanged: QObject::connect(&c, &TLumetta::cursorChanged, act); break;
    }
    if (callback == Callback::MenuSelect || callback == Callback::MenuSelected)
        OfferValues(c);
    if (callback == Callback::ListSelect || callback == Callback::ListSelected)
        OfferList(c);
}

// A user's steps, each taken only while the control is there to take it.
void Steps(Host& host, std::initializer_list<std::function<void(TLumetta*)>> steps)
{
    for (const auto& step : steps) {
        if (!host.control)
            return;
        step(host.control);
    }
}

void Click(Host& host, QPoint at)
{
    Steps(host, {[at](TLumetta* c) { QTest::mousePress(c, Qt::LeftButton, {}, at); },
                 [at](TLumetta* c) { QTest::mouseRelease(c, Qt::LeftButton, {}, at); }});
}

// Drives the control as a user would, until the handler under test has run.
void Drive(Host& host, Callback callback)
{
    const QPoint time = host.PointOf("time");
    const auto moveTo = [](QPoint at) { return [at](TLumetta* c) { QTest::mouseMove(c, at); }; };
    switch (callback) {
    case Callback::MouseMove:
    case Callback::ParamEnter:
    case Callback::ParamEntered:
    case Callback::CursorChanged: Steps(host, {moveTo(kOffParameters), moveTo(time)}); break;
    case Callback::ParamExit:
    case Callback::ParamLeft: Steps(host, {moveTo(time), moveTo(kOffParameters)}); break;
    case Callback::DblClick:
        Click(host, time);
        Steps(host, {[time](TLumetta* c) { QTest::mouseDClick(c, Qt::LeftButton, {}, time); },
                     [time](TLumetta* c) { QTest::mouseRelease(c, Qt::LeftButton, {}, time); }});
        break;
    case Callback::ParamHint:
        Steps(host, {[time](TLumetta* c) {
                  QHelpEvent request(QEvent::ToolTip, time, c->mapToGlobal(time));
                  QCoreApplication::sendEvent(c, &request);
              }});
        break;
    case Callback::EnterKeyClick:
        Steps(host, {[](TLumetta* c) { c->setFocus(Qt::TabFocusReason); },
                     [](TLumetta* c) { QTest::keyPress(c, Qt::Key_Return); },
                     [](TLumetta* c) { QTest::keyRelease(c, Qt::Key_Return); }});
        break;
    case Callback::MenuSelect:
    case Callback::MenuSelected: {
        Click(host, time);
        QMenu* menu = host.control->ValueMenu();
        QTRY_VERIFY(menu->isVisible());
        const QPoint item = menu->actionGeometry(menu->actions().at(0)).center();
        QTest::mouseClick(menu, Qt::LeftButton, {}, item);
        break;
    }
    case Callback::ListSelect:
    case Callback::ListSelected: {
        Click(host, time);
        QPointer<TPopupListBox> list = host.control->ValueListBox();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Return);
        break;
    }
    default: Click(host, time); break;
    }
}

// What is left is still a working control: it moves, paints, edits and goes.
void ExerciseWhatIsLeft(Host& host)
{
    if (!host.control)
        return;
    TLumetta& c = *host.control;
    c.OnParamClick = nullptr;
    c.OnParamPopup = nullptr;
    c.OnParamList = nullptr;
    QObject::disconnect(&c, nullptr, nullptr, nullptr);
    c.show();
    QTest::mouseMove(&c, kOffParameters);
    QTest::mouseMove(&c, QPoint(c.width() / 2, c.height() / 2));
    c.grab();
    c.ValueMenu()->close();
    c.SetParamValue("time", "every hour");
}

// A row for each way (named by the column flag) with each action that deletes the control.
void AddDeletingRows(const char* flag, std::initializer_list<std::pair<const char*, bool>> ways)
{
    QTest::addColumn<bool>(flag);
    QTest::addColumn<Action>("action");
    for (const auto& [how, value] : ways) {
        QTest::addRow("%s, delete", how) << value << Action::Delete;
        QTest::addRow("%s, dialog deleting the window", how) << value << Action::DialogDeletingWindow;
    }
}

} // namespace

class HostileOwnerTest : public QObject {
    Q_OBJECT

private slots:
    void EveryCallbackSurvivesEveryAction_data();
    void EveryCallbackSurvivesEveryAction();
    void DeletedWithAPopupOpen_data();
    void DeletedWithAPopupOpen();
    void DeletedWithItsImageListAsChild();
    void DeletedWhenShownUnderTheMouse();
    void DeletedAsTheMenuCloses_data();
    void DeletedAsTheMenuCloses();
    void DeletedAsTheMouseCrossesItsEdge_data();
    void DeletedAsTheMouseCrossesItsEdge();
};

void HostileOwnerTest::EveryCallbackSurvivesEveryAction_data()
{
    QTest::addColumn<Callback>("callback");
    QTest::addColumn<Action>("action");
    const std::pair<const char*, Callback> callbacks[] = {
        {"OnMouseDown", Callback::MouseDown},
        {"OnMouseUp", Callback::MouseUp},
        {"OnClick", Callback::Click},
        {"OnDblClick", Callback::DblClick},
        {"OnMouseMove", Callback::MouseMove},
        {"OnParamEnter", Callback::ParamEnter},
        {"paramEntered", Callback::ParamEntered},
        {"OnParamExit", Callback::ParamExit},
        {"paramLeft", Callback::ParamLeft},
        {"OnParamClick", Callback::ParamClick},
        {"paramClicked", Callback::ParamClicked},
        {"OnParamPopup", Callback::ParamPopup},
        {"OnParamList", Callback::ParamList},
        {"OnParamSelect from the menu", Callback::MenuSelect},
        {"paramSelected from the menu", Callback::MenuSelected},
        {"OnParamSelect from the list box", Callback::ListSelect},
        {"paramSelected from the list box", Callback::ListSelected},
        {"OnParamChanged", Callback::ParamChanged},
        {"paramChanged", Callback::ParamChangedSignal},
        {"OnParamHint", Callback::ParamHint},
        {"htmlTextChanged", Callback::HtmlTextChanged},
        {"cursorChanged", Callback::CursorChanged},
        {"OnParamClick by Enter", Callback::EnterKeyClick},
    };
    const std::pair<const char*, Action> actions[] = {
        {"delete", Action::Delete},
        {"deleteLater", Action::DeleteLater},
        {"dialog deleting the window", Action::DialogDeletingWindow},
        {"rewrite", Action::Rewrite},
        {"hide", Action::Hide},
        {"throw", Action::Throw},
    };
    for (const auto& [callbackName, callback] : callbacks)
        for (const auto& [actionName, action] : actions)
            QTest::addRow("%s, %s", callbackName, actionName) << callback << action;
}

void HostileOwnerTest::EveryCallbackSurvivesEveryAction()
{
    QFETCH(Callback, callback);
    QFETCH(Action, action);
    // Qt builds its event delivery without exceptions: the references its
    // frames hold to the window and the control are never given back when an
    // owner's exception unwinds through them.
#ifdef LUMETTA_LEAK_CHECKS
    std::optional<__lsan::ScopedDisabler> lostByQt;
    if (action == Action::Throw)
        lostByQt.emplace();
#endif
    Host host;
    Install(host, callback, Once(Hostile(host, action)));
    try {
        Drive(host, callback);
    } catch (const OwnerFailure&) {
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool deletes =
        action == Action::Delete || action == Action::DeleteLater || action == Action::DialogDeletingWindow;
    QCOMPARE(host.control.isNull(), deletes);
    ExerciseWhatIsLeft(host);
}

void HostileOwnerTest::DeletedWithAPopupOpen_data()
{
    QTest::addColumn<bool>("menu");
    QTest::addColumn<std::function<void(TLumetta&)>>("setter");
    const std::pair<const char*, std::function<void(TLumetta&)>> setters[] = {
        {"none", [](TLumetta&) {}},
        {"Color", [](TLumetta& c) { c.SetColor(clYellow); }},
        {"Font", [](TLumetta& c) { c.SetFont(todo::Font()); }},
        {"HTMLText", [](TLumetta& c) { c.HTMLText().Add("<A href=\"more\">x</A>"); }},
        {"BevelWidth", [](TLumetta& c) { c.SetBevelWidth(3); }},
    };
    for (const auto& [name, setter] : setters) {
        QTest::addRow("menu, %s", name) << true << setter;
        QTest::addRow("list box, %s", name) << false << setter;
    }
}

// Closing a pop-up gives the focus back and catches up with the mouse,
// which reads the markup; the destructor closes them before it goes.
void HostileOwnerTest::DeletedWithAPopupOpen()
{
    QFETCH(bool, menu);
    QFETCH(std::function<void(TLumetta&)>, setter);
    Host host;
    if (menu)
        OfferValues(*host.control);
    else
        OfferList(*host.control);
    const QPoint time = host.PointOf("time");
    QTest::mouseMove(host.control, time);
    Click(host, time);
    QTRY_VERIFY(menu ? host.control->ValueMenu()->isVisible() : host.control->ValueListBox()->isVisible());
    setter(*host.control);
    delete host.control.data();
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

// The list's end is reported while the control's own parts are already gone.
void HostileOwnerTest::DeletedWithItsImageListAsChild()
{
    auto* control = new TLumetta;
    control->SetImages(new TImageList(16, 16, control));
    control->HTMLText().SetText("<A href=\"p\"><IMG src=\"0\"></A>");
    control->grab(); // every kept layout is made, for the handler to drop
    control->ParamAt(1, 1);
    control->ParamNames();
    delete control;
}

// Qt tells a control shown under the mouse that the mouse entered it while
// it is still showing it, and goes on showing it afterwards.
void HostileOwnerTest::DeletedWhenShownUnderTheMouse()
{
    Host host;
    const QPoint time = host.PointOf("time");
    QTest::mouseMove(host.control, time);
    host.control->hide();
    QCoreApplication::processEvents(); // the mouse has left the hidden control
    host.control->OnParamEnter = [&host](QObject*, const std::string&, const std::string&) {
        delete host.control.data();
    };
    host.control->show();
    QTRY_VERIFY(host.control.isNull());
}

void HostileOwnerTest::DeletedAsTheMenuCloses_data()
{
    AddDeletingRows("choosing", {{"by Escape", false}, {"by a choice", true}});
}

// Qt reports that the menu is about to hide in the middle of hiding it, and
// goes on with the menu afterwards: there the control catches up with the
// mouse, which rests on a parameter, and the owner's handler deletes it.
void HostileOwnerTest::DeletedAsTheMenuCloses()
{
    QFETCH(bool, choosing);
    QFETCH(Action, action);
    Host host;
    OfferValues(*host.control);
    const QPoint time = host.PointOf("time");
    Click(host, time);
    const QPointer<QMenu> menu = host.control->ValueMenu();
    QTRY_VERIFY(menu->isVisible());
    QCursor::setPos(host.control->mapToGlobal(time));
    host.control->OnParamEnter = [act = Once(Hostile(host, action))](QObject*, const std::string&, const std::string&) {
        act();
    };
    if (choosing)
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(0)).center());
    else
        QTest::keyClick(menu, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(host.control.isNull());
    QVERIFY(menu.isNull()); // once Qt was done with it
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void HostileOwnerTest::DeletedAsTheMouseCrossesItsEdge_data()
{
    AddDeletingRows("entering", {{"entering", true}, {"leaving", false}});
}

// Qt tells the control that the mouse entered or left it in the middle of
// delivering the move, and goes on with the control afterwards: the owner
// hears of a parameter entered or left there and deletes the control.
void HostileOwnerTest::DeletedAsTheMouseCrossesItsEdge()
{
    QFETCH(bool, entering);
    QFETCH(Action, action);
    Host host;
    const QPoint time = host.PointOf("time");
    const QPoint outside = host.control->mapTo(host.window, QPoint(-8, time.y()));
    if (!entering)
        QTest::mouseMove(host.control, time);
    const auto handler = [act = Once(Hostile(host, action))](QObject*, const std::string&, const std::string&) mutable {
        act();
    };
    if (entering) {
        host.control->OnParamEnter = handler;
        QTest::mouseMove(host.control, time);
    } else {
        host.control->OnParamExit = handler;
        QTest::mouseMove(host.window, outside);
    }
    QTRY_VERIFY(host.control.isNull());
}

QTEST_MAIN(HostileOwnerTest)
#include "HostileOwnerTest.moc"
