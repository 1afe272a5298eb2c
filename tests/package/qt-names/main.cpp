// A Qt program that adopts the label knowing only Qt's names: it sets the
// markup as text, declares a menu, a list box and a toggle, presses each
// as a user does (the menu item chosen by keyboard, the list item by a
// click) and reads the values and signals. tests/package/check makes sure
// that no other name of the control's appears here.
#include <lumetta/Lumetta.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using lumetta::TLumetta;
using Style = TLumetta::ChoiceStyle;

// Qt Test calls init before each test slot, so each test starts from a new label with the first
// values in place, and the tests can run in any order or alone.
class QtNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        label_ = std::make_unique<TLumetta>();
        label_->resize(420, 60);
        // Each href names a parameter and the anchor's text is its value: "time" starts as "every
        // day".
        label_->setText("Back up <A href=\"time\">every day</A> to <A href=\"disk\">USB</A>, "
                        "compressed: <A href=\"zip\">Yes</A>");
        label_->setParamChoices("time", {"every day", "every week", "every month"}, Style::Menu);
        label_->setParamChoices("disk", {"USB", "NAS", "Cloud"}, Style::List);
        label_->setParamChoices("zip", {"Yes", "No"}, Style::Toggle);
        label_->setHover(true);
        label_->show();
        // The tests click the label and look for popups, so they wait until its window is on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(label_.get()));
    }

    void menuChosenByKeyboard()
    {
        QSignalSpy changed(label_.get(), &TLumetta::paramChanged);
        Press("time");
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Two steps down end on the second item, "every week"; the first step only reaches "every
        // day".
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        // The popup may close a little later than the key press, so this runs the event loop until
        // it has gone.
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(label_->paramValue("time"), "every week");
        QCOMPARE(changed.count(), 1);
        // The arguments are the name, the old value and the new one.
        QCOMPARE(changed.at(0), (QVariantList{"time", "every day", "every week"}));
    }

    void listItemChosenByClick()
    {
        QSignalSpy selected(label_.get(), &TLumetta::paramSelected);
        Press("disk");
        QListWidget* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
        QVERIFY(list);
        // The list opens on the parameter's present value.
        QCOMPARE(list->currentItem()->text(), "USB");
        // value(0) gives null when nothing matches, which the next check turns into a failure
        // instead of a crash.
        QListWidgetItem* nas = list->findItems("NAS", Qt::MatchExactly).value(0);
        QVERIFY(nas);
        // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(nas).center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(label_->paramValue("disk"), "NAS");
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0), (QVariantList{"disk", "NAS"}));
    }

    // With two choices the second press comes round to the first again: Yes, No, Yes.
    void toggleStepsOnClick()
    {
        QSignalSpy clicked(label_.get(), &TLumetta::paramClicked);
        Press("zip");
        QCOMPARE(label_->paramValue("zip"), "No");
        Press("zip");
        QCOMPARE(label_->paramValue("zip"), "Yes");
        QCOMPARE(clicked.count(), 2);
        // The markup holds the present values, so after a full round it equals the text set in
        // init.
        QCOMPARE(label_->text(), "Back up <A href=\"time\">every day</A> to <A href=\"disk\">USB</A>, "
                                 "compressed: <A href=\"zip\">Yes</A>");
    }

    void queriesAndSettings()
    {
        QCOMPARE(label_->paramNames(), (QStringList{"time", "disk", "zip"}));
        QCOMPARE(label_->paramAt(label_->paramRect("disk").center()).name, "disk");
        QCOMPARE(label_->paramChoiceStyle("disk"), Style::List);
        QSignalSpy width(label_.get(), &TLumetta::borderWidthChanged);
        label_->setBorderWidth(2);
        // The signal counts a real change, so the width set here must differ from the one a new
        // label has.
        QCOMPARE(width.count(), 1);
        label_->setParamValue("disk", "Cloud");
        QCOMPARE(label_->paramValue("disk"), "Cloud");
        label_->clear();
        QVERIFY(label_->paramNames().isEmpty());
    }

private:
    // Clicks the middle of the parameter, in the label's own coordinates. An empty rectangle fails
    // the test before a click could land elsewhere.
    void Press(const char* name)
    {
        const QRect rect = label_->paramRect(name);
        QVERIFY(!rect.isEmpty());
        QTest::mouseClick(label_.get(), Qt::LeftButton, {}, rect.center());
    }

    std::unique_ptr<TLumetta> label_;
};

QTEST_MAIN(QtNames)
#include "main.moc"
