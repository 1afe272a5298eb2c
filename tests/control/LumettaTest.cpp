/*
 * Checks the control from outside, through its setters, its parameter queries and the pixels it
 * paints. A typical test gives a control a frame, a font and some markup, then compares its
 * picture, its size or a parameter's rectangle with a written-out expectation or with what the
 * markup engine measures when called directly. Painting is not passive here: with automatic sizing
 * on, a paint can resize the control, so such tests paint until the size holds still. Tests that
 * count paints show the control and run the event loop before each count. Picture sources are
 * declared before the control that points to them, so they outlive it.
 */
#include "lumetta/Lumetta.h"
#include "demo/TodoList.h"
#include "lumetta/ImageList.h"
#include "lumetta/QtImageSource.h"
#include "markup/DrawMarkup.h"
#include "platform/QtCanvas.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>

using namespace lumetta;

namespace {

// Counts its paints and opens the hit test to the tests.
class TestLumetta : public TLumetta {
public:
    using TLumetta::HitTestParam;
    // Counts paint events that arrived, not repaints asked for. Qt can merge several requests into
    // one event, so the tests compare counts before and after instead of expecting an exact
    // number.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TLumetta::paintEvent(event);
    }
};

void SetLines(TLumetta& control, std::vector<std::string> lines)
{
    TStringList list(std::move(lines));
    control.SetHTMLText(&list);
}

// The returned reference is to the control's own lines, so later changes through the control show
// in it. A test that needs the earlier state has to copy the lines first.
TStringList& LoadTodoSample(TLumetta& control)
{
    QFile file(QStringLiteral(LUMETTA_SAMPLES_DIR "/todo.markup"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the to-do sample");
    control.HTMLText().SetText(file.readAll().toStdString());
    return control.HTMLText();
}

// Paints as often as automatic sizing keeps changing the size.
void Settle(TLumetta& control)
{
    // The size is settled once a paint leaves it unchanged, so this takes one paint more than
    // there are changes. The limit of 20 stops a size that swings back and forth; the failure then
    // leaves only this function, and the calling test goes on.
    for (int paint = 0; paint < 20; ++paint) {
        const QSize before = control.size();
        control.grab();
        if (control.size() == before)
            return;
    }
    QFAIL("automatic sizing does not settle");
}

// The control as one letter a pixel, a line a row: s button shadow, h button
// highlight, c the control's Color, k black, r red, . the window behind a
// transparent control, ? anything else.
QString Picture(TLumetta& control)
{
    // System colours are resolved through the control's own palette, so the letters stay right
    // whatever colours the desktop uses.
    const SystemColors colors(control.palette());
    // Two entries of the same colour could not be told apart, which is why the picture tests give
    // the control a yellow Color. The match is exact, so a blended pixel becomes a question mark.
    const std::map<QRgb, char> letters{
        {colors.Resolve(clBtnShadow).rgb(), 's'},
        {colors.Resolve(clBtnHighlight).rgb(), 'h'},
        {colors.Resolve(control.Color()).rgb(), 'c'},
        {qRgb(0, 0, 0), 'k'},
        {qRgb(255, 0, 0), 'r'},
        {control.palette().color(QPalette::Window).rgb(), '.'},
    };
    const QImage image = control.grab().toImage();
    // The leading line break matches the one that follows the opening bracket of the raw strings
    // the pictures are compared with.
    QString picture("\n");
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto letter = letters.find(image.pixel(x, y));
            picture += letter == letters.end() ? '?' : letter->second;
        }
        picture += '\n';
    }
    return picture;
}

// The defaults describe a control without a frame, so each row sets only what it is about.
struct FrameSettings {
    TPanelBevel outer = bvNone;
    TPanelBevel inner = bvNone;
    int bevelWidth = 1;
    int borderWidth = 0;
    TBorderStyle style = bsNone;
    bool transparent = false;
};

// The anchor rectangle the engine itself reports for a point.
TRect EngineAnchorRect(const lumetta::Font& font, std::string_view markup, TRect bounds, QPoint at)
{
    // The canvas has no painter behind it: the engine only measures with its font, and nothing is
    // drawn.
    QtCanvas canvas(nullptr);
    canvas.font = font;
    MarkupArgs args;
    args.HitX = at.x();
    args.HitY = at.y();
    args.Mode = MarkupMode::HitTest;
    MarkupResult result;
    DrawMarkup(canvas, markup, bounds, args, result);
    return result.AnchorRect;
}

// Every file is said to exist, so the engine goes on to load it and runs into the exception. The
// path given to the error turns up in the warning that the paint test expects.
class ThrowingPictures : public ImageSource {
public:
    bool FileExists(const std::string&) const override { return true; }
    bool FolderExists(const std::string&) const override { return false; }
    Bitmap LoadBitmapFile(const std::string& path) const override { throw ImageError(path, "not a bitmap"); }
};

