/*
 * Drives the demo form the way a user would and checks what comes back through the edits, the
 * status bar and the parameters of Lumetta1. Each test, and each row of a data-driven one, runs
 * between init and cleanup, so it starts from a newly built and shown form. Some tests call the
 * form's handlers directly to pin down their answers; others send mouse, key and hint events and
 * follow the result through the control to the form. The contact dialog blocks its caller, so its
 * answer has to be arranged before the click that opens it.
 */
#include "demo/Form1.h"
#include "tests/DemoControl.h"

#include <QInputDialog>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>

using namespace lumetta;

namespace {

using Values = std::vector<std::string>;

// Order matters: OffersValues and ListBoxChoice compare whole vectors, so a reordered list fails
// just as a missing value does.
const Values kOsValues{"Linux", "Windows 98", "Windows ME", "Windows NT", "Windows 2000", "Solaris"};
// Shared by "sw" and "tool", which start on different entries: "tool" on the first, "sw" on the
// last.
const Values kSoftwareValues{"Tessera", "Forgewright", "Clearcode", "Harrowby", "Quillmark", "Vantor"};

// Decides the key that ends the dialog: Return for Ok, Escape for Cancel.
enum class Closing { Ok, Cancel };

// What the text-input dialog showed.
struct InputDialogSeen {
    // Filled in before anything is typed, so the fields describe the dialog as it opened.
    QString caption;
    QString prompt;
    QString shown;
    // Equal to shown when the whole text was selected, empty when nothing was.
    QString selected;
};

// Answers the next text-input dialog from inside its own modal loop, the
// way a user types into it and presses OK or Cancel.
void AnswerNextInputDialog(const QString& typed, Closing closing, InputDialogSeen& seen)
{
    // Allocated on the heap because this function returns before the dialog exists; the callback
    // disposes of the timer once it has found one.
    auto* poll = new QTimer;
    // The text and the closing are copied, as the arguments are gone by the time the timer fires.
    // The result is held by reference, so the caller's variable must stay alive until the dialog
    // has closed.
    QObject::connect(poll, &QTimer::timeout, [poll, typed, closing, &seen] {
        // Yields null while no modal widget is up, or when it is of another type; the callback
        // then returns and the next tick looks again.
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before any key is sent, so that one call answers one dialog and a later tick
        // cannot type into it again.
        poll->stop();
        // Deletion is deferred because the timer's own signal is still being delivered here.
        poll->deleteLater();
        auto* edit = dialog->findChild<QLineEdit*>();
        // Has to come before the clear below, which would wipe both the initial text and its
        // selection.
        seen = {dialog->windowTitle(), dialog->labelText(), edit->text(), edit->selectedText()};
        // Emptied explicitly, so an empty typed text really leaves an empty edit; keyClicks sends
        // nothing for it.
        edit->clear();
        QTest::keyClicks(edit, typed);
        // Either key ends the modal loop, and only then does the call that opened the dialog
        // return to the test.
        QTest::keyClick(edit, closing == Closing::Ok ? Qt::Key_Return : Qt::Key_Escape);
    });
    // Ticks arrive only while an event loop runs; the dialog's own loop supplies them. Call this
    // function before the action that opens the dialog, since that action does not return until
    // the dialog is closed.
    poll->start(10);
}

// The to-do list ends well above the control's bottom edge.
QPoint BlankPoint(const TLumetta& control) { return {control.width() - 10, control.height() - 10}; }

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test:
// it fills the table for the slot of the same name, which then runs once per row and reads its
// columns with QFETCH.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void Window();
    void TabOrder();
    void ControlsAsPlaced_data();
    void ControlsAsPlaced();
    void LabelsFitTheirCaptions_data();
    void LabelsFitTheirCaptions();
    void Lumetta1AsSetUp();
    void HebrewListKeepsValuesAndReadsFromTheRight();
    void GetRightAfterStart();
    void SetWritesWhatWasTyped_data();
    void SetWritesWhatWasTyped();
    void StatusShowsAValueAsTyped();
    void ClickAnswers_data();
    void ClickAnswers();
    void ContactDialog_data();
    void ContactDialog();
    void OffersValues_data();
    void OffersValues();
    void HintTexts_data();
    void HintTexts();
    void StatusBarReports();

