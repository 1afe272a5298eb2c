// A control that kept its layout before a change answers and paints as one
// made with the changed state from the start.
#include "lumetta/ImageList.h"
#include "lumetta/Lumetta.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>
#include <sstream>

using namespace lumetta;

namespace {

// Members are destroyed in reverse order, so the control goes before the image list it points to.
// The list sits in a unique_ptr so that a change can destroy it early, while the control is still
// alive.
struct Host {
    std::unique_ptr<TImageList> images = std::make_unique<TImageList>(16, 16);
    TLumetta control;

    Host()
    {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        images->Add(picture);
        control.resize(170, 90);
        control.SetImages(images.get());
        TStringList lines;
        lines.Add("<A href=\"p\">param</A> text <IMG src=\"idx:0\"><A href=\"q\">other one</A>");
        lines.Add("<P align=\"right\"><A href=\"r\">right</A>");
        // The list is a local that ends with the constructor, so the control has to have taken the
        // lines over by the time this call returns.
        control.SetHTMLText(&lines);
    }
};

using Change = std::function<void(Host&)>;

// What the hit layout answers over the control, and the painted pixels.
struct Answers {
    // The three parameter rectangles come first, then one string for each probed point, row by
    // row, so two controls of equal size can be compared entry by entry.
    std::vector<std::string> hits;
    QImage pixels;

    bool operator==(const Answers& o) const { return hits == o.hits && pixels == o.pixels; }
};

Answers AnswersOf(TLumetta& control)
{
    Answers answers;
    for (const char* name : {"p", "q", "r"}) {
        const std::optional<TRect> rect = control.ParamRect(name);
        std::ostringstream os;
        // A parameter without a rectangle is written as four times -1, so losing one shows up as a
        // difference instead of shortening the list.
        os << name << ' ' << (rect ? *rect : TRect{-1, -1, -1, -1});
        answers.hits.push_back(os.str());
    }
    // A probe every third pixel: at 170 by 90 that is 57 columns and 30 rows, or 1710 points. The
    // grid follows the control's present size, so two controls of different size can give lists of
    // different length.
    for (int y = 0; y < control.height(); y += 3)
        for (int x = 0; x < control.width(); x += 3) {
            const ParamHit hit = control.ParamAt(x, y);
            std::ostringstream os;
            os << x << ',' << y << ' ' << hit.Name << ' ' << hit.Index << ' ' << hit.Rect << ' ' << hit.OnText;
            answers.hits.push_back(os.str());
        }
    // The picture is taken last because painting can resize a control that sizes itself; the hits
    // above therefore describe the size before this paint.
    answers.pixels = control.grab().toImage();
    return answers;
}

// Counts the layouts it makes: each reads the display text once.
class CountingLumetta : public TLumetta {
public:
    using TLumetta::DisplayTextChanged;
    using TLumetta::TLumetta;

    // The count goes up even when the base class supplies the text. The qualified call goes
    // straight to the base version, so one read counts once.
    std::string GetDisplayText() const override
    {
        ++layouts;
        return displayed.empty() ? TLumetta::GetDisplayText() : displayed;
    }

    // GetDisplayText() is const, yet has to count, so the counter is mutable.
    mutable int layouts = 0;
    std::string displayed; // a subclass's own text, when set
};

void MoveMouse(QWidget& widget, QPoint at)
{
    // The event is built and sent by hand, so it is handled before sendEvent() returns and any
    // layout it causes falls inside the count. No button is down, as in plain hovering.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// The layouts an action costs, its repaint included.
template <typename Action> int LayoutsOf(CountingLumetta& control, Action action)
{
    // repaint() paints at once, where update() would wait for the event loop, so a layout made for
    // painting is in the count before the subtraction. It does nothing for a hidden widget, so the
    // control must be visible by the time the action ends.
    const int before = control.layouts;
    action();
    control.repaint();
    return control.layouts - before;
}

} // namespace

// QTest's data columns can only hold types known to the meta-type system, and the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Change)

class KeptLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void ChangeMakesTheLayoutAgain_data();
    void ChangeMakesTheLayoutAgain();
    void OneLayoutServesEveryReader();
    void SubclassSaysItsTextChanged();
    void ScrollAreaShowsAllOfALongLabel();
    void EditedLongLabelPaintsAsOneMadeWithItsText_data();
    void EditedLongLabelPaintsAsOneMadeWithItsText();
};

