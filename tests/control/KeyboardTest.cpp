// Keyboard focus on the parameters: which one the engine frames, read back
// from the fixed canvas's recorded operations, and the queries it builds on.
#include "demo/TodoList.h"
#include "lumetta/Lumetta.h"
#include "markup/FixedCanvas.h"

#include <QTest>

#include <memory>

using namespace lumetta;

namespace {

class TestLumetta : public TLumetta {
public:
    using TLumetta::Paint;
};

std::vector<DrawOp> PaintedOps(TestLumetta& control, OpKind kind)
{
    FixedCanvas canvas;
    control.Paint(canvas);
    std::vector<DrawOp> ops;
    for (const DrawOp& op : canvas.Ops) {
        if (op.Kind == kind)
            ops.push_back(op);
    }
    return ops;
}

// The first run drawn with the text's first word, as the fixed canvas
// recorded it: words are runs of their own.
TRect RunOf(TestLumetta& control, const std::string& text)
{
    const std::string firstWord = text.substr(0, text.find(' '));
    for (const DrawOp& op : PaintedOps(control, OpKind::Text)) {
        if (op.Text.rfind(firstWord, 0) == 0)
            return op.Rect;
    }
    qFatal("no run %s", text.c_str());
}

enum class Way { None, Tab, Backtab, Mouse, MouseThenKey };

} // namespace

class ControlKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void FocusRectFramesTheFocusedParameter_data();
    void FocusRectFramesTheFocusedParameter();
    void FocusOnlyWithParameters();
    void PressFocusesTheParameter();
    void Queries();
    void KeysMove_data();
    void KeysMove();

private:
    std::unique_ptr<QWidget> window;
    TestLumetta* control = nullptr;
};

void ControlKeyboardTest::init()
{
    window = std::make_unique<QWidget>();
    control = new TestLumetta;
    control->setParent(window.get());
    control->setGeometry(16, 16, 385, 145);
    todo::SetUp(*control);
    window->resize(420, 200);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    control->clearFocus(); // the window gives its only focusable child the focus
}

void ControlKeyboardTest::cleanup() { window.reset(); }

// Fixed metrics: the to-do list's 12-pixel font is 6 pixels a character.
// The frame stands a pixel left of the value and a pixel past its end.
void ControlKeyboardTest::FocusRectFramesTheFocusedParameter_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("framed"); // empty: no frame
    QTest::newRow("no focus") << Way::None << "";
    QTest::newRow("tab") << Way::Tab << "every day";
    QTest::newRow("shift tab") << Way::Backtab << "?";
    QTest::newRow("mouse") << Way::Mouse << "";
    QTest::newRow("mouse, then a key") << Way::MouseThenKey << "Tessera";
}

void ControlKeyboardTest::FocusRectFramesTheFocusedParameter()
{
    QFETCH(Way, way);
    QFETCH(QString, framed);
    switch (way) {
    case Way::None: break;
    case Way::Tab: control->setFocus(Qt::TabFocusReason); break;
    case Way::Backtab: control->setFocus(Qt::BacktabFocusReason); break;
    case Way::Mouse: control->setFocus(Qt::MouseFocusReason); break;
    case Way::MouseThenKey:
        control->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(control, Qt::Key_Right);
        break;
    }
    const std::vector<DrawOp> frames = PaintedOps(*control, OpKind::FocusRect);
    if (framed.isEmpty()) {
        QCOMPARE(frames.size(), std::size_t{0});
        return;
    }
    QCOMPARE(frames.size(), std::size_t{1});
    const TRect run = RunOf(*control, framed.toStdString());
    QCOMPARE(frames[0].Rect.Left, run.Left - 1);
    QCOMPARE(frames[0].Rect.Width(), 6 * static_cast<int>(framed.size()) + 2);
    QVERIFY(frames[0].Rect.Top <= run.Top + 1 && frames[0].Rect.Bottom >= run.Bottom - 1);
}

void ControlKeyboardTest::FocusOnlyWithParameters()
{
    QCOMPARE(control->focusPolicy(), Qt::TabFocus);
    control->HTMLText().SetText("<B>no parameters</B>");
    QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    QCOMPARE(control->ParamNames(), QStringList{});
    QCOMPARE(control->FocusedParam(), -1);
    control->HTMLText().SetText("one <A href=\"p\">q</A>");
    QCOMPARE(control->focusPolicy(), Qt::TabFocus);
    QCOMPARE(control->ParamNames(), QStringList{"p"});
}

// A press focuses the parameter, but shows no frame; a press beside the
// parameters leaves the focus where it was.
void ControlKeyboardTest::PressFocusesTheParameter()
{
    const QRect tool = control->ParamRect(QString("tool"));
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!control->hasFocus());
    QTest::mouseClick(control, Qt::LeftButton, {}, tool.center());
    QVERIFY(control->hasFocus());
    QCOMPARE(control->FocusedParam(), 1);
    QCOMPARE(PaintedOps(*control, OpKind::FocusRect).size(), std::size_t{0});
}

void ControlKeyboardTest::Queries()
{
    QCOMPARE(control->ParamNames(),
             (QStringList{"time", "tool", "backup", "tosend", "send", "os", "sw", "install", "contact"}));
    for (const QString& name : control->ParamNames()) {
        const TRect rect = *control->ParamRect(name.toStdString());
        QCOMPARE(control->ParamRect(name), QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
        const QPoint middle = control->ParamRect(name).center();
        QCOMPARE(control->ParamAt(middle).Index, control->ParamAt(middle.x(), middle.y()).Index);
        QCOMPARE(control->ParamAt(middle).Name, name.toStdString());
    }
    QVERIFY(control->ParamRect(QString("none")).isNull());
}

// From time, the first parameter; values in order: every day, Tessera, Yes,
// email, Yes, Linux, Vantor, Yes, ?.
void ControlKeyboardTest::KeysMove_data()
{
    QTest::addColumn<QString>("keys"); // one letter a key; ">" "<" "^" "$" are Right, Left, Home, End
    QTest::addColumn<int>("focused");
    QTest::newRow("right") << ">>" << 2;
    QTest::newRow("left stops at the first") << "<<" << 0;
    QTest::newRow("right stops at the last") << "$>" << 8;
    QTest::newRow("home") << ">>^" << 0;
    QTest::newRow("letter") << "l" << 5;
    QTest::newRow("letter again, case ignored") << "yY" << 4;
    QTest::newRow("letter comes round") << "$e" << 0;
    QTest::newRow("no value with the letter") << ">z" << 1;
}

void ControlKeyboardTest::KeysMove()
{
    QFETCH(QString, keys);
    QFETCH(int, focused);
    control->setFocus(Qt::TabFocusReason);
    for (const QChar key : keys) {
        switch (key.toLatin1()) {
        case '>': QTest::keyClick(control, Qt::Key_Right); break;
        case '<': QTest::keyClick(control, Qt::Key_Left); break;
        case '^': QTest::keyClick(control, Qt::Key_Home); break;
        case '$': QTest::keyClick(control, Qt::Key_End); break;
        default: QTest::keyClick(control, key.toLatin1()); break;
        }
    }
    QCOMPARE(control->FocusedParam(), focused);
}

QTEST_MAIN(ControlKeyboardTest)
#include "KeyboardTest.moc"