// A message handler is a plain function without state of its own, so the messages have to be
// gathered in a variable outside it. The test clears it before use.
QStringList capturedWarnings;

void CaptureWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Other kinds of message are dropped, so stray debug output can't upset the exact comparison
    // of the list.
    if (type == QtWarningMsg)
        capturedWarnings << message;
}

} // namespace

Q_DECLARE_METATYPE(FrameSettings)

class LumettaTest : public QObject {
    Q_OBJECT

private slots:
    void NewControl();
    void PropertiesByName();
    void HTMLTextPropertyKeepsTheDrawnText();
    void FramePixels_data();
    void FramePixels();
    void MarkupInsideFrameMargins();
    void AutoSizing_data();
    void AutoSizing();
    void TallMarkupGrowsOverSeveralPaints();
    void EmptyMarkupSizesToOneLine();
    void SettersRepaint();
    void SetterSideEffects();
    void ParamValuesOnSplitTags();
    void MissingParamChangesNothing();
    void HitTest();
    void ParamQueries_data();
    void ParamQueries();
    void DisabledTextInShadowColour_data();
    void DisabledTextInShadowColour();
    void ImageErrorEndsPaintAfterFrame();
    void HitTestPassesImageErrorsOn();
    void PicturesAreReadOncePerMarkup();
    void DestroyedImageListIsForgotten();
    void PicturesAddedAfterPaintingAreLaidOut();
    void DemoScreenshot();
};

void LumettaTest::NewControl()
{
    TLumetta control;
    QCOMPARE(control.size(), QSize(65, 17));
    QCOMPARE(control.Color(), clWindow);
    QVERIFY(!control.Transparent());
    // Without mouse tracking Qt sends moves only while a button is down, and hovering would go
    // unnoticed.
    QVERIFY(control.hasMouseTracking());
    QVERIFY(!control.testAttribute(Qt::WA_NativeWindow));
    QCOMPARE(control.ParamColor(), clGreen);
    QCOMPARE(control.ShadowColor(), clGray);
    QCOMPARE(control.ShadowOffset(), 2);
    QCOMPARE(control.BevelWidth(), 1);
    QCOMPARE(control.BevelOuter(), bvNone);
    QCOMPARE(control.BorderStyle(), bsNone);
    QCOMPARE(control.HoverIndex(), -1);
    QCOMPARE(control.HoverColor(), clNone);
    QCOMPARE(control.HoverFontColor(), clNone);
    QCOMPARE(control.HTMLText().Count(), 0);
    QCOMPARE(control.Images(), nullptr);
    QCOMPARE(control.ValueMenu()->actions().size(), 0);
    TPopupListBox* list = control.ValueListBox();
    QVERIFY(!list->isVisible());
    QCOMPARE(list->geometry(), QRect(0, 0, 100, 100));
    // The list box has no parent widget, so it is a window of its own and not confined to the
    // control's area.
    QCOMPARE(list->parentWidget(), nullptr);
}

// What a form description or Qt Designer sets goes through the same setters.
void LumettaTest::PropertiesByName()
{
    TLumetta control;
    // Enumerations are given by the names of their values and colours as plain integers. Each call
    // is checked because setProperty() returns false for a name that is not declared.
    QVERIFY(control.setProperty("BevelOuter", QStringLiteral("bvLowered")));
    QVERIFY(control.setProperty("Align", QStringLiteral("alClient")));
    QVERIFY(control.setProperty("ParamColor", int(clRed)));
    QVERIFY(control.setProperty("HTMLText", QStringList{"<B>a</B>", "b"}));
    QVERIFY(control.setProperty("Hint", QStringLiteral("caf\u00e9")));
    QCOMPARE(control.BevelOuter(), bvLowered);
    QCOMPARE(control.Align(), alClient);
    QCOMPARE(control.ParamColor(), clRed);
    QCOMPARE(control.HTMLText().Lines(), (std::vector<std::string>{"<B>a</B>", "b"}));
    QCOMPARE(control.Hint(), std::string("caf\xc3\xa9"));
    QCOMPARE(control.property("Font").value<lumetta::Font>(), control.Font());
}

