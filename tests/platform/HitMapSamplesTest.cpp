// The hit map against the hit test on the samples, with real fonts.
#include "lumetta/QtImageSource.h"
#include "platform/QtCanvas.h"

#include "markup/HitMap.h"
#include "markup/TextUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace lumetta;

// Builds one hit map for a sample at a given width, then asks it and DrawMarkup in hit-test mode
// about the same points; both must name the same anchor, index and rectangle.
class HitMapSamplesTest : public QObject {
    Q_OBJECT

private slots:
    // The rows hold bare file names, which open only from the samples' own folder.
    void initTestCase() { QDir::setCurrent(QStringLiteral(LUMETTA_SAMPLES_DIR)); }
    void MapAnswersAsTheHitTest_data();
    void MapAnswersAsTheHitTest();
};

void HitMapSamplesTest::MapAnswersAsTheHitTest_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    for (const QString& file : QDir(QStringLiteral(LUMETTA_SAMPLES_DIR)).entryList({"*.markup"}))
        for (const int width : {400, 140})
            QTest::newRow(qPrintable(file + ' ' + QString::number(width))) << file << width;
}

// A grid of 7 by 5 pixels over the laid-out markup and a margin around it.
void HitMapSamplesTest::MapAnswersAsTheHitTest()
{
    QFETCH(QString, file);
    QFETCH(int, width);
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const std::string markup = in.readAll().toStdString();
    const QtImageSource pictures;
    MarkupArgs args;
    args.Pictures = &pictures;
    const TRect bounds{2, 2, 2 + width, 1000};
    QtCanvas canvas(nullptr);
    const AnchorHitMap map = AnchorHitMap::Build(canvas, markup, bounds, args);
    // Changed only after the map is built; from here on DrawMarkup answers for the point in args.
    args.Mode = MarkupMode::HitTest;
    int hits = 0;
    // Starts above and left of the bounds, whose corner is at 2, as misses must agree too.
    for (int y = -4; y < map.Measured().TotalHeight + 8; y += 5) {
        for (int x = -4; x < bounds.Right + 8; x += 7) {
            args.HitX = x;
            args.HitY = y;
            // New for each point, so no answer is left over from the one before.
            MarkupResult expected;
            const bool onText = DrawMarkup(canvas, markup, bounds, args, expected);
            MarkupResult actual;
            const AnchorHit hit = map.At(x, y);
            hit.CopyTo(actual);
            hits += onText;
            const QByteArray where = QByteArray::number(x) + ',' + QByteArray::number(y);
            QVERIFY2(onText == hit.OnText && expected.HitName == actual.HitName &&
                         expected.HitIndex == actual.HitIndex && expected.AnchorRect == actual.AnchorRect,
                     where.constData());
        }
    }
    // Without a single hit, the two would agree by finding nothing.
    QVERIFY(hits > 0);
}

QTEST_MAIN(HitMapSamplesTest)
#include "HitMapSamplesTest.moc"
