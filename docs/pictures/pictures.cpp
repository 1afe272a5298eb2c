// lumetta-pictures: one picture of the demo for the docs, made from the real
// control. It shows the demo's form, drives it as a user does (the pointer
// moved on the screen, clicks and keys through the window system), waits
// until what it asked for shows, and saves what the screen shows of the form
// and its pop-ups. docs/pictures/make runs it on a virtual X display at
// device pixel ratio 2.
#include "demo/Form1.h"
#include "demo/TodoList.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QScreen>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using lumetta::TForm1;

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a user would wait for; a state that never comes is a failure, not a
// picture of something else.
void WaitFor(const std::function<bool()>& state, const QString& what)
{
    if (!QTest::qWaitFor(state, 10000))
        throw Failure(("gave up waiting for " + what).toStdString());
}

// The pointer, moved on the screen: the window system reports the move to
// whatever lies under it, as when a user moves the mouse.
void PointAt(const QPoint& global)
{
    QCursor::setPos(global);
    WaitFor([&] { return QCursor::pos() == global; }, "the pointer to move");
}

QRect ParamRect(const lumetta::TLumetta& control, const QString& name)
{
    const QRect rect = control.paramRect(name);
    if (rect.isEmpty())
        throw Failure(("no parameter " + name + " on the form").toStdString());
    return rect;
}

QPoint ParamCentre(const lumetta::TLumetta& control, const QString& name)
{
    return control.mapToGlobal(ParamRect(control, name).center());
}

void ClickAt(QWidget& form, const QPoint& global)
{
    PointAt(global);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.windowHandle()->mapFromGlobal(global));
}

// A dark palette of the kind dark desktop themes give, on the Fusion style
// that draws every widget from the palette.
QPalette DarkPalette()
{
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), dimmed(127, 127, 127);
    const QColor highlight(42, 130, 218);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, QColor(66, 66, 66));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dimmed);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Light, QColor(80, 80, 80));
    palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

// Every window the screen shows: the form and whatever pops up over it.
QRegion ShownWindows()
{
    QRegion shown;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() != Qt::Desktop)
            shown += widget->frameGeometry();
    }
    return shown;
}

// The screen's pixels under the windows, cropped to them; what no window
// covers, the desktop around a pop-up that juts out, is left transparent.
QImage GrabWindows(QScreen& screen)
{
    const QRegion shown = ShownWindows();
    const QRect bounds = shown.boundingRect();
    const QRect onScreen = bounds.translated(-screen.geometry().topLeft());
    QImage image = screen.grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height()).toImage();
    if (image.isNull())
        throw Failure("the screen could not be read");
    if (shown == QRegion(bounds))
        return image.convertToFormat(QImage::Format_RGB32);
    image = image.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setClipRegion(QRegion(bounds.translated(-bounds.topLeft())) - shown.translated(-bounds.topLeft()));
    painter.fillRect(QRect(QPoint(), bounds.size()), Qt::transparent);
    return image;
}

// The form after its first paint, with the keyboard, and with the pointer
// away from it.
std::unique_ptr<TForm1> ShowForm(bool hebrew)
{
    auto form = std::make_unique<TForm1>();
    if (hebrew)
        lumetta::todo::TranslateToHebrew(*form->Lumetta1);
    PointAt(form->screen()->geometry().topLeft());
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        throw Failure("the form did not become the active window");
    return form;
}

// The pointer near the parameter's end: the hint stands right of the
// pointer, and the parameter it tells of stays in sight.
void ShowHint(TForm1& form)
{
    const QRect rect = ParamRect(*form.Lumetta1, "time");
    PointAt(form.Lumetta1->mapToGlobal(QPoint(rect.right() - 3, rect.center().y())));
    WaitFor([] { return QToolTip::isVisible(); }, "the parameter's hint");
    WaitFor([&] { return !form.StatusBar1->currentMessage().isEmpty(); }, "the status bar's report");
}

// The menu open, the pointer on its second item, as on the way to choose it.
void OpenMenu(TForm1& form)
{
    ClickAt(form, ParamCentre(*form.Lumetta1, "time"));
    QMenu* menu = nullptr;
    WaitFor(
        [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        },
        "the parameter's menu");
    QAction* second = menu->actions().value(1);
    if (!second)
        throw Failure("the menu holds fewer than two values");
    PointAt(menu->mapToGlobal(menu->actionGeometry(second).center()));
    WaitFor([&] { return menu->activeAction() == second; }, "the menu's item under the pointer");
}

void OpenList(TForm1& form)
{
    ClickAt(form, ParamCentre(*form.Lumetta1, "os"));
    WaitFor(
        [] {
            const QWidget* popup = QApplication::activePopupWidget();
            return popup && popup->inherits("lumetta::TPopupListBox") && popup->isVisible();
        },
        "the parameter's list box");
}

// Tab reaches the list after the panel's buttons; arrows walk on to the
// item to send.
void FocusParam(TForm1& form)
{
    for (int tab = 0; tab < 10 && QApplication::focusWidget() != form.Lumetta1; ++tab)
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    if (QApplication::focusWidget() != form.Lumetta1)
        throw Failure("Tab never reached the to-do list");
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(form.windowHandle(), Qt::Key_Right);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Shows the demo's form, drives it as a user does and saves what the screen "
                                     "shows of it and its pop-ups as a PNG.");
    parser.addHelpOption();
    const QCommandLineOption showing("show", "What to show: rest, hint, menu, list or focus.", "what", "rest");
    const QCommandLineOption dark("dark", "On a dark palette.");
    const QCommandLineOption hebrew("hebrew", "The to-do list in Hebrew, read from the right.");
    parser.addOptions({showing, dark, hebrew});
    parser.addPositionalArgument("file", "The PNG to write.");
    parser.process(application);
    const QString what = parser.value(showing);
    const QMap<QString, std::function<void(TForm1&)>> actions{
        {"rest", [](TForm1&) {}}, {"hint", ShowHint}, {"menu", OpenMenu}, {"list", OpenList}, {"focus", FocusParam}};
    if (parser.positionalArguments().size() != 1 || !actions.contains(what))
        parser.showHelp(2);
    // Only an X server hands back the screen as it shows every window at
    // once; Qt's offscreen platform grabs one window at a time.
    if (QGuiApplication::platformName() != "xcb") {
        std::fprintf(stderr, "lumetta-pictures: needs an X display (QT_QPA_PLATFORM=xcb), not %s\n",
                     qPrintable(QGuiApplication::platformName()));
        return 2;
    }

    // The same pictures on every desktop: Fusion draws from the palette
    // alone, nothing fades or slides in, and the text cursor does not blink.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(parser.isSet(dark) ? DarkPalette() : QApplication::style()->standardPalette());
    QApplication::setEffectEnabled(Qt::UI_General, false);
    QApplication::setCursorFlashTime(0);
    if (parser.isSet(hebrew))
        QApplication::setLayoutDirection(Qt::RightToLeft);
    try {
        const std::unique_ptr<TForm1> form = ShowForm(parser.isSet(hebrew));
        actions[what](*form);
        QTest::qWait(300); // the pop-ups' first paint reaches the screen
        const QString path = parser.positionalArguments().constFirst();
        if (!GrabWindows(*form->screen()).save(path, "PNG", 0)) // the smallest file
            throw Failure(("cannot write " + path).toStdString());
    } catch (const Failure& failure) {
        std::fprintf(stderr, "lumetta-pictures: %s\n", failure.what());
        return 1;
    }
    return 0;
}