// Designer reads the lines and writes them back: a line that is not UTF-8
// is drawn the same after the round trip.
void LumettaTest::HTMLTextPropertyKeepsTheDrawnText()
{
    TLumetta control;
    // The bytes E9 and 80 on the first line are not valid UTF-8 and are read as single-byte
    // characters, é and the euro sign. The second line is valid UTF-8 and is read as such, so the
    // choice is made line by line. After the round trip the first line holds other bytes, C3 A9
    // and E2 82 AC, but the same text.
    SetLines(control, {"caf\xe9 \x80", "<B>\xc3\xa9</B>"});
    const QStringList read = control.property("HTMLText").toStringList();
    QCOMPARE(read, (QStringList{QString::fromUtf8("caf\u00e9 \u20ac"), QString::fromUtf8("<B>\u00e9</B>")}));
    QVERIFY(control.setProperty("HTMLText", read));
    QCOMPARE(control.HTMLText().Lines(), (std::vector<std::string>{"caf\xc3\xa9 \xe2\x82\xac", "<B>\xc3\xa9</B>"}));
}

// Each picture is the whole control, 10 by 8 pixels, in the letters of Picture.
void LumettaTest::FramePixels_data()
{
    QTest::addColumn<FrameSettings>("settings");
    QTest::addColumn<QString>("picture");
    FrameSettings lowered;
    lowered.outer = bvLowered;
    FrameSettings raised;
    raised.outer = bvRaised;
    FrameSettings twoRings = lowered;
    twoRings.bevelWidth = 2;
    FrameSettings both = raised;
    both.inner = bvLowered;
    FrameSettings band = lowered;
    // The bevel takes 1 pixel and the border 2, so 3 are gone on each side: of 10 by 8 pixels only
    // 4 by 2 remain to show the window behind.
    band.borderWidth = 2;
    band.transparent = true;
    FrameSettings single = lowered;
    // After 1 pixel of bevel and 1 of border the black line runs along the third pixel from each
    // edge, around an inside of 4 by 2.
    single.style = bsSingle;
    single.borderWidth = 1;
    FrameSettings singleOfWidth0 = lowered;
    singleOfWidth0.style = bsSingle;

    // The right and bottom strokes own the shared corners: the top right and bottom left pixels
    // are both in the highlight colour.
    QTest::newRow("lowered bevel") << lowered << QString(R"(
sssssssssh
scccccccch
scccccccch
scccccccch
scccccccch
scccccccch
scccccccch
hhhhhhhhhh
)");
    QTest::newRow("raised bevel") << raised << QString(R"(
hhhhhhhhhs
hccccccccs
hccccccccs
hccccccccs
hccccccccs
hccccccccs
hccccccccs
ssssssssss
)");
    // The second ring is drawn one pixel further in by the same corner rule, so the two colours
    // meet in a small staircase at the top right and bottom left.
    QTest::newRow("two rings") << twoRings << QString(R"(
sssssssssh
sssssssshh
sscccccchh
sscccccchh
sscccccchh
sscccccchh
shhhhhhhhh
hhhhhhhhhh
)");
    // The inner bevel starts where the outer one ends, so it runs along the second pixel from each
    // edge.
    QTest::newRow("outer raised, inner lowered") << both << QString(R"(
hhhhhhhhhs
hssssssshs
hscccccchs
hscccccchs
hscccccchs
hscccccchs
hhhhhhhhhs
ssssssssss
)");
    QTest::newRow("border band of a transparent control") << band << QString(R"(
sssssssssh
scccccccch
scccccccch
scc....cch
scc....cch
scccccccch
scccccccch
hhhhhhhhhh
)");
    QTest::newRow("single border") << single << QString(R"(
sssssssssh
scccccccch
sckkkkkkch
sckcccckch
sckcccckch
sckkkkkkch
scccccccch
hhhhhhhhhh
)");
    // Style alone draws nothing: with a border width of 0 there is no black line, and the picture
    // equals that of the plain lowered bevel.
    QTest::newRow("single border of width 0") << singleOfWidth0 << QString(R"(
sssssssssh
scccccccch
scccccccch
scccccccch
scccccccch
scccccccch
scccccccch
hhhhhhhhhh
)");
}

void LumettaTest::FramePixels()
{
    QFETCH(FrameSettings, settings);
    QFETCH(QString, picture);
    TLumetta control;
    control.resize(10, 8);
    control.SetColor(clYellow);
    control.SetBevelOuter(settings.outer);
    control.SetBevelInner(settings.inner);
    control.SetBevelWidth(settings.bevelWidth);
    control.SetBorderWidth(settings.borderWidth);
    control.SetBorderStyle(settings.style);
    control.SetTransparent(settings.transparent);
    QCOMPARE(Picture(control), picture);
}

// A BODY colour fills exactly the rectangle the markup is laid out in.
void LumettaTest::MarkupInsideFrameMargins()
{
    TLumetta control;
    control.resize(10, 8);
    control.SetColor(clYellow);
    todo::UseFrame(control);
    SetLines(control, {"<BODY bgcolor=\"#FF0000\">"});
    // The frame takes 2 pixels on each side, so 10 by 8 leaves 6 by 4 red ones.
    const QString picture(R"(
sssssssssh
scccccccch
scrrrrrrch
scrrrrrrch
scrrrrrrch
scrrrrrrch
scccccccch
hhhhhhhhhh
)");
    QCOMPARE(Picture(control), picture);
}

