// A form drawn in Designer with every property Designer offers set: uic
// turns each into a call of its Qt setter, which must exist and take.
#include "lumetta/Lumetta.h"
#include "ui_EveryProperty.h"

#include <QFile>
#include <QTest>

using namespace lumetta;

// The two tests complement each other. The first finds properties that the form leaves out but
// looks only for their names; the second checks the values that arrive. A new designable property
// therefore fails the first until the form sets it, and needs its own comparison added to the
// second by hand.
class DesignerFormTest : public QObject {
    Q_OBJECT

private slots:
    void FormCoversEveryDesignableProperty()
    {
        QFile ui(EVERY_PROPERTY_UI);
        QVERIFY(ui.open(QIODevice::ReadOnly));
        const QByteArray form = ui.readAll();
        const QMetaObject& meta = TLumetta::staticMetaObject;
        // Starting at propertyOffset() leaves out the properties inherited from the base classes,
        // so only those TLumetta declares itself must appear in the form.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            if (meta.property(i).isDesignable())
                QVERIFY2(form.contains("name=\"" + QByteArray(meta.property(i).name()) + "\""),
                         meta.property(i).name());
    }

    void UicSetsEveryProperty()
    {
        QWidget window;
        Ui::EveryProperty form;
        form.setupUi(&window);
        // The label belongs to window, which deletes it at the end of the test. The expected
        // values below must match those in the form, so change both together.
        const TLumetta& label = *form.label;
        QVERIFY(label.AutoSizing());
        QCOMPARE(label.BevelInner(), bvRaised);
        QCOMPARE(label.BevelOuter(), bvLowered);
        QCOMPARE(label.BevelWidth(), 2);
        QCOMPARE(label.BorderWidth(), 3);
        QCOMPARE(label.BorderStyle(), bsSingle);
        QVERIFY(label.Hover());
        QCOMPARE(label.hoverColor(), QColor(Qt::yellow));
        QCOMPARE(label.hoverFontColor(), QColor(Qt::red));
        QCOMPARE(label.text(), QString("Copy <A href=\"what\">documents</A>"));
        QCOMPARE(label.paramColor(), QColor(Qt::blue));
        QVERIFY(label.ParamHint());
        QCOMPARE(label.shadowColor(), QColor(Qt::black));
        QCOMPARE(label.ShadowOffset(), 4);
        QCOMPARE(label.Align(), alNone);
        QVERIFY(label.ShowHint());
        QCOMPARE(label.color(), QColor(Qt::cyan));
        QVERIFY(label.Transparent());
        QCOMPARE(label.textDirection(), Qt::RightToLeft);
        QCOMPARE(QString::fromStdString(label.Hint()), QString("A hint"));
        QCOMPARE(label.cursor().shape(), Qt::CrossCursor);
        QCOMPARE(label.Font().Size, 14);
    }
};

QTEST_MAIN(DesignerFormTest)
#include "DesignerFormTest.moc"
