/*
 * Loads the built Designer plugin at run time and tests it through Qt's custom widget interface
 * alone, without the control's own header. initTestCase runs first and stores the interface
 * pointer that the other tests use; if it fails, Qt Test does not run them. Widgets made by the
 * plugin are therefore checked by class name and by property name.
 */
#include <QColor>
#include <QPluginLoader>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

class DesignerPluginTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        loader_.setFileName(LUMETTA_DESIGNER_PLUGIN);
        QVERIFY2(loader_.load(), qPrintable(loader_.errorString()));
        // Null if the plugin's root object does not implement the interface. The loader's instance
        // owns the object, so it is not deleted here.
        plugin_ = qobject_cast<QDesignerCustomWidgetInterface*>(loader_.instance());
        QVERIFY(plugin_);
    }

    // What the widget box shows and what uic writes into a generated form.
    void describesTheControl()
    {
        QCOMPARE(plugin_->name(), "lumetta::TLumetta");
        QCOMPARE(plugin_->group(), "Lumetta");
        QCOMPARE(plugin_->includeFile(), "lumetta/Lumetta.h");
        QVERIFY(!plugin_->isContainer());
        QVERIFY(!plugin_->icon().isNull());
        QVERIFY(plugin_->domXml().contains("class=\"lumetta::TLumetta\""));
        // The markup holds the user's choices: a language switch must not set it again.
        QVERIFY(plugin_->domXml().contains("<property name=\"text\">\n   <string notr=\"true\">"));
    }

    // Designer edits a property through the meta-object, as here.
    void createsAControlWithEditableProperties()
    {
        QWidget parent;
        // Declared after parent, so it is destroyed first and leaves the parent's child list; the
        // other order would delete the widget twice.
        std::unique_ptr<QWidget> control(plugin_->createWidget(&parent));
        QVERIFY(control);
        QVERIFY(control->inherits("lumetta::TLumetta"));
        const QString markup = "Send <A href=\"x\">mail</A>";
        QVERIFY(control->setProperty("text", markup));
        QCOMPARE(control->property("text").toString(), markup);
        QVERIFY(control->setProperty("hover", true));
        QCOMPARE(control->property("hover").toBool(), true);
        QVERIFY(control->setProperty("paramColor", QColor(Qt::blue)));
        QCOMPARE(control->property("paramColor").value<QColor>(), QColor(Qt::blue));
    }

private:
    QPluginLoader loader_;
    QDesignerCustomWidgetInterface* plugin_ = nullptr;
};

QTEST_MAIN(DesignerPluginTest)
#include "DesignerPluginTest.moc"