void LumettaTest::AutoSizing_data()
{
    QTest::addColumn<TAlign>("align");
    QTest::addColumn<QSize>("atOnce");  // right after switching it on; 0 for the measure plus 6
    QTest::addColumn<QSize>("settled"); // -1 for the size before
    QTest::newRow("none") << alNone << QSize(-1, -1) << QSize(0, 0);
    // Docked at the left or right, only the width follows the markup. Right after the switch it is
    // 6, as for a measured width of 0, because no paint has measured the text yet.
    QTest::newRow("left") << alLeft << QSize(6, -1) << QSize(0, -1);
    QTest::newRow("right") << alRight << QSize(6, -1) << QSize(0, -1);
    QTest::newRow("top") << alTop << QSize(-1, 6) << QSize(-1, 0);
    QTest::newRow("bottom") << alBottom << QSize(-1, 6) << QSize(-1, 0);
    // A control that fills its parent keeps its size in both directions, before painting and
    // after.
    QTest::newRow("client") << alClient << QSize(-1, -1) << QSize(-1, -1);
}

void LumettaTest::AutoSizing()
{
    QFETCH(TAlign, align);
    QFETCH(QSize, atOnce);
    QFETCH(QSize, settled);
    TLumetta control;
    control.resize(300, 40);
    control.SetFont(todo::Font());
    todo::UseFrame(control);
    SetLines(control, {"<B>Todo list :</B> ", "with <A href=\"p\">one</A> parameter"});
    control.SetAlign(align);

    QtCanvas measuring(nullptr);
    // The expectation comes from the engine with the control's own font, so it holds for whatever
    // font the machine supplies.
    measuring.font = control.Font();
    MarkupResult measure;
    MarkupArgs args;
    args.Mode = MarkupMode::Measure;
    // The two lines joined without anything between them, as the control lays them out. The bounds
    // are far larger than the text, so no line wraps and the width is the natural one.
    DrawMarkup(measuring, "<B>Todo list :</B> with <A href=\"p\">one</A> parameter", {0, 0, 1000, 1000}, args, measure);
    const auto expect = [&](QSize rule) {
        // Turns a code from the table into pixels: -1 gives the size before, 0 the measured size
        // plus 6, and anything else stands for itself. With a measured width of 120, a rule of 0
        // gives 126, -1 gives 300 and 6 gives 6.
        const auto side = [](int ruleValue, int before, int measured) {
            return ruleValue < 0 ? before : ruleValue == 0 ? measured + 6 : ruleValue;
        };
        return QSize(side(rule.width(), 300, measure.MaxWidth), side(rule.height(), 40, measure.TotalHeight));
    };

    control.SetAutoSizing(true);
    QCOMPARE(control.size(), expect(atOnce));
    Settle(control);
    QCOMPARE(control.size(), expect(settled));
    // Switching automatic sizing off keeps the size reached; the earlier 300 by 40 does not come
    // back, not even after another paint.
    control.SetAutoSizing(false);
    control.grab();
    QCOMPARE(control.size(), expect(settled));
}

void LumettaTest::TallMarkupGrowsOverSeveralPaints()
{
    TLumetta control;
    control.SetFont(todo::Font());
    // Each line ends in a break, but the last break opens no line of its own, so the final height
    // counts 60 lines.
    std::vector<std::string> lines(60, "line<BR>");
    SetLines(control, lines);
    control.SetAutoSizing(true);
    control.grab();
    const int afterOnePaint = control.height();
    Settle(control);
    QtCanvas measuring(nullptr);
    measuring.font = control.Font();
    QVERIFY(afterOnePaint < control.height());
    QVERIFY(afterOnePaint <= 17 + 250 + measuring.TextHeight("gh") + 6);
    QCOMPARE(control.height(), 60 * measuring.TextHeight("gh") + 6);
}

void LumettaTest::EmptyMarkupSizesToOneLine()
{
    TLumetta control;
    control.SetFont(todo::Font());
    control.SetAutoSizing(true);
    Settle(control);
    QtCanvas measuring(nullptr);
    measuring.font = control.Font();
    // Without text the measured width is 0, which leaves the 6 pixels of margin, while the height
    // still allows for one line of the font.
    QCOMPARE(control.size(), QSize(6, measuring.TextHeight("gh") + 6));
}

