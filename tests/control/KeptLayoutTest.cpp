// A control that kept its layout before a change answers and paints as one
// made with the changed state from the start.
#include "control/Lumetta.h"
#include "platform/ImageList.h"

#include <QTest>

#include <functional>
#include <memory>
#include <sstream>

using namespace lumetta;

namespace {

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
        control.SetHTMLText(&lines);
    }
};

using Change = std::function<void(Host&)>;

// What the hit layout answers over the control, and the painted pixels.
struct Answers {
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
        os << name << ' ' << (rect ? *rect : TRect{-1, -1, -1, -1});
        answers.hits.push_back(os.str());
    }
    for (int y = 0; y < control.height(); y += 3)
        for (int x = 0; x < control.width(); x += 3) {
            const ParamHit hit = control.ParamAt(x, y);
            std::ostringstream os;
            os << x << ',' << y << ' ' << hit.Name << ' ' << hit.Index << ' ' << hit.Rect << ' ' << hit.OnText;
            answers.hits.push_back(os.str());
        }
    answers.pixels = control.grab().toImage();
    return answers;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class KeptLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void ChangeMakesTheLayoutAgain_data();
    void ChangeMakesTheLayoutAgain();
};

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
    AnswersOf(kept.control);
    change(kept);
    Host fresh;
    change(fresh);
    const Answers expected = AnswersOf(fresh.control);
    const Answers actual = AnswersOf(kept.control);
    QCOMPARE(actual.hits, expected.hits);
    QVERIFY(actual.pixels == expected.pixels);
}

QTEST_MAIN(KeptLayoutTest)
#include "KeptLayoutTest.moc"