    void HoverReportsEnterAndExit_data();
    void HoverReportsEnterAndExit();
    void LeavingTheControlExits();
    void ClickTogglesYesNo_data();
    void ClickTogglesYesNo();
    void MenuChoice_data();
    void MenuChoice();
    void ListBoxChoice_data();
    void ListBoxChoice();
    void ContactByClick_data();
    void ContactByClick();
    void Hints_data();
    void Hints();

private:
    // Owned here, replaced by init and released by cleanup, so a value set in one row cannot show
    // up in the next.
    std::unique_ptr<TForm1> form;
};

void Form1Test::init()
{
    // A form shown under the mouse hovers what lies there: each test starts
    // with the mouse off the form.
    QCursor::setPos(0, 0);
    form = std::make_unique<TForm1>();
    form->show();
    // Mouse positions and hover depend on a window that is really on screen. If the wait fails
    // here in init, the test itself is not run.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

// A hint outlives the form it was shown for.
void Form1Test::cleanup()
{
    // The form goes first, so that it can raise no further hint after the hiding below.
    form.reset();
    QToolTip::hideText();
    // Qt may take a moment to hide a tooltip, so this polls. A hint left over would break the rows
    // of Hints that expect none.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void Form1Test::Window()
{
    QCOMPARE(form->windowTitle(), QString("Lumetta demo"));
    QCOMPARE(form->size(), QSize(416, 341));
    // Equal limits make the size fixed: with the size checked above, both are 416 by 341.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->font().pixelSize(), 11);
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->StatusBar1->currentMessage(), QString());
    QVERIFY(!form->StatusBar1->isSizeGripEnabled());
}

// The panel takes the focus first; Tab then walks its edits and buttons.
void Form1Test::TabOrder()
{
    // Keyboard focus belongs to the active window; without this wait focusWidget could still be
    // null.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->Edit1);
    for (QWidget* next : std::initializer_list<QWidget*>{form->Edit2, form->Edit3, form->Button1, form->Button2}) {
        // Tab is sent to whichever widget holds the focus at that moment, so each step continues
        // from the previous one and the first wrong stop fails.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// The values are the user's: a translation keeps them, and the list reads
// from the right, every parameter still reached.
void Form1Test::HebrewListKeepsValuesAndReadsFromTheRight()
{
    TLumetta& list = *form->Lumetta1;
    // Changed from the initial "every day" first, so a translation that merely restored the
    // starting values would be caught; "tool" below covers a value nobody touched.
    list.SetParamValue("time", std::string("every week"));
    const QStringList names = list.ParamNames();
    todo::TranslateToHebrew(list);
    // The lists are compared in order, so the parameters must also keep their sequence.
    QCOMPARE(list.ParamNames(), names);
    QCOMPARE(list.GetParamValue("time"), std::string("every week"));
    QCOMPARE(list.GetParamValue("tool"), std::string("Tessera"));
    // Right-to-left text is stored in reading order, so the heading is at the start of the string
    // although it is drawn at the right.
    QVERIFY(list.PlainText().startsWith(QString::fromUtf8("רשימת משימות")));
    const TRect backup = test::ParamRectOf(list, "backup");
    const TRect time = test::ParamRectOf(list, "time");
    QVERIFY(time.Left > backup.Right); // the first parameter of the line stands right of the last
}

// Positions are relative to each control's own parent widget, as QWidget::geometry reports them.
void Form1Test::ControlsAsPlaced_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Lumetta1") << "Lumetta1" << QRect(16, 16, 385, 145) << "";
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(16, 176, 385, 129) << "Programmer interface";
    QTest::newRow("Edit1") << "Edit1" << QRect(120, 32, 121, 21) << "";
    QTest::newRow("Edit2") << "Edit2" << QRect(120, 64, 121, 21) << "";
    QTest::newRow("Edit3") << "Edit3" << QRect(120, 92, 121, 21) << "";
    QTest::newRow("Button1") << "Button1" << QRect(264, 32, 75, 25) << "Set";
    QTest::newRow("Button2") << "Button2" << QRect(264, 72, 75, 25) << "Get";
    // Sits flush with the bottom of the form: 322 + 19 gives the height of 341 that Window checks.
    QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 322, 416, 19) << "";
}

// Captions are read through whichever property the control shows them by;
// a TLumetta's text is its markup, which has tests of its own.
void Form1Test::ControlsAsPlaced()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    // Finds the control by its object name, at any depth below the form, so renaming an object
    // breaks its row here.
    auto* control = form->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (qobject_cast<TLumetta*>(control))
        return;
    // Edits and buttons have "text", a group box has "title". The status bar has neither, so its
    // empty caption is not compared. For the edits this also checks that they start out empty.
    for (const char* property : {"text", "title"}) {
        if (control->metaObject()->indexOfProperty(property) >= 0)
            QCOMPARE(control->property(property).toString(), caption);
    }
}