void LumettaTest::SettersRepaint()
{
    struct Case {
        const char* name;
        std::function<void(TLumetta&)> set;
        bool repaints;
    };
    TImageList images;
    // Many rows set a property to the value it already has: those setters repaint all the same,
    // while ParamColor repaints only on a real change. The rows share one control, so what one row
    // changes is still there for the next.
    const Case cases[] = {
        {"AutoSizing", [](TLumetta& c) { c.SetAutoSizing(c.AutoSizing()); }, true},
        {"BevelInner", [](TLumetta& c) { c.SetBevelInner(c.BevelInner()); }, true},
        {"BevelOuter", [](TLumetta& c) { c.SetBevelOuter(c.BevelOuter()); }, true},
        {"BevelWidth", [](TLumetta& c) { c.SetBevelWidth(c.BevelWidth()); }, true},
        {"BorderWidth", [](TLumetta& c) { c.SetBorderWidth(c.BorderWidth()); }, true},
        {"BorderStyle", [](TLumetta& c) { c.SetBorderStyle(c.BorderStyle()); }, true},
        {"Hover", [](TLumetta& c) { c.SetHover(c.Hover()); }, true},
        {"HoverColor", [](TLumetta& c) { c.SetHoverColor(c.HoverColor()); }, true},
        {"HoverFontColor", [](TLumetta& c) { c.SetHoverFontColor(c.HoverFontColor()); }, true},
        {"HTMLText", [](TLumetta& c) { c.SetHTMLText(&c.HTMLText()); }, true},
        {"HTMLText null", [](TLumetta& c) { c.SetHTMLText(nullptr); }, true},
        {"HTMLText lines", [](TLumetta& c) { c.HTMLText().Add("more"); }, true},
        {"Images", [&](TLumetta& c) { c.SetImages(&images); }, true},
        {"ParamColor changed", [](TLumetta& c) { c.SetParamColor(clRed); }, true},
        {"ShadowColor", [](TLumetta& c) { c.SetShadowColor(c.ShadowColor()); }, true},
        {"ShadowOffset", [](TLumetta& c) { c.SetShadowOffset(c.ShadowOffset()); }, true},
        {"Align", [](TLumetta& c) { c.SetAlign(c.Align()); }, true},
        {"Font", [](TLumetta& c) { c.SetFont(c.Font()); }, true},
        {"Color", [](TLumetta& c) { c.SetColor(c.Color()); }, true},
        {"Transparent", [](TLumetta& c) { c.SetTransparent(c.Transparent()); }, true},
        {"ParamColor unchanged", [](TLumetta& c) { c.SetParamColor(c.ParamColor()); }, false},
        {"ParamHint", [](TLumetta& c) { c.SetParamHint(true); }, false},
    };
    TestLumetta control;
    SetLines(control, {"a <A href=\"p\">b</A>"});
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    for (const Case& c : cases) {
        // Paints left over from showing the window or from the row before are used up first;
        // otherwise they would be counted for this setter.
        QCoreApplication::processEvents();
        const int before = control.paints;
        c.set(control);
        QCoreApplication::processEvents();
        QVERIFY2((control.paints > before) == c.repaints, c.name);
    }
}

void LumettaTest::SetterSideEffects()
{
    TLumetta control;
    control.SetHover(true);
    control.SetHoverColor(clInfoBk);
    control.SetHoverFontColor(clRed);
    // Switching hover off resets both colours, and switching it on again does not bring them back,
    // so colours have to be set after hover is on.
    control.SetHover(false);
    QCOMPARE(control.HoverColor(), clNone);
    QCOMPARE(control.HoverFontColor(), clNone);
    control.SetHover(true);
    QCOMPARE(control.HoverColor(), clNone);

    QVERIFY(!control.ShowHint());
    // Parameter hints need hints as such, so switching them on also sets ShowHint. The reverse
    // does not hold: ShowHint stays on when parameter hints go off.
    control.SetParamHint(true);
    QVERIFY(control.ShowHint());
    control.SetParamHint(false);
    QVERIFY(control.ShowHint());

    control.SetCursor(crHandPoint);
    QCOMPARE(control.cursor().shape(), Qt::PointingHandCursor);
    control.SetCursor(crDefault);
    QCOMPARE(control.Cursor(), crDefault);
}