// Each change runs on two separate hosts, so it may depend on nothing but the host it is given;
// otherwise the two controls would differ for reasons that have nothing to do with the kept
// layout.
void KeptLayoutTest::ChangeMakesTheLayoutAgain_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("lines") << Change(
        [](Host& h) { h.control.HTMLText().SetText("moved <BR>" + h.control.HTMLText().Text()); });
    QTest::newRow("font") << Change([](Host& h) {
        lumetta::Font font = h.control.Font();
        font.SetSize(14);
        h.control.SetFont(font);
    });
    QTest::newRow("size") << Change([](Host& h) { h.control.resize(70, 120); });
    QTest::newRow("bevels") << Change([](Host& h) {
        h.control.SetBevelOuter(bvRaised);
        h.control.SetBevelWidth(4);
    });
    QTest::newRow("border") << Change([](Host& h) {
        h.control.SetBorderStyle(bsSingle);
        h.control.SetBorderWidth(3);
    });
    QTest::newRow("no images") << Change([](Host& h) { h.control.SetImages(nullptr); });
    // Nothing is called on the control here: the list is destroyed while the control still points
    // to it, so the control has to notice by itself. The row above takes the list away through the
    // setter.
    QTest::newRow("image list gone") << Change([](Host& h) { h.images.reset(); });
    QTest::newRow("disabled") << Change([](Host& h) { h.control.setEnabled(false); });
    QTest::newRow("hover colours") << Change([](Host& h) {
        h.control.SetHover(true);
        h.control.SetHoverColor(clYellow);
    });
    QTest::newRow("parameter colour") << Change([](Host& h) { h.control.SetParamColor(clRed); });
    QTest::newRow("colour") << Change([](Host& h) { h.control.SetColor(clAqua); });
    QTest::newRow("automatic sizing") << Change([](Host& h) { h.control.SetAutoSizing(true); });
    QTest::newRow("palette") << Change([](Host& h) {
        QPalette palette = h.control.palette();
        palette.setColor(QPalette::WindowText, Qt::magenta);
        h.control.setPalette(palette);
    });
}

void KeptLayoutTest::ChangeMakesTheLayoutAgain()
{
    QFETCH(Change, change);
    Host kept;
    // The answers are thrown away; the call is there to make this control lay out and paint before
    // the change. Without it both controls would be new and the test could not catch a stale
    // layout.
    AnswersOf(kept.control);
    change(kept);
    Host fresh;
    change(fresh);
    const Answers expected = AnswersOf(fresh.control);
    const Answers actual = AnswersOf(kept.control);
    QCOMPARE(actual.hits, expected.hits);
    QVERIFY(actual.pixels == expected.pixels);
}

// Painting, hit tests, hover, hints, size hints, the keyboard and screen
// readers read one layout, made once per change.
void KeptLayoutTest::OneLayoutServesEveryReader()
{
    QWidget window;
    window.resize(400, 200);
    CountingLumetta control(&window);
    control.setGeometry(0, 0, 400, 200);
    control.SetHover(true);
    control.SetHoverColor(clYellow);
    control.SetHoverFontColor(clRed);
    control.SetShowHint(true);
    control.SetParamHint(true);
    // Setting the text, showing the window and painting it must together cost one layout. A
    // failing check inside such a lambda leaves only the lambda, so the test itself goes on with
    // the failure recorded.
    const int toShow = LayoutsOf(control, [&] {
        control.HTMLText().SetText("Backup <U><A href=\"time\">every day</A></U> with <A href=\"tool\">Tessera</A><BR>"
                                   "<B>send</B> <A href=\"send\">Yes</A>");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    });
    QCOMPARE(toShow, 1);

    // The centres are fetched outside the counted actions. The rectangles come from the kept
    // layout, and the moves below need points that really lie on the parameters.
    const QPoint time = control.ParamRect(QString("time")).center();
    const QPoint tool = control.ParamRect(QString("tool")).center();
    QCOMPARE(LayoutsOf(control, [&] { MoveMouse(control, time); }), 0);
    // Hover indexes count from 1, so "time", the first parameter, is 1.
    QCOMPARE(control.HoverIndex(), 1);
    QCOMPARE(LayoutsOf(control, [&] { MoveMouse(control, tool); }), 0);
    // This point is in the far corner of the 400 by 200 control, away from the parameters, so the
    // move ends the hover, which must not cost a layout either.
    QCOMPARE(LayoutsOf(control, [&] { MoveMouse(control, {395, 195}); }), 0);
    QCOMPARE(LayoutsOf(control, [&] { control.setFocus(Qt::TabFocusReason); }), 0);

    // A new value is a real change and costs one layout; the readers that follow must all be
    // served from it.
    QCOMPARE(LayoutsOf(control, [&] { control.SetParamValue("tool", "Vantor"); }), 1);
    QCOMPARE(LayoutsOf(control,
                       [&] {
                           QCOMPARE(control.ParamNames(), (QStringList{"time", "tool", "send"}));
                           QVERIFY(control.PlainText().contains("Vantor"));
                           QVERIFY(!control.ParamRect(QString("send")).isEmpty());
                           (void)control.ParamAt(time);
                           (void)control.heightForWidth(control.width());
                           QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&control);
                           QVERIFY(reader && reader->textInterface());
                           (void)reader->textInterface()->text(0, reader->textInterface()->characterCount());
                       }),
             0);
    // Lines that break only where the markup breaks them are measured once.
    QCOMPARE(LayoutsOf(control, [&] { (void)control.sizeHint(); }), 1);
    // The first call measured the lines and this one has to reuse that result, as nothing changed
    // in between.
    QCOMPARE(LayoutsOf(control, [&] { (void)control.sizeHint(); }), 0);
}