// No width is listed, because it follows from the font in use; the test bounds it from both sides
// instead.
void Form1Test::LabelsFitTheirCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label1") << "Label1" << QPoint(16, 32) << "Backup frequency :";
    QTest::newRow("Label2") << "Label2" << QPoint(16, 64) << "Send item :";
    QTest::newRow("Label3") << "Label3" << QPoint(16, 96) << "Install :";
}

// Labels keep their place and height and size themselves to their caption,
// which stays clear of the edits.
void Form1Test::LabelsFitTheirCaptions()
{
    QFETCH(QString, name);
    QFETCH(QPoint, place);
    QFETCH(QString, caption);
    auto* label = form->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->pos(), place);
    QCOMPARE(label->height(), 13);
    // Lower bound: a narrower label would cut off its caption.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(caption));
    // Upper bound: with the label at x = 16 and Edit1 at x = 120, right() is 16 + width - 1, so a
    // width of 104 still passes and 105 fails.
    QVERIFY(label->geometry().right() < form->Edit1->x());
}

void Form1Test::Lumetta1AsSetUp()
{
    const TLumetta& control = *form->Lumetta1;
    QCOMPARE(control.Font().PixelHeight, 12);
    QCOMPARE(control.Font().Style, 0);
    QCOMPARE(control.Font().Color, clWindowText);
    QCOMPARE(control.Color(), clWindow);
    QVERIFY(control.ShowHint());
    QVERIFY(!control.AutoSizing());
    QCOMPARE(control.BevelOuter(), bvLowered);
    QCOMPARE(control.BorderStyle(), bsSingle);
    QVERIFY(control.Hover());
    QCOMPARE(control.HoverColor(), clInfoBk);
    QCOMPARE(control.HoverFontColor(), clRed);
    QCOMPARE(control.ParamColor(), clGreen);
    QVERIFY(control.ParamHint());
    QCOMPARE(control.ShadowColor(), clGray);
    QCOMPARE(control.ShadowOffset(), 2);
    QCOMPARE(control.HTMLText().Count(), 14);
    QCOMPARE(control.HTMLText()[0], std::string("<B>Todo list :</B><BR><BR>"));
    // With 14 lines the last index is 13, and that last line is empty.
    QCOMPARE(control.HTMLText()[13], std::string());
    // An event without a handler tests as false: the form leaves this one unset.
    QVERIFY(!control.OnParamChanged);
}

// Get is pressed before any Set, so the edits receive the values the control starts with.
void Form1Test::GetRightAfterStart()
{
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(form->Edit1->text(), QString("every day"));
    QCOMPARE(form->Edit2->text(), QString("email"));
    QCOMPARE(form->Edit3->text(), QString("Linux"));
}

void Form1Test::SetWritesWhatWasTyped_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("tosend");
    QTest::addColumn<QString>("os");
    // clang-format off
    QTest::newRow("values from the lists") << "every week" << "fax" << "Solaris";
    // Set is not bound by the declared choices: a value that no menu or list offers is stored as
    // well.
    QTest::newRow("values outside the lists") << "every minute" << "pigeon" << "Plan 9";
    QTest::newRow("emptied edits") << "" << "" << "";
    QTest::newRow("one emptied") << "every hour" << "" << "Linux";
    // Characters that mean something in markup must come back as the same plain text, neither
    // dropped nor left escaped.
    QTest::newRow("markup characters") << "a & b" << "\"x\"" << "BeOS <5>";
    // clang-format on
}