// The sample's parameters "backup", "sw" and "install" start on one line
// and end on the next; values are read and written across that break.
void LumettaTest::ParamValuesOnSplitTags()
{
    TLumetta control;
    TStringList& lines = LoadTodoSample(control);
    QCOMPARE(lines.Count(), 14);
    QCOMPARE(lines[13], std::string());
    // A copy, because lines refers to the control's live text and changes with it below.
    const std::vector<std::string> before = lines.Lines();

    QCOMPARE(control.GetParamValue("time"), std::string("every day"));
    QCOMPARE(control.GetParamValue("backup"), std::string("Yes"));
    QCOMPARE(control.GetParamValue("sw"), std::string("Vantor"));
    QCOMPARE(control.GetParamValue("contact"), std::string("?"));

    control.SetParamValue("sw", "Quillmark");
    QCOMPARE(control.GetParamValue("sw"), std::string("Quillmark"));
    QCOMPARE(lines.Count(), 14);
    // Only the line that holds the value is rewritten. The anchor's tag opens on the line before,
    // which stays as it was, and the tag that begins at the end of this line stays unfinished
    // there.
    QCOMPARE(lines[9], std::string("href=\"sw\">Quillmark</A></U> : <U><A "));
    for (int i = 0; i < lines.Count(); ++i)
        if (i != 9)
            QCOMPARE(lines[i], before[static_cast<std::size_t>(i)]);
}

void LumettaTest::MissingParamChangesNothing()
{
    TestLumetta control;
    const std::vector<std::string> before = LoadTodoSample(control).Lines();
    // A missing parameter reads as an empty string, just like one without text, so the value alone
    // can't tell the two apart.
    QCOMPARE(control.GetParamValue("missing"), std::string());
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QCoreApplication::processEvents();
    const int paints = control.paints;
    control.SetParamValue("missing", "x");
    QCoreApplication::processEvents();
    // An unknown name must not cost a repaint either, so the count after the event loop has run
    // equals the one taken before.
    QCOMPARE(control.paints, paints);
    QCOMPARE(control.HTMLText().Lines(), before);
}

// The hit test lays the markup out 1 pixel inside the demo's frame, not 2
// as painting does, and grows the anchor's rectangle by 1 on every side.
void LumettaTest::HitTest()
{
    TestLumetta control;
    control.resize(200, 60);
    control.SetFont(todo::Font());
    todo::UseFrame(control);
    // The second anchor's tag is split after "<A ", so this works only if the lines are joined
    // before they are parsed.
    SetLines(control, {"<A href=\"first\">one</A><BR><A ", "href=\"second\">two</A> and text"});
    const int lineHeight = [&] {
        QtCanvas measuring(nullptr);
        measuring.font = control.Font();
        return measuring.TextHeight("gh");
    }();

    TRect rect;
    // A name left over from an earlier call shows that a hit overwrites it.
    std::string name = "stale";
    control.HitTestParam(4, 6, rect, name);
    QCOMPARE(name, std::string("first"));
    QCOMPARE(control.HoverIndex(), 1);
    QCOMPARE(rect.Left, 1);
    QCOMPARE(rect.Top, 0);
    const std::string markup = "<A href=\"first\">one</A><BR><A href=\"second\">two</A> and text";
    // The bounds are the 200 by 60 control less 1 pixel on each side. A first line that starts at
    // y = 1 and is grown by 1 gives the Top of 0 checked above.
    QCOMPARE(rect, Inflated(EngineAnchorRect(control.Font(), markup, {1, 1, 199, 59}, {4, 6}), 1, 1));

    control.HitTestParam(4, lineHeight + 6, rect, name);
    QCOMPARE(name, std::string("second"));
    QCOMPARE(control.HoverIndex(), 2);
    QCOMPARE(rect.Left, 1);
    QCOMPARE(rect.Top, lineHeight);

    // A miss clears the name and sets the index to -1 but leaves the rectangle alone, so a caller
    // has to look at the name before using the rectangle.
    const TRect kept = rect;
    control.HitTestParam(190, 50, rect, name);
    QCOMPARE(name, std::string());
    QCOMPARE(control.HoverIndex(), -1);
    QCOMPARE(rect, kept);
}

void LumettaTest::ParamQueries_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index"); // 0: no point hits it
    // clang-format off
    QTest::newRow("on the second line") << R"(<A href="a">one</A><BR>text <A href="b">two</A>)" << "b" << 2;
    QTest::newRow("broken over lines") << R"(xx <A href="long">aaa bbb ccc ddd eee fff ggg hhh</A> tail)" << "long" << 1;
    QTest::newRow("centred") << R"(<P align="center">x <A href="mid">middle</A></P>)" << "mid" << 1;
    QTest::newRow("right-aligned") << R"(<P align="right"><A href="r">right</A> x</P>)" << "r" << 1;
    QTest::newRow("subscript") << R"(x<SUB><A href="low">low</A></SUB> <FONT size="20">big</FONT>)" << "low" << 1;
    QTest::newRow("picture") << R"(text <A href="pic"><IMG src="idx:0"></A>)" << "pic" << 1;
    // With a name used twice, the query answers for the first anchor only.
    QTest::newRow("the first of a name") << R"(<A href="twice">one</A> <A href="twice">two</A>)" << "twice" << 1;
    // An anchor whose content is hidden covers no pixels, so it has no rectangle, though its name
    // is in the markup.
    QTest::newRow("hidden") << R"(<A href="h"><Z>gone</Z></A>)" << "h" << 0;
    QTest::newRow("not closed") << R"(<A href="open">no close)" << "open" << 0;
    QTest::newRow("missing") << R"(<A href="a">one</A>)" << "b" << 0;
    // clang-format on
}