void KeptLayoutTest::SubclassSaysItsTextChanged()
{
    CountingLumetta control;
    control.resize(300, 60);
    control.displayed = "<A href=\"a\">first</A>";
    // This query makes the layout that the next change of the text leaves out of date.
    QCOMPARE(control.ParamNames(), QStringList{"a"});
    control.displayed = "<A href=\"b\">second</A> and <A href=\"c\">third</A>";
    QCOMPARE(control.ParamNames(), QStringList{"a"}); // it cannot know until told
    control.DisplayTextChanged();
    QCOMPARE(control.ParamNames(), (QStringList{"b", "c"}));
    QVERIFY(control.ParamRect(QString("c")).isValid());
}

// A scroll area that resizes its widget reaches the last line of a label
// far taller than the area.
void KeptLayoutTest::ScrollAreaShowsAllOfALongLabel()
{
    QScrollArea area;
    area.setWidgetResizable(true);
    // The control starts without a parent; setWidget() below hands it to the scroll area, which
    // deletes it.
    auto* control = new TLumetta;
    std::string markup;
    // Each round ends in a break, giving 2000 lines with parameters p0 to p1999.
    for (int i = 0; i < 2000; ++i)
        markup += "line " + std::to_string(i) + " <A href=\"p" + std::to_string(i) + "\">value</A><BR>";
    control->HTMLText().SetText(markup);
    area.setWidget(control);
    area.resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(control->height() >= control->heightForWidth(control->width()));
    QVERIFY(control->ParamRect(QString("p1999")).isValid());
    // The area can scroll only within its widget, so the last parameter must end above the
    // control's bottom edge to be reachable.
    QVERIFY(control->ParamRect(QString("p1999")).bottom() < control->height());
}

// Values set one after another in a long label that a scroll area sizes:
// each lays out the lines near it again, and the label grows or shrinks
// with them, yet it paints and answers as a label given the text anew.
void KeptLayoutTest::EditedLongLabelPaintsAsOneMadeWithItsText_data()
{
    QTest::addColumn<bool>("framed");
    QTest::newRow("plain") << false;
    QTest::newRow("framed, hits tested in wider bounds") << true;
}

void KeptLayoutTest::EditedLongLabelPaintsAsOneMadeWithItsText()
{
    QFETCH(bool, framed);
    // The same frame goes on the edited label and on each new one, since a frame on only one of
    // them would make the pictures differ.
    const auto frame = [framed](TLumetta& label) {
        if (framed) {
            label.SetBorderStyle(bsSingle);
            label.SetBevelOuter(bvRaised);
        }
    };
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* control = new TLumetta;
    frame(*control);
    std::string markup;
    // A break follows every fourth value (i = 3, 7, 11 and so on), so the text forms 150
    // paragraphs of four values, and within these the lines wrap by width.
    for (int i = 0; i < 600; ++i)
        markup += "words and words " + std::to_string(i) + " <U><A href=\"p" + std::to_string(i) + "\">value</A></U> " +
                  (i % 4 == 3 ? "<BR>" : "");
    control->HTMLText().SetText(markup);
    area.setWidget(control);
    area.resize(260, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The edits build on one another: p300 grows and then shrinks again, p10 lies near the start,
    // p599 at the very end, and p450 loses its text altogether.
    const struct {
        const char* Name;
        const char* Value;
    } edits[] = {{"p300", "a value long enough to take the line that follows along"},
                 {"p300", "short"},
                 {"p10", "x"},
                 {"p599", "the very last one grows too, and more than a little"},
                 {"p450", ""}};
    for (const auto& edit : edits) {
        control->SetParamValue(edit.Name, edit.Value);
        // The scroll area resizes its widget in answer to posted events, so these have to run
        // before the height is compared.
        QApplication::processEvents();
        QCOMPARE(control->height(), control->heightForWidth(control->width()));
        TLumetta anew;
        frame(anew);
        // The new label gets the finished text in one go, so it has no earlier layout to reuse and
        // can serve as the standard for the edited one.
        anew.HTMLText().SetText(control->HTMLText().Text());
        anew.resize(control->size());
        QCOMPARE(control->grab().toImage(), anew.grab().toImage());
        const QRect rect = anew.ParamRect(QString(edit.Name));
        QCOMPARE(control->ParamRect(QString(edit.Name)), rect);
        QCOMPARE(control->ParamAt(rect.center().x(), rect.center().y()).Index,
                 anew.ParamAt(rect.center().x(), rect.center().y()).Index);
        QCOMPARE(control->ParamNames(), anew.ParamNames());
    }
}

QTEST_MAIN(KeptLayoutTest)
#include "KeptLayoutTest.moc"