// Set writes each edit into its parameter, whatever it holds, and leaves the
// other parameters alone; Get then reads back what was written.
void Form1Test::SetWritesWhatWasTyped()
{
    QFETCH(QString, time);
    QFETCH(QString, tosend);
    QFETCH(QString, os);
    // Pairs each edit with its text, so that typing, clearing and reading back all go through the
    // same three entries.
    const std::vector<std::pair<QLineEdit*, QString>> typed{
        {form->Edit1, time}, {form->Edit2, tosend}, {form->Edit3, os}};
    for (const auto& [edit, text] : typed) {
        // Select and delete come first because keyClicks inserts into what is there; for an empty
        // text they are the only input the edit gets.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->Lumetta1->GetParamValue("time"), time.toStdString());
    QCOMPARE(form->Lumetta1->GetParamValue("tosend"), tosend.toStdString());
    QCOMPARE(form->Lumetta1->GetParamValue("os"), os.toStdString());
    // "tool" and "sw" have no edit of their own, so they must still hold their starting values
    // after Set.
    QCOMPARE(form->Lumetta1->GetParamValue("tool"), std::string("Tessera"));
    QCOMPARE(form->Lumetta1->GetParamValue("sw"), std::string("Vantor"));
    // Without this the comparison after Get would pass on the text still standing in the edits.
    for (const auto& [edit, text] : typed)
        edit->clear();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    for (const auto& [edit, text] : typed)
        QCOMPARE(edit->text(), text);
}

void Form1Test::StatusShowsAValueAsTyped()
{
    // Only this edit is filled. Set writes all three, so "time" and "tosend" become empty here,
    // which moves the text around them.
    form->Edit3->setText("BeOS <5>");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    TLumetta* control = form->Lumetta1;
    // The position is asked for after Set, because the new values change the layout.
    QTest::mouseMove(control, test::ParamCentre(*control, "os"));
    QCOMPARE(form->StatusBar1->currentMessage(), QString("os = BeOS <5>"));
}

void Form1Test::ClickAnswers_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("value");
    // clang-format off
    QTest::newRow("backup: its declared toggle steps it") << "backup" << "Yes";
    QTest::newRow("time: its menu answers") << "time" << "every day";
    QTest::newRow("os: its list box answers") << "os" << "Linux";
    // clang-format on
}

// Only the contact is the click handler's: it leaves every other value as it
// was, for the declared choices to serve.
void Form1Test::ClickAnswers()
{
    QFETCH(QString, href);
    QFETCH(QString, value);
    // Goes in as the current value and comes back as the handler's answer; equal strings mean the
    // handler declined to answer.
    std::string inOut = value.toStdString();
    form->Lumetta1ParamClick(form->Lumetta1, href.toStdString(), inOut);
    QCOMPARE(QString::fromStdString(inOut), value);
    // The handler is called without any mouse movement, so a message here could only come from the
    // handler itself.
    QCOMPARE(form->StatusBar1->currentMessage(), QString());
}

void Form1Test::ContactDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK") << true << "Ada Lovelace";
    // Separates an accepted empty answer, which replaces "?" with nothing, from Cancel, which
    // keeps "?".
    QTest::newRow("OK with an emptied edit") << true << "";
    QTest::newRow("Cancel") << false << "?";
}

// The dialog shows the current value, all of it selected; only OK takes
// what was typed.
void Form1Test::ContactDialog()
{
    QFETCH(bool, accept);
    QFETCH(QString, answer);
    InputDialogSeen seen;
    // On Cancel a different name is typed than the row expects, so typed text that slipped through
    // would show up instead of "?". This must precede the handler call, which blocks until the
    // dialog closes.
    AnswerNextInputDialog(accept ? answer : "Grace Hopper", accept ? Closing::Ok : Closing::Cancel, seen);
    std::string value = "?";
    form->Lumetta1ParamClick(form->Lumetta1, "contact", value);
    QCOMPARE(seen.caption, QString("Prepare meeting"));
    QCOMPARE(seen.prompt, QString("Contact"));
    QCOMPARE(seen.shown, QString("?"));
    // The selection equals the whole text shown, so typing at once would replace it.
    QCOMPARE(seen.selected, QString("?"));
    QCOMPARE(QString::fromStdString(value), answer);
}