// The parameter's rectangle is the one the hit test reports on the anchor,
// which the query finds there without touching the hover state.
void LumettaTest::ParamQueries()
{
    QFETCH(QString, markup);
    QFETCH(QString, name);
    QFETCH(int, index);
    TImageList images(16, 16);
    // The picture's pixels are never set, since only its size matters to the layout.
    images.Add(QImage(16, 16, QImage::Format_RGB32));
    TLumetta control;
    control.resize(120, 80);
    control.SetFont(todo::Font());
    todo::UseFrame(control);
    control.SetImages(&images);
    SetLines(control, {markup.toStdString()});

    const std::optional<TRect> rect = control.ParamRect(name.toStdString());
    QCOMPARE(rect.has_value(), index != 0);
    if (!rect)
        return;
    // A lowered or raised run is hot in a band of the rectangle only.
    ParamHit hit;
    // Goes down the middle of the rectangle until a point hits. If none does, the name stays empty
    // and the comparison below fails.
    for (int y = rect->Top; y < rect->Bottom && hit.Name.empty(); ++y)
        hit = control.ParamAt((rect->Left + rect->Right) / 2, y);
    QCOMPARE(hit.Name, name.toStdString());
    QCOMPARE(hit.Index, index);
    QCOMPARE(hit.Rect, *rect);
    QVERIFY(hit.OnText);
    QCOMPARE(control.HoverIndex(), -1);
}

void LumettaTest::DisabledTextInShadowColour_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("colour");
    QTest::newRow("enabled") << true << int(clWindowText);
    QTest::newRow("disabled") << false << int(clBtnShadow);
}

// Glyph stems of a large font hold pixels of exactly the text colour.
void LumettaTest::DisabledTextInShadowColour()
{
    QFETCH(bool, enabled);
    QFETCH(int, colour);
    TLumetta control;
    control.resize(120, 50);
    control.SetColor(clWhite);
    lumetta::Font font = todo::Font();
    font.PixelHeight = 40;
    font.Add(fsBold);
    control.SetFont(font);
    SetLines(control, {"IIII"});
    control.setEnabled(enabled);
    // The expected colour is resolved through the control's palette and not written as a number,
    // because it depends on the desktop's colours.
    const QRgb expected = SystemColors(control.palette()).Resolve(colour).rgb();
    const QImage image = control.grab().toImage();
    int matches = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            matches += image.pixel(x, y) == expected ? 1 : 0;
    // Smoothed edges are blends of text and background and don't match, so the test asks only for
    // a fair number of exact pixels, which the insides of thick stems supply.
    QVERIFY(matches > 20);
}

void LumettaTest::ImageErrorEndsPaintAfterFrame()
{
    ThrowingPictures pictures;
    TLumetta control;
    control.resize(10, 8);
    control.SetColor(clYellow);
    todo::UseFrame(control);
    control.SetPictures(&pictures);
    // Automatic sizing is on to show that a paint cut short by the error does not resize the
    // control: it is still 10 by 8 afterwards.
    control.SetAutoSizing(true);
    SetLines(control, {"<BODY background=\"file://broken.bmp\" bgcolor=\"#FF0000\">text"});

    capturedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CaptureWarnings);
    const QString first = Picture(control);
    // The second paint meets the same broken picture, yet the list must hold a single warning, so
    // the error is not reported again on each repaint.
    control.grab();
    // The old handler goes back before the first comparison, because a failing one returns at once
    // and would leave the capturing handler installed for the tests that follow.
    qInstallMessageHandler(previous);

    QCOMPARE(capturedWarnings, QStringList{"broken.bmp: not a bitmap"});
    QCOMPARE(control.size(), QSize(10, 8));
    // The red of the BODY tag is absent as well: the error comes before the markup's background is
    // filled, and the frame and the control's own colour stay.
    const QString frameOnly(R"(
sssssssssh
scccccccch
scccccccch
scccccccch
scccccccch
scccccccch
scccccccch
hhhhhhhhhh
)");
    QCOMPARE(first, frameOnly);
}