void Form1Test::OffersValues_data()
{
    using Style = TLumetta::ChoiceStyle;
    QTest::addColumn<QString>("href");
    QTest::addColumn<Style>("style");
    QTest::addColumn<Values>("values");
    QTest::newRow("time") << "time" << Style::Menu << Values{"every day", "every week", "every month", "every hour"};
    QTest::newRow("tosend") << "tosend" << Style::Menu << Values{"email", "file", "fax", "package", "CD ROM"};
    QTest::newRow("os") << "os" << Style::List << kOsValues;
    QTest::newRow("sw") << "sw" << Style::List << kSoftwareValues;
    QTest::newRow("tool") << "tool" << Style::List << kSoftwareValues;
    for (const char* href : {"backup", "send", "install"})
        QTest::newRow(href) << href << Style::Toggle << Values{"Yes", "No"};
    // "contact" offers nothing because its click handler asks for the value. "Time" shows that
    // names are case-sensitive: "time" has a menu, this spelling has no choices.
    for (const char* href : {"contact", "Time"})
        QTest::newRow(href) << href << Style::None << Values{};
}

// Each parameter's values are declared once, in one style.
void Form1Test::OffersValues()
{
    QFETCH(QString, href);
    QFETCH(TLumetta::ChoiceStyle, style);
    QFETCH(Values, values);
    QCOMPARE(form->Lumetta1->paramChoiceStyle(href), style);
    Values declared;
    // Converted to the element type of the table, so that the whole vectors, order included, can
    // be compared.
    for (const QString& value : form->Lumetta1->paramChoices(href))
        declared.push_back(value.toStdString());
    QCOMPARE(declared, values);
}

void Form1Test::HintTexts_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("hint");
    // clang-format off
    QTest::newRow("time") << "time" << "Set frequency of the backup";
    QTest::newRow("tosend") << "tosend" << "Select item to send";
    QTest::newRow("os") << "os" << "Select operating system";
    // These have no hint, and the handler must say so by emptying the text.
    for (const char* href : {"tool", "backup", "send", "sw", "install", "contact"})
        QTest::newRow(href) << href << "";
    // clang-format on
}

// The hint arrives holding the name; the show flag is the control's to keep.
void Form1Test::HintTexts()
{
    QFETCH(QString, href);
    QFETCH(QString, hint);
    // Both starting states are tried: a handler that forced the flag either way would fail one of
    // the two.
    for (bool show : {true, false}) {
        // Starts as the parameter name, so a handler that did nothing would leave "tool" as the
        // hint where an empty one is expected.
        std::string text = href.toStdString();
        bool showHint = show;
        form->Lumetta1ParamHint(form->Lumetta1, href.toStdString(), text, showHint);
        QCOMPARE(QString::fromStdString(text), hint);
        QCOMPARE(showHint, show);
    }
}

// Calls the handlers one after another on the same form, so each message must also replace or
// clear the one before it.
void Form1Test::StatusBarReports()
{
    form->Lumetta1ParamEnter(form->Lumetta1, "time", "every day");
    QCOMPARE(form->StatusBar1->currentMessage(), QString("time = every day"));
    form->Lumetta1ParamExit(form->Lumetta1, "time", "every day");
    QCOMPARE(form->StatusBar1->currentMessage(), QString());
    form->Lumetta1ParamSelect(form->Lumetta1, "time", "every week");
    QCOMPARE(form->StatusBar1->currentMessage(), QString("Last selection : every week"));
    // An empty value still produces the name and the separator, with the trailing space kept.
    form->Lumetta1ParamEnter(form->Lumetta1, "contact", "");
    QCOMPARE(form->StatusBar1->currentMessage(), QString("contact = "));
}

void Form1Test::HoverReportsEnterAndExit_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("status");
    // clang-format off
    QTest::newRow("time") << "time" << "time = every day";
    QTest::newRow("tool") << "tool" << "tool = Tessera";
    QTest::newRow("backup, split over two lines") << "backup" << "backup = Yes";
    QTest::newRow("tosend") << "tosend" << "tosend = email";
    QTest::newRow("send") << "send" << "send = Yes";
    QTest::newRow("os") << "os" << "os = Linux";
    QTest::newRow("sw") << "sw" << "sw = Vantor";
    QTest::newRow("install") << "install" << "install = Yes";
    QTest::newRow("contact") << "contact" << "contact = ?";
    // clang-format on
}

void Form1Test::HoverReportsEnterAndExit()
{
    QFETCH(QString, href);
    QFETCH(QString, status);
    TLumetta* control = form->Lumetta1;
    // Entering the parameter is what writes the message; the value in it is the one currently in
    // the list.
    QTest::mouseMove(control, test::ParamCentre(*control, href.toStdString()));
    QCOMPARE(form->StatusBar1->currentMessage(), status);
    // Still inside the control, so the exit comes from a move within it. For a control of 385 by
    // 145 the point is (375, 135).
    QTest::mouseMove(control, BlankPoint(*control));
    QCOMPARE(form->StatusBar1->currentMessage(), QString());
}

void Form1Test::LeavingTheControlExits()
{
    QTest::mouseMove(form->Lumetta1, test::ParamCentre(*form->Lumetta1, "os"));
    QCOMPARE(form->StatusBar1->currentMessage(), QString("os = Linux"));
    // The mouse goes straight to another widget, so no move over a blank part of the control
    // announces the exit; it has to follow from leaving the control.
    QTest::mouseMove(form->GroupBox1, QPoint(5, 5));
    QCOMPARE(form->StatusBar1->currentMessage(), QString());
}

void Form1Test::ClickTogglesYesNo_data()
{
    QTest::addColumn<QString>("href");
    for (const char* href : {"backup", "send", "install"})
        QTest::newRow(href) << href;
}

// The click itself reports nothing: the status bar keeps what the enter wrote.
void Form1Test::ClickTogglesYesNo()
{
    QFETCH(QString, href);
    const std::string name = href.toStdString();
    TLumetta* control = form->Lumetta1;
    // The parameter starts at "Yes". Three clicks show both steps and the wrap back to the first
    // value.
    for (const char* expected : {"No", "Yes", "No"}) {
        // Looked up again on each turn, as "Yes" and "No" differ in width and the previous click
        // may have moved the text.
        const QPoint at = test::ParamCentre(*control, name);
        QTest::mouseMove(control, at);
        // Taken after the move and before the click. On the first turn it reads "Yes" and must
        // stay so, although the value is by then "No".
        const QString status = form->StatusBar1->currentMessage();
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        QCOMPARE(control->GetParamValue(name), std::string(expected));
        QCOMPARE(form->StatusBar1->currentMessage(), status);
    }
}

void Form1Test::MenuChoice_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("choice");
    QTest::newRow("time") << "time" << QStringList{"every day", "every week", "every month", "every hour"}
                          << "every week";
    QTest::newRow("tosend") << "tosend" << QStringList{"email", "file", "fax", "package", "CD ROM"} << "CD ROM";
}

// The choice reaches the status bar and the to-do list, where pointing at
// the parameter now reports it; the list box stays closed.
void Form1Test::MenuChoice()
{
    QFETCH(QString, href);
    QFETCH(QStringList, items);
    QFETCH(QString, choice);
    TLumetta* control = form->Lumetta1;
    // The press alone has to bring up the menu; no release is sent to the control.
    QTest::mousePress(control, Qt::LeftButton, {}, test::ParamCentre(*control, href.toStdString()));
    QMenu* menu = control->ValueMenu();
    // Polls while events are processed, since the menu need not be open by the time the press
    // returns.
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!control->ValueListBox()->isVisible());
    QStringList shown;
    for (const QAction* item : menu->actions())
        shown << item->text();
    QCOMPARE(shown, items);
    // The comparison above makes an index in the table valid in the menu too: "CD ROM" is at 4 in
    // both.
    QAction* chosen = menu->actions().at(items.indexOf(choice));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(form->StatusBar1->currentMessage(), "Last selection : " + choice);
    QCOMPARE(control->GetParamValue(href.toStdString()), choice.toStdString());
    // Enter is reported on crossing into a parameter, so the mouse first goes to a blank spot. The
    // second move asks for the position afresh, since the chosen value may have shifted it.
    QTest::mouseMove(control, BlankPoint(*control));
    QTest::mouseMove(control, test::ParamCentre(*control, href.toStdString()));
    QCOMPARE(form->StatusBar1->currentMessage(), href + " = " + choice);
}