void LumettaTest::HitTestPassesImageErrorsOn()
{
    ThrowingPictures pictures;
    TestLumetta control;
    control.SetPictures(&pictures);
    SetLines(control, {"<A href=\"p\"><IMG src=\"file://broken.bmp\"></A>"});
    TRect rect{1, 2, 3, 4};
    std::string name = "before";
    // The error reaches the caller, with both output arguments as they were: they are written only
    // once the hit test has succeeded.
    QVERIFY_THROWS_EXCEPTION(ImageError, control.HitTestParam(4, 4, rect, name));
    QCOMPARE(name, std::string("before"));
    QCOMPARE(rect, (TRect{1, 2, 3, 4}));
}

// The file is rewritten in another colour with its size and time kept, so
// only a new read would show the new colour: hit tests, mouse moves and
// repaints do not read it again; a new markup does.
void LumettaTest::PicturesAreReadOncePerMarkup()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.bmp"));
    // Each picture written is 4 by 4 in the same format, so the file's size doesn't depend on the
    // colour.
    const auto write = [&](QRgb colour) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(file, "BMP"));
    };
    write(qRgb(255, 0, 0));
    // Taken before the file is overwritten, to be put back afterwards.
    const QDateTime written = QFileInfo(file).lastModified();
    QtImageSource pictures;
    TestLumetta control;
    control.resize(20, 20);
    control.SetPictures(&pictures);
    const std::vector<std::string> markup{"<A href=\"p\"><IMG src=\"file://" + file.toStdString() + "\"></A>"};
    SetLines(control, markup);
    // The picture starts at the top left corner and is 4 pixels square, so (2, 2) lies inside it.
    const auto pixel = [&] { return control.grab().toImage().pixel(2, 2); };
    QCOMPARE(pixel(), qRgb(255, 0, 0));

    write(qRgb(0, 0, 255));
    QFile rewritten(file);
    // setFileTime() needs an open file, and ReadWrite opens it without emptying it as plain
    // WriteOnly would.
    QVERIFY(rewritten.open(QIODevice::ReadWrite));
    QVERIFY(rewritten.setFileTime(written, QFileDevice::FileModificationTime));
    rewritten.close();
    QCOMPARE(control.ParamAt(2, 2).Name, std::string("p"));
    QTest::mouseMove(&control, QPoint(3, 2));
    QCOMPARE(pixel(), qRgb(255, 0, 0));
    // The very same markup set again is enough to have the file read anew.
    SetLines(control, markup);
    QCOMPARE(pixel(), qRgb(0, 0, 255));
}

void LumettaTest::DestroyedImageListIsForgotten()
{
    TestLumetta control;
    auto images = std::make_unique<TImageList>();
    control.SetImages(images.get());
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QCoreApplication::processEvents();
    const int paints = control.paints;
    // The control holds only a plain pointer to the list, so it must drop it while the list is
    // being destroyed. It also repaints, since its pictures are gone.
    images.reset();
    QCOMPARE(control.Images(), nullptr);
    QCoreApplication::processEvents();
    QVERIFY(control.paints > paints);
}

// The anchor after a picture moves right once the picture is there; the
// hit test, like painting, sees it without anything else changing.
void LumettaTest::PicturesAddedAfterPaintingAreLaidOut()
{
    TImageList images(16, 16);
    TLumetta control;
    control.resize(200, 40);
    control.SetImages(&images);
    SetLines(control, {"<IMG src=\"idx:0\"><A href=\"p\">x</A>"});
    // Lays the markup out while the list is still empty: the picture takes no room, and the anchor
    // stands at the start of the line.
    control.grab();
    const int before = control.ParamRect("p")->Left;
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    images.Add(red);
    // The picture is 16 pixels wide and pushes the anchor right by just that much. No paint lies
    // between, so the query itself has to notice that the list changed.
    QCOMPARE(control.ParamRect("p")->Left, before + 16);
    const QImage painted = control.grab().toImage();
    // The middle of the 16 by 16 picture.
    QCOMPARE(painted.pixel(8, 8), qRgb(255, 0, 0));
}

// Writes the control as the demo sets it up, for looking at; only the
// anchors' colour is asserted, since glyphs differ from font to font.
void LumettaTest::DemoScreenshot()
{
    TLumetta control;
    control.resize(385, 145);
    todo::SetUp(control);
    const QImage image = control.grab().toImage();
    // Kept for looking at, outside the work tree.
    QVERIFY(image.save(QDir::temp().filePath(QStringLiteral("lumetta_control.png"))));
    int green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            green += image.pixel(x, y) == qRgb(0, 128, 0) ? 1 : 0;
    // Only pixels of exactly this green count; smoothed edges fall out, so the limit is set low
    // enough to leave room for different fonts.
    QVERIFY(green > 100);
}

QTEST_MAIN(LumettaTest)
#include "LumettaTest.moc"