// Each choice differs from the preselected value, so a click that had no effect could not pass.
void Form1Test::ListBoxChoice_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<Values>("items");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("choice");
    // clang-format off
    QTest::newRow("sw") << "sw" << kSoftwareValues << "Vantor" << "Clearcode";
    QTest::newRow("tool") << "tool" << kSoftwareValues << "Tessera" << "Quillmark";
    QTest::newRow("os") << "os" << kOsValues << "Linux" << "Windows 2000";
    // clang-format on
}

// The list opens on the current value; a click on another item chooses it.
void Form1Test::ListBoxChoice()
{
    QFETCH(QString, href);
    QFETCH(Values, items);
    QFETCH(QString, preselected);
    QFETCH(QString, choice);
    TLumetta* control = form->Lumetta1;
    QTest::mousePress(control, Qt::LeftButton, {}, test::ParamCentre(*control, href.toStdString()));
    TPopupListBox* list = control->ValueListBox();
    QTRY_VERIFY(list->isVisible());
    QVERIFY(!control->ValueMenu()->isVisible());
    Values shown;
    for (int row = 0; row < list->count(); ++row)
        shown.push_back(list->item(row)->text().toStdString());
    QCOMPARE(shown, items);
    // The row of the current value must be marked: "Vantor" is the last of six, so simply opening
    // on the first row fails for "sw".
    QCOMPARE(list->currentItem()->text(), preselected);
    // first() needs a match; the comparison of the items above has already established that the
    // choice is listed.
    QListWidgetItem* chosen = list->findItems(choice, Qt::MatchExactly).first();
    // Item rectangles are given in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(chosen).center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(form->StatusBar1->currentMessage(), "Last selection : " + choice);
    QCOMPARE(control->GetParamValue(href.toStdString()), choice.toStdString());
}

void Form1Test::ContactByClick_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("contact");
    QTest::newRow("OK") << true << "Ada Lovelace";
    QTest::newRow("Cancel") << false << "?";
}

// Covers the whole path that ContactDialog cuts short: from the mouse click through the handler
// and its dialog to the value stored in the control.
void Form1Test::ContactByClick()
{
    QFETCH(bool, accept);
    QFETCH(QString, contact);
    TLumetta* control = form->Lumetta1;
    InputDialogSeen seen;
    // Arranged before the click, which returns only once the dialog has closed. The same name is
    // typed in both rows, so the closing key alone makes the difference.
    AnswerNextInputDialog("Ada Lovelace", accept ? Closing::Ok : Closing::Cancel, seen);
    QTest::mouseClick(control, Qt::LeftButton, {}, test::ParamCentre(*control, "contact"));
    QCOMPARE(seen.caption, QString("Prepare meeting"));
    // After OK the handler's answer must have become the parameter's value; after Cancel the
    // control still holds "?".
    QCOMPARE(control->GetParamValue("contact"), contact.toStdString());
}

// Uses the same table as the direct handler test, so a changed hint text is updated in one place
// for both.
void Form1Test::Hints_data() { HintTexts_data(); }

// The hint request that follows a pause over a parameter.
void Form1Test::Hints()
{
    QFETCH(QString, href);
    QFETCH(QString, hint);
    TLumetta* control = form->Lumetta1;
    const QPoint at = test::ParamCentre(*control, href.toStdString());
    // The mouse is moved first, so the parameter is already the hovered one when the request
    // arrives.
    QTest::mouseMove(control, at);
    // Sending the request directly avoids waiting for the tooltip delay. The event carries the
    // same point twice, in control and in screen coordinates.
    QHelpEvent request(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &request);
    if (hint.isEmpty()) {
        // Nothing may appear for an empty hint. This relies on cleanup having waited for the
        // previous hint to go.
        QVERIFY(!QToolTip::isVisible());
        return;
    }
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
}

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
