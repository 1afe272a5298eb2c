// The control's Qt face: signals beside the owner's events, Qt-typed
// properties, the widget's font, tool tip and cursor, and size hints.
#include "tests/DemoControl.h"

#include "markup/DrawMarkup.h"
#include "markup/FixedCanvas.h"
#include "platform/QtCanvas.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

using namespace lumetta;

namespace {

const QPoint kOutside(20, 20);   // on the screen, off every window
const QPoint kNoParameter(6, 6); // inside the frame, on the title

using Log = std::vector<std::string>;

// The demo's control in a window, its owner's events and its signals
// written to one log in the order they come: "on ..." for an event,
// "qt ..." for a signal.
struct SignalHost {
    // The window must stay declared ahead of control, whose initialiser takes it as parent. As the
    // parent it also owns the control, which is therefore not deleted by hand.
    QWidget window;
    TLumetta* control = new TLumetta(&window);
    Log log;

    // The log is hooked up last, so the text change made by SetUp and whatever showing the window
    // brings about stay out of it. The expected logs can then begin with the test's own first
    // step.
    SignalHost()
    {
        window.setGeometry(284, 184, 420, 200);
        // Parks the real pointer before the window opens at (284, 184), so that it does not hover
        // over the control and add entries of its own.
        QCursor::setPos(kOutside);
        control->setGeometry(16, 16, 385, 145);
        todo::SetUp(*control);
        window.show();
        // A QVERIFY here would just leave the constructor and let the test run on with a
        // half-built host, so a window that does not appear ends the program.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        LogEvents();
        LogSignals();
    }

    void Add(const std::string& entry) { log.push_back(entry); }
    // toStdString gives UTF-8, which lets a signal's entry be compared byte for byte with that of
    // its event, whose values arrive as std::string.
    static std::string Bytes(const QString& text) { return text.toStdString(); }

    // OnParamClick, OnParamPopup and OnParamList are left unset because they steer what the
    // control does. A row that wants one installs it after construction, and its log shows whether
    // it ran.
    void LogEvents()
    {
        control->OnParamEnter = [this](QObject*, const std::string& h, const std::string& v) {
            Add("on enter " + h + "=" + v);
        };
        control->OnParamExit = [this](QObject*, const std::string& h, const std::string& v) {
            Add("on exit " + h + "=" + v);
        };
        control->OnParamSelect = [this](QObject*, const std::string& h, const std::string& v) {
            Add("on select " + h + "=" + v);
        };
        control->OnParamChanged = [this](QObject*, const std::string& h, const std::string& o, const std::string& n) {
            Add("on changed " + h + " " + o + "->" + n);
        };
    }

    // The control is also the context object of these connections, so they end with it. The
    // lambdas write to this host's log, hence the host must not be copied or moved once built.
    void LogSignals()
    {
        QObject::connect(control, &TLumetta::paramEntered, control,
                         [this](const QString& h, const QString& v) { Add("qt enter " + Bytes(h) + "=" + Bytes(v)); });
        QObject::connect(control, &TLumetta::paramLeft, control,
                         [this](const QString& h, const QString& v) { Add("qt exit " + Bytes(h) + "=" + Bytes(v)); });
        QObject::connect(control, &TLumetta::paramSelected, control,
                         [this](const QString& h, const QString& v) { Add("qt select " + Bytes(h) + "=" + Bytes(v)); });
        QObject::connect(control, &TLumetta::paramChanged, control,
                         [this](const QString& h, const QString& o, const QString& n) {
                             Add("qt changed " + Bytes(h) + " " + Bytes(o) + "->" + Bytes(n));
                         });
        QObject::connect(control, &TLumetta::paramClicked, control,
                         [this](const QString& h, const QString& v) { Add("qt click " + Bytes(h) + "=" + Bytes(v)); });
        // This entry marks the moment the markup is rewritten, which lets the expected logs place
        // it before or after the select and changed entries.
        QObject::connect(control, &TLumetta::htmlTextChanged, control, [this] { Add("qt text"); });
    }

    // In the control's own coordinates, and worked out afresh on each call, because a changed
    // value can shift the text after it.
    QPoint PointOf(const std::string& name) const { return test::ParamCentre(*control, name); }
    void MoveTo(QPoint at) { QTest::mouseMove(control, at); }
    void Press(const std::string& name)
    {
        QTest::mousePress(control, Qt::LeftButton, {}, PointOf(name));
        QTest::mouseRelease(control, Qt::LeftButton, {}, PointOf(name));
    }
    // Presses name and chooses the menu's item at index.
    void ChooseFromMenu(const std::string& name, int index)
    {
        // The index counts from 0 in the order the values were offered: in the software list 1 is
        // Forgewright and 5 is Vantor.
        Press(name);
        // The menu may open after the release has been handled, so this runs the event loop until
        // it shows. If it never does, the macro records the failure and leaves this helper, not
        // the calling test.
        QTRY_VERIFY(control->ValueMenu()->isVisible());
        // trigger() activates the action directly and does not itself take the menu down, hence
        // the close() after it.
        control->ValueMenu()->actions().at(index)->trigger();
        control->ValueMenu()->close();
    }
    // Presses name and chooses the list box's item above the current one.
    void ChooseAboveInListBox(const std::string& name)
    {
        Press(name);
        TPopupListBox& list = *control->ValueListBox();
        QTRY_VERIFY(list.isVisible());
        // Relies on the box opening with the parameter's present value as the current item: with
        // sw at Vantor, one step up reaches Quillmark, and Return accepts it.
        QTest::keyClick(&list, Qt::Key_Up);
        QTest::keyClick(&list, Qt::Key_Return);
    }
};

void ToggleOnClick(SignalHost& host)
{
    // The value comes by reference, and writing to it is how a handler edits the parameter. The
    // entry is added after the change, so a click on Yes logs No. The host is captured by
    // reference and has to outlive the control's events.
    host.control->OnParamClick = [&host](QObject*, const std::string& href, std::string& value) {
        value = value == "Yes" ? "No" : "Yes";
        host.Add("on click " + href + "=" + value);
    };
}

// The demo's software names, for a menu or a list box.
TLumettaPopupEvent OfferSoftware()
{
    // Setting doPopup asks for the pop-up to open with the values added here. The same event type
    // serves OnParamPopup and OnParamList, so the handler fits both.
    return [](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        doPopup = true;
        for (const std::string& value : todo::kSoftwareValues)
            values.Add(value);
    };
}

// The same names in the same order as OfferSoftware adds them, so that an index or a step up picks
// the same value from a declared choice as from a handler.
QStringList Software()
{
    QStringList values;
    for (const std::string& value : todo::kSoftwareValues)
        values << QString::fromStdString(value);
    return values;
}

// The markup's measure as the engine gives it, laid out width pixels wide.
MarkupResult Measure(const TLumetta& control, int width)
{
    QtCanvas canvas(nullptr);
    // The sizes compared with this result come from a control drawing in its own font, so the
    // measuring canvas has to use that font too.
    canvas.font = control.Font();
    MarkupArgs args;
    args.Mode = MarkupMode::Measure;
    MarkupResult result;
    // The rectangle's height is 0 because the height is what is being asked for; callers read it
    // from TotalHeight. A width of 65535 serves them as "does not wrap".
    DrawMarkup(canvas, control.HTMLText().Text(), {0, 0, width, 0}, args, result);
    return result;
}

// A window laid out by a QVBoxLayout, 260 pixels wide, holding the demo's control.
struct LayoutHost {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    TLumetta* control = new TLumetta;

    // Stops short of showing the window, so a test can still add widgets, fix the size or change
    // the control before calling Show().
    LayoutHost()
    {
        todo::SetUp(*control);
        // The control was made without a parent; adding it to the window's layout makes it a child
        // of the window, which from then on owns it.
        layout->addWidget(control);
        window.resize(260, 400);
    }
    void Show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        // Lets pending layout requests and resizes finish, so the geometry a test reads next is
        // the settled one.
        QCoreApplication::processEvents();
    }
};

} // namespace

// QCOMPARE calls this to print two logs that differ, one entry to a line. The specialisation has
// to stand before the first comparison of a Log. Qt Test releases the result with delete[], which
// is why it comes from qstrdup.
template <> char* QTest::toString(const Log& log)
{
    std::string text;
    for (const std::string& line : log)
        text += "\n    " + line;
    return qstrdup(text.c_str());
}

// Lets a row carry its steps as a std::function. QFETCH asks for exactly the column's type, so
// rows wrap their lambdas in the std::function instead of streaming them bare.
Q_DECLARE_METATYPE(std::function<void(SignalHost&)>)
Q_DECLARE_METATYPE(std::function<void(TLumetta&)>)

class QtFaceTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name and runs them in this order. One ending in _data is not a
    // test itself: it fills the table for the slot of the same name, which then runs once per row.
    void SignalsFollowTheirEvents_data();
    void SignalsFollowTheirEvents();
    void ClickSignalAloneCanEdit();
    void EveryPropertyNotifiesAndDesignerSeesTheQtNames();
    void SettingsNotifyTheirChange_data();
    void SettingsNotifyTheirChange();
    void ColoursReset();
    void ToggleSteps_data();
    void ToggleSteps();
    void ColoursAsQColors_data();
    void ColoursAsQColors();
    void QColorsAreStoredPlain();
    void ParamValuesAsQStrings();
    void TextSlotsAndQueriesInQtNames();
    void PicturesWithoutSetUp();
    void ParamColourReadsOnAnyPalette_data();
    void ParamColourReadsOnAnyPalette();
    void FontAsQFont();
    void WidgetFontReachesFont();
    void ToolTipIsTheHint();
    void OwnersWidgetCursorComesBack();
    void ListBoxIsMadeWhenNeeded();
    void SizeHintsAddFrameAndMargin_data();
    void SizeHintsAddFrameAndMargin();
    void LayoutShowsTheWholeMarkup();
    void LayoutFollowsChanges_data();
    void LayoutFollowsChanges();
    void AutoSizingInALayoutStaysInItsWindow();
    void AutoSizingFollowsTheMarkupWithoutPainting();
};

void QtFaceTest::SignalsFollowTheirEvents_data()
{
    using Steps = std::function<void(SignalHost&)>;
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Log>("expected");
    // Going straight from one parameter to the next reports no exit for the first: after time
    // comes the enter for tool, and the one exit comes when the pointer reaches the title.
    QTest::newRow("hover") << Steps([](SignalHost& h) {
        h.MoveTo(h.PointOf("time"));
        h.MoveTo(h.PointOf("tool"));
        h.MoveTo(kNoParameter);
    }) << Log{"on enter time=every day", "qt enter time=every day", "on enter tool=Tessera",
              "qt enter tool=Tessera",   "on exit tool=Tessera",    "qt exit tool=Tessera"};
    // The point (5, 190) lies in the window but left of and below the control, which starts at x
    // 16 and ends above y 161. After the exit from os the log has a second one with an empty name
    // and value, so an exit handler must cope with both being empty.
    QTest::newRow("leaving the control") << Steps([](SignalHost& h) {
        h.MoveTo(h.PointOf("os"));
        QTest::mouseMove(&h.window, QPoint(5, 190));
        h.MoveTo(kNoParameter);
    }) << Log{"on enter os=Linux", "qt enter os=Linux", "on exit os=Linux",
              "qt exit os=Linux",  "on exit =",         "qt exit ="};
    // The signal comes after the handler and carries the value the handler left, No. There is no
    // select entry, since nothing was picked from a list.
    QTest::newRow("click") << Steps([](SignalHost& h) {
        ToggleOnClick(h);
        h.Press("backup");
    })
                           << Log{"on click backup=No", "qt click backup=No", "qt text", "on changed backup Yes->No",
                                  "qt changed backup Yes->No"};
    // A menu choice and a list box choice log the same whoever offered the values.
    const Log menuLog{"qt click tool=Tessera",
                      "on select tool=Forgewright",
                      "qt select tool=Forgewright",
                      "qt text",
                      "on changed tool Tessera->Forgewright",
                      "qt changed tool Tessera->Forgewright"};
    // The order differs from the menu's: a list box rewrites the markup before it reports the
    // selection, a menu after. Owners can observe this, so the two logs are kept apart. In both,
    // the click still carries the old value, as nothing has edited it yet.
    const Log listLog{"qt click sw=Vantor",
                      "qt text",
                      "on select sw=Quillmark",
                      "qt select sw=Quillmark",
                      "on changed sw Vantor->Quillmark",
                      "qt changed sw Vantor->Quillmark"};
    QTest::newRow("menu") << Steps([](SignalHost& h) {
        h.control->OnParamPopup = OfferSoftware();
        h.ChooseFromMenu("tool", 1);
    }) << menuLog;
    QTest::newRow("list box") << Steps([](SignalHost& h) {
        h.control->OnParamList = OfferSoftware();
        h.ChooseAboveInListBox("sw");
    }) << listLog;

    // Declared choices run the same stages as the owner's handlers.
    QTest::newRow("declared toggle") << Steps([](SignalHost& h) {
        h.control->setParamChoices("backup", {"Yes", "No"}, TLumetta::ChoiceStyle::Toggle);
        h.Press("backup");
    }) << Log{"qt click backup=No", "qt text", "on changed backup Yes->No", "qt changed backup Yes->No"};
    QTest::newRow("declared menu") << Steps([](SignalHost& h) {
        h.control->setParamChoices("tool", Software(), TLumetta::ChoiceStyle::Menu);
        h.ChooseFromMenu("tool", 1);
    }) << menuLog;
    QTest::newRow("declared list box") << Steps([](SignalHost& h) {
        h.control->setParamChoices("sw", Software(), TLumetta::ChoiceStyle::List);
        h.ChooseAboveInListBox("sw");
    }) << listLog;

    // The owner's handler decides first: a value it changes, or a pop-up it
    // fills, leaves the declared choice unused; one it declines does not.
    QTest::newRow("click handler wins over a toggle") << Steps([](SignalHost& h) {
        ToggleOnClick(h);
        // These choices would expose a toggle that ran as well: from Yes it would step to Later,
        // and from No, which is not among them, to Maybe. A final value of No can come from the
        // handler alone.
        h.control->setParamChoices("backup", {"Maybe", "Yes", "Later"}, TLumetta::ChoiceStyle::Toggle);
        h.Press("backup");
    })
                                                      << Log{"on click backup=No", "qt click backup=No", "qt text",
                                                             "on changed backup Yes->No", "qt changed backup Yes->No"};
    QTest::newRow("menu handler wins over a declared menu") << Steps([](SignalHost& h) {
        h.control->OnParamPopup = OfferSoftware();
        // Vantor at index 5 can come only from the owner's list, as the declared menu has just two
        // entries.
        h.control->setParamChoices("tool", {"Awl", "Bradawl"}, TLumetta::ChoiceStyle::Menu);
        h.ChooseFromMenu("tool", 5);
    }) << Log{"qt click tool=Tessera",           "on select tool=Vantor",          "qt select tool=Vantor", "qt text",
              "on changed tool Tessera->Vantor", "qt changed tool Tessera->Vantor"};
    QTest::newRow("a declining menu handler leaves it to the declared menu") << Steps([](SignalHost& h) {
        // The handler is asked after paramClicked has gone out and before the declared menu opens,
        // which is where its entry stands in the log.
        h.control->OnParamPopup = [&h](QObject*, const std::string& href, TStringList&, bool& doPopup) {
            doPopup = false;
            h.Add("on popup " + href);
        };
        h.control->setParamChoices("tool", {"Awl", "Bradawl"}, TLumetta::ChoiceStyle::Menu);
        h.ChooseFromMenu("tool", 1);
    }) << Log{"qt click tool=Tessera",           "on popup tool", "on select tool=Bradawl",
              "qt select tool=Bradawl",          "qt text",       "on changed tool Tessera->Bradawl",
              "qt changed tool Tessera->Bradawl"};
}

// Each signal comes right after its event, with the same values; the markup
// is rewritten before the change is reported.
void QtFaceTest::SignalsFollowTheirEvents()
{
    QFETCH(std::function<void(SignalHost&)>, steps);
    QFETCH(Log, expected);
    // Each row gets a host of its own, so handlers and declared choices set by one row cannot
    // reach the next.
    SignalHost host;
    steps(host);
    QCOMPARE(host.log, expected);
}

// A Qt owner that never sets OnParamClick edits through the signal.
void QtFaceTest::ClickSignalAloneCanEdit()
{
    SignalHost host;
    // Connected ahead of the editing slot, so the spy records the click before the edit takes
    // place.
    QSignalSpy clicks(host.control, &TLumetta::paramClicked);
    QObject::connect(host.control, &TLumetta::paramClicked, host.control, [&host](const QString& name, const QString&) {
        host.control->SetParamValue(name.toStdString(), "No");
    });
    host.Press("install");
    QCOMPARE(clicks.count(), 1);
    // The click carries the value as it stood when pressed, Yes. The slot's edit shows up in
    // GetParamValue and not in the signal's arguments.
    QCOMPARE(clicks.at(0), (QVariantList{QStringLiteral("install"), QStringLiteral("Yes")}));
    QCOMPARE(host.control->GetParamValue("install"), std::string("No"));
}

// Designer, bindings and Python see every setting change; Designer offers
// the Qt names, and the old ones only where Qt has none (Align).
void QtFaceTest::EveryPropertyNotifiesAndDesignerSeesTheQtNames()
{
    const QMetaObject& meta = TLumetta::staticMetaObject;
    // propertyOffset() is the index of the first property TLumetta declares itself. Starting there
    // leaves out those inherited from QWidget, which do not follow these rules.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QString name = property.name();
        QVERIFY2(property.hasNotifySignal(), qPrintable(name));
        const bool qtName = name[0].isLower() || name == "Align";
        QVERIFY2(property.isDesignable() == qtName, qPrintable(name));
        // A reset belongs to the Qt-named colours alone: hoverColor has one, while HoverColor and
        // bevelWidth must not. A new property that breaks the pattern fails here under its own
        // name.
        QVERIFY2(property.isResettable() == (qtName && property.metaType() == QMetaType::fromType<QColor>()),
                 qPrintable(name));
    }
}

void QtFaceTest::SettingsNotifyTheirChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("oldName"); // the same setting's old name; empty when it has none
    // The row is named after the property, so a failure says which one broke. Each value has to
    // differ from a new control's, or the first write would change nothing and the expected
    // notification would not come.
    const auto row = [](const char* property, const QVariant& value, const char* oldName) {
        QTest::newRow(property) << QByteArray(property) << value << QByteArray(oldName);
    };
    row("autoSizing", true, "AutoSizing");
    // Enum values are wrapped by fromValue to keep their own type, since the test compares the
    // QVariant it wrote with the one it reads back.
    row("bevelInner", QVariant::fromValue(bvRaised), "BevelInner");
    row("bevelOuter", QVariant::fromValue(bvLowered), "BevelOuter");
    row("bevelWidth", 3, "BevelWidth");
    row("borderWidth", 2, "BorderWidth");
    row("borderStyle", QVariant::fromValue(bsSingle), "BorderStyle");
    row("hover", true, "Hover");
    row("hoverColor", QColor(Qt::yellow), "HoverColor");
    row("hoverFontColor", QColor(Qt::red), "HoverFontColor");
    row("paramColor", QColor(Qt::blue), "ParamColor");
    row("paramHint", true, "ParamHint");
    row("shadowColor", QColor(Qt::black), "ShadowColor");
    row("shadowOffset", 4, "ShadowOffset");
    row("showHint", true, "ShowHint");
    row("color", QColor(Qt::cyan), "Color");
    row("transparent", true, "Transparent");
    // From here on the old name is empty, which ends the test before its second half.
    row("textDirection", QVariant::fromValue(Qt::RightToLeft), "");
    row("text", QStringLiteral("<A href=\"a\">b</A>"), "");
    row("Align", QVariant::fromValue(alTop), "");
}

// A change is reported once, through either name; writing the same value
// again reports nothing.
void QtFaceTest::SettingsNotifyTheirChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, oldName);
    TLumetta control;
    const QMetaObject& meta = TLumetta::staticMetaObject;
    const QMetaProperty qt = meta.property(meta.indexOfProperty(property.constData()));
    QSignalSpy notified(&control, qt.notifySignal());
    // The spy is invalid when the name is not found or the property has no notify signal, so a
    // misspelt row fails here and not at a puzzling count.
    QVERIFY(notified.isValid());
    QVERIFY(control.setProperty(property.constData(), value));
    QCOMPARE(notified.count(), 1);
    QCOMPARE(control.property(property.constData()), value);
    QVERIFY(control.setProperty(property.constData(), value));
    QCOMPARE(notified.count(), 1);
    if (oldName.isEmpty())
        return;
    const QMetaProperty old = meta.property(meta.indexOfProperty(oldName.constData()));
    // Both names must announce through one signal, which is also what lets the single spy count
    // the write made through the old name.
    QCOMPARE(old.notifySignalIndex(), qt.notifySignalIndex());
    // A fresh control supplies the default, which differs from the row's value, so this write is a
    // real change. The count goes to 2: one for the first write, none for its repeat, one for
    // this.
    QVERIFY(control.setProperty(oldName.constData(), TLumetta().property(oldName.constData())));
    QCOMPARE(notified.count(), 2);
}

// Designer's reset, and switching hover off, which drops the hover colours.
void QtFaceTest::ColoursReset()
{
    TLumetta control;
    // Hover has to be on first, or switching it off below would be no change and the colours would
    // stay.
    control.SetHover(true);
    QSignalSpy hoverColour(&control, &TLumetta::hoverColorChanged);
    QSignalSpy hoverFontColour(&control, &TLumetta::hoverFontColorChanged);
    control.setHoverColor(Qt::yellow);
    control.setHoverFontColor(Qt::red);
    control.SetHover(false);
    // One notification for setting the colour and one for dropping it when hover goes off. The
    // dropped colour then reads as an invalid QColor.
    QCOMPARE(hoverColour.count(), 2);
    QCOMPARE(hoverFontColour.count(), 2);
    QCOMPARE(control.hoverColor(), QColor());

    const TLumetta defaults;
    for (const char* colour : {"paramColor", "shadowColor", "color"}) {
        QVERIFY(control.setProperty(colour, QColor(1, 2, 3)));
        const QMetaProperty property =
            TLumetta::staticMetaObject.property(TLumetta::staticMetaObject.indexOfProperty(colour));
        // Resets through the meta-object, as Designer does. The result is compared with an
        // untouched control, so the default colours are not spelt out a second time here.
        QVERIFY(property.reset(&control));
        QCOMPARE(control.property(colour), defaults.property(colour));
    }
}

void QtFaceTest::ToggleSteps_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("next");
    const QStringList levels{"low", "mid", "high"};
    QTest::newRow("to the next") << levels << "low"
                                 << "mid";
    QTest::newRow("from the last to the first") << levels << "high"
                                                << "low";
    // A value that is not among the choices steps to the first of them, so a toggle cannot get
    // stuck on an unknown value.
    QTest::newRow("from none of them to the first") << levels << "medium"
                                                    << "low";
    // The markup holds &lt;mid&gt;, which is drawn as <mid> and so matches the second choice,
    // giving high. Compared undecoded it would match none of them and step to low.
    QTest::newRow("as drawn: an entity decoded") << QStringList{"low", "<mid>", "high"} << "&lt;mid&gt;"
                                                 << "high";
}

// A click steps a Toggle on; once the choices are forgotten it does nothing.
void QtFaceTest::ToggleSteps()
{
    QFETCH(QStringList, values);
    QFETCH(QString, value);
    QFETCH(QString, next);
    QWidget window;
    window.resize(300, 60);
    auto* control = new TLumetta(&window);
    control->resize(300, 60);
    // The value goes into the markup as it is, without escaping, which is what lets the entity row
    // reach the parser as an entity.
    control->setText("Level <A href=\"level\">" + value + "</A>");
    control->setParamChoices("level", values, TLumetta::ChoiceStyle::Toggle);
    QCOMPARE(control->paramChoices("level"), values);
    QCOMPARE(control->paramChoiceStyle("level"), TLumetta::ChoiceStyle::Toggle);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(control, Qt::LeftButton, {}, control->paramRect("level").center());
    QCOMPARE(control->GetParamValue(QStringLiteral("level")), next);
    control->setParamChoices("level", {}, TLumetta::ChoiceStyle::None);
    QCOMPARE(control->paramChoices("level"), QStringList());
    QCOMPARE(control->paramChoiceStyle("level"), TLumetta::ChoiceStyle::None);
    // The rectangle is asked for again because the first click changed the value and with it the
    // width of the text.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->paramRect("level").center());
    QCOMPARE(control->GetParamValue(QStringLiteral("level")), next);
}

void QtFaceTest::ColoursAsQColors_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QColor>("expected");
    // Read from a new control, since that is the palette the test's own control will start with.
    const QPalette palette = TLumetta().palette();
    QTest::newRow("plain") << QByteArray("paramColor") << QColor(0, 128, 0);
    QTest::newRow("shadow") << QByteArray("shadowColor") << QColor(128, 128, 128);
    // A colour of clNone reads as an invalid QColor, which is how Qt code can tell "no colour"
    // from black.
    QTest::newRow("clNone") << QByteArray("hoverColor") << QColor();
    QTest::newRow("clNone font") << QByteArray("hoverFontColor") << QColor();
    // The control's clWindow stands for the palette's Base role, the background of text fields,
    // and not for the role Qt calls Window.
    QTest::newRow("clWindow") << QByteArray("color") << palette.color(QPalette::Active, QPalette::Base);
}

// The defaults as Qt reads them.
void QtFaceTest::ColoursAsQColors()
{
    QFETCH(QByteArray, property);
    QFETCH(QColor, expected);
    TLumetta control;
    QCOMPARE(control.property(property.constData()).value<QColor>(), expected);
}

void QtFaceTest::QColorsAreStoredPlain()
{
    TLumetta control;
    QVERIFY(control.setProperty("paramColor", QColor(1, 2, 3)));
    // A TColor keeps red in the lowest byte, then green, then blue, so red 1, green 2, blue 3
    // becomes 0x030201, the reverse of the usual RGB notation.
    QCOMPARE(control.ParamColor(), TColor(0x030201));
    control.setColor(control.color()); // a system colour becomes the colour it stands for
    QCOMPARE(control.Color(), PlainColor(control.palette().color(QPalette::Base)));
    // The way back from the reading above: an invalid QColor is stored as clNone.
    control.setShadowColor(QColor());
    QCOMPARE(control.ShadowColor(), clNone);
    // The old name gives the stored number itself, where paramColor gives a QColor.
    QCOMPARE(control.property("ParamColor").toInt(), 0x030201);
}

void QtFaceTest::ParamValuesAsQStrings()
{
    TLumetta control;
    // The lone byte E9 is not valid UTF-8, yet it has to come out as U+00E9, so markup in a
    // single-byte encoding is still readable through the QString call.
    control.HTMLText().SetLines({"<A href=\"sw\">caf\xe9</A> <A href=\"n\">v</A>"});
    QCOMPARE(control.GetParamValue(QStringLiteral("sw")), QStringLiteral("caf\u00e9")); // as drawn
    control.SetParamValue(QStringLiteral("n"), QStringLiteral("\u20ac 5"));
    // A QString is stored as UTF-8: the euro sign U+20AC takes the three bytes E2 82 AC. The
    // std::string call returns those bytes unchanged.
    QCOMPARE(control.GetParamValue("n"), std::string("\xe2\x82\xac 5"));
    // An unknown name gives an empty string and no error, so the result alone does not tell it
    // from a parameter whose value is empty.
    QCOMPARE(control.GetParamValue(QStringLiteral("missing")), QString());
}

// The markup as one text: its lines are HTMLText's, which the display joins
// with nothing between them.
void QtFaceTest::TextSlotsAndQueriesInQtNames()
{
    TLumetta control;
    control.resize(300, 60);
    QSignalSpy changed(&control, &TLumetta::htmlTextChanged);
    QVERIFY(control.setProperty("text", QStringLiteral("Go <A href=\"a\">first</A>\n<A href=\"b\">caf\u00e9</A>")));
    // The text has two lines but is set as one change, so it must be announced once.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(control.HTMLText().Lines().size(), std::size_t{2});
    QCOMPARE(control.text(), QStringLiteral("Go <A href=\"a\">first</A>\n<A href=\"b\">caf\u00e9</A>"));
    QCOMPARE(control.PlainText(), QStringLiteral("Go firstcaf\u00e9"));
    QCOMPARE(control.paramNames(), (QStringList{"a", "b"}));

    // Called by name through the meta-object, which works only while the method stays a slot or
    // invokable; the call returns false otherwise.
    QVERIFY(QMetaObject::invokeMethod(&control, "setParamValue", Q_ARG(QString, "b"), Q_ARG(QString, "th\u00e9")));
    QCOMPARE(control.GetParamValue(QStringLiteral("b")), QStringLiteral("th\u00e9"));
    const QRect rect = control.paramRect("b");
    QVERIFY(rect.isValid());
    const LumettaParam hit = control.paramAt(rect.center());
    QCOMPARE(hit.name, QStringLiteral("b"));
    // The index counts from 1: b is the second parameter, though it stands at position 0 of its
    // own line.
    QCOMPARE(hit.index, 2);
    QVERIFY(hit.onText && hit.rect.contains(rect.center()));
    // (299, 59) is the last pixel of the 300 by 60 control, beyond the text. A miss is told by an
    // empty name.
    QCOMPARE(control.paramAt({299, 59}).name, QString());

    QVERIFY(QMetaObject::invokeMethod(&control, "clear"));
    QCOMPARE(control.text(), QString());
    QVERIFY(control.paramNames().isEmpty());
}

// A picture 40 pixels tall makes the markup's one line as tall: read from a
// file by default, a relative path from the working folder; missing without
// a source.
void QtFaceTest::PicturesWithoutSetUp()
{
    QTemporaryDir folder;
    QImage picture(30, 40, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before being saved.
    picture.fill(Qt::blue);
    QVERIFY(picture.save(folder.filePath("tall.png")));
    // The working folder belongs to the whole process. It is put back at the end, because the
    // temporary folder is deleted with this function and later tests would be left in it.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (const QString& path : {folder.filePath("tall.png"), QStringLiteral("tall.png")}) {
        TLumetta control;
        control.setText("<IMG src=\"file://" + path + "\">");
        QVERIFY2(control.heightForWidth(200) >= 40, qPrintable(path));
        // Without a source the same markup must fall below 40 pixels, which proves that the height
        // above came from the picture.
        control.SetPictures(nullptr);
        QVERIFY(control.heightForWidth(200) < 40);
    }
    QDir::setCurrent(previous);
}

namespace {

// Relative luminance as WCAG defines it: each sRGB channel is first made linear, then weighted by
// how bright it looks. Black gives 0 and white 1.
double Luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The WCAG contrast ratio, from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 +
// 0.05). The lighter one goes on top, so the order of the arguments does not matter.
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette FusionPalette(bool dark)
{
    // QStyleFactory::create hands ownership to the caller, hence the unique_ptr. The palette is a
    // value and outlives the style.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    QPalette palette = fusion->standardPalette();
    if (dark) { // as dark desktop themes set it
        // setColor without a colour group sets the role for the active, inactive and disabled
        // groups alike, so the result does not depend on whether the control has the focus.
        palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    }
    return palette;
}

// The using-declaration makes Paint callable from a test, which can then hand it a canvas that
// records what it is told to draw.
class PaintedLumetta : public TLumetta {
public:
    using TLumetta::Paint;
};

} // namespace

void QtFaceTest::ParamColourReadsOnAnyPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("ownerColour");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark") << true << false;
    QTest::newRow("dark, the owner's colour") << true << true;
}

// The parameter's run, as the canvas is told to draw it, against the
// control's background.
void QtFaceTest::ParamColourReadsOnAnyPalette()
{
    QFETCH(bool, dark);
    QFETCH(bool, ownerColour);
    PaintedLumetta control;
    control.setPalette(FusionPalette(dark));
    control.resize(200, 30);
    control.setText("Due <A href=\"due\">today</A>");
    // This is the colour the parameter has by default already. Setting it explicitly must still
    // count as the owner's choice, so the control cannot decide by comparing colour values alone.
    if (ownerColour)
        control.SetParamColor(clGreen);
    FixedCanvas canvas;
    control.Paint(canvas);
    const SystemColors colours(control.palette());
    const QColor background = colours.Resolve(control.Color());
    for (const DrawOp& op : canvas.Ops) {
        if (op.Kind != OpKind::Text || op.Text != "today")
            continue;
        // The recorded colour may be a system colour, so it is resolved through the same palette
        // as the background before the two are compared.
        const QColor drawn = colours.Resolve(op.TextFont.Color);
        if (ownerColour)
            QCOMPARE(drawn, colours.Resolve(clGreen));
        else
            QVERIFY2(Contrast(drawn, background) >= 4.5, qPrintable(drawn.name() + " on " + background.name()));
        if (!dark)
            QCOMPARE(drawn, colours.Resolve(clGreen)); // a light palette keeps the green
        return;
    }
    // Reached when no drawn run reads "today"; without it a parameter that is missing or drawn in
    // pieces would pass unchecked.
    QFAIL("the parameter was not drawn");
}

void QtFaceTest::FontAsQFont()
{
    TLumetta control;
    control.SetFont(todo::Font());
    QCOMPARE(control.qFont(), QtCanvas::ToQFont(todo::Font()));
    QFont serif(QStringLiteral("Serif"), 14);
    serif.setBold(true);
    serif.setItalic(true);
    QSignalSpy changes(&control, &TLumetta::fontChanged);
    control.setQFont(serif);
    // Face, size and style all change here, yet listeners hear of it once.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(control.Font().Face, std::string("Serif"));
    QCOMPARE(control.Font().Size, 14);
    // A height of 0 says that the size is given in points; the pixel-sized font below sets
    // PixelHeight instead.
    QCOMPARE(control.Font().PixelHeight, 0);
    // Joining the flags yields an int, and QCOMPARE wants both sides of one type, hence the cast.
    QCOMPARE(control.Font().Style, std::uint8_t(fsBold | fsItalic));
    QCOMPARE(control.Font().Color, clWindowText); // the colour is Font's own
    QFont pixels(QStringLiteral("Sans"));
    pixels.setPixelSize(20);
    control.setQFont(pixels);
    QCOMPARE(control.Font().PixelHeight, 20);
}

// Set on the control, inherited from its parent or from the application,
// the widget's font becomes Font; a new control keeps Font's own default.
// A font the owner set stays when the parent's changes, as Qt keeps a
// widget's explicitly set font.
void QtFaceTest::WidgetFontReachesFont()
{
    QWidget parent;
    TLumetta* control = new TLumetta(&parent);
    QCOMPARE(control->Font(), [] {
        lumetta::Font font;
        font.Color = clWindowText;
        return font;
    }());
    parent.setFont(QFont(QStringLiteral("Serif"), 11));
    QCOMPARE(control->Font().Face, std::string("Serif"));
    QCOMPARE(control->Font().Size, 11);
    QCOMPARE(control->Font().Color, clWindowText);
    // From here the font counts as set by the owner, so the parent's next change must not reach
    // it. The widget's own setFont below still does, being the owner's call as well.
    control->SetFont(todo::Font());
    parent.setFont(QFont(QStringLiteral("Serif"), 15, QFont::Bold));
    QCOMPARE(control->Font(), todo::Font());
    control->setFont(QFont(QStringLiteral("Monospace"), 7));
    QCOMPARE(control->Font().Face, std::string("Monospace"));
    QCOMPARE(control->Font().Size, 7);
    parent.setFont(QFont(QStringLiteral("Serif"), 16));
    QCOMPARE(control->Font().Size, 7);

    // The application font is shared by the tests that follow, so it is kept and put back at the
    // end.
    const QFont before = QApplication::font();
    // Without a parent this control takes its font from the application, which the one above, with
    // its own font set, would not show.
    TLumetta loose;
    loose.show();
    QFont applicationFont(QStringLiteral("Serif"), 13);
    QApplication::setFont(applicationFont);
    QTRY_COMPARE(loose.font().family(), QStringLiteral("Serif")); // Qt hands it on later
    QCOMPARE(loose.Font().Face, std::string("Serif"));
    QCOMPARE(loose.Font().Size, 13);
    QApplication::setFont(before);
}

void QtFaceTest::ToolTipIsTheHint()
{
    TLumetta control;
    QSignalSpy changes(&control, &TLumetta::hintChanged);
    control.setToolTip(QStringLiteral("caf\u00e9"));
    // The tool tip reaches Hint as UTF-8: U+00E9 becomes the bytes C3 A9.
    QCOMPARE(control.Hint(), std::string("caf\xc3\xa9"));
    control.SetHint("plain \xe9"); // not UTF-8: the bytes stay
    QCOMPARE(control.Hint(), std::string("plain \xe9"));
    QCOMPARE(control.toolTip(), QString::fromStdString("plain \xe9"));
    // One for each call. SetHint also updates the tool tip, and that must not come back as a
    // second change of the hint.
    QCOMPARE(changes.count(), 2);
}

void QtFaceTest::OwnersWidgetCursorComesBack()
{
    SignalHost host;
    // Set through QWidget and not through the control's own Cursor setting, which must still read
    // crDefault at the end. The hand shown over a parameter replaces this cursor only for as long
    // as the pointer is there.
    host.control->setCursor(Qt::IBeamCursor);
    host.MoveTo(host.PointOf("time"));
    QCOMPARE(host.control->cursor().shape(), Qt::PointingHandCursor);
    host.MoveTo(kNoParameter);
    QCOMPARE(host.control->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(host.control->Cursor(), crDefault);
}

// Made when first needed, as a pop-up of the control's window.
void QtFaceTest::ListBoxIsMadeWhenNeeded()
{
    QWidget window;
    TLumetta* control = new TLumetta(&window);
    // Checked before the first call to ValueListBox(), because that call creates the box.
    QVERIFY(window.findChildren<TPopupListBox*>().isEmpty());
    TPopupListBox* list = control->ValueListBox();
    QCOMPARE(list->parentWidget(), &window);
    QVERIFY(list->windowFlags().testFlag(Qt::Popup));
    QVERIFY(!list->isVisible());
}

void QtFaceTest::SizeHintsAddFrameAndMargin_data()
{
    QTest::addColumn<bool>("framed");
    QTest::addColumn<int>("inset"); // the markup's distance from each side
    QTest::newRow("no frame") << false << 0;
    QTest::newRow("demo frame") << true << 2;
}

void QtFaceTest::SizeHintsAddFrameAndMargin()
{
    QFETCH(bool, framed);
    QFETCH(int, inset);
    TLumetta control;
    todo::SetUp(control);
    if (!framed) {
        control.SetBevelOuter(bvNone);
        control.SetBorderStyle(bsNone);
    }
    // The frame counts on both sides, and the 6 is the margin around the text for both sides
    // together: 2 * 2 + 6 = 10 with the demo's frame, 6 without one.
    const int chrome = 2 * inset + 6;
    const MarkupResult unwrapped = Measure(control, 65535);
    QCOMPARE(control.sizeHint(), QSize(unwrapped.MaxWidth + chrome, unwrapped.TotalHeight + chrome));
    QVERIFY(control.hasHeightForWidth());
    // At its preferred width the control must ask for just its preferred height; if the two were
    // off by a pixel, the longest line would wrap in a layout that grants the hint.
    QCOMPARE(control.heightForWidth(control.sizeHint().width()), control.sizeHint().height());
    // Only the frame comes off the width passed to Measure, which is 196 for the demo's frame. The
    // margin is not taken off here, though it does count in the height.
    QCOMPARE(control.heightForWidth(200), Measure(control, 200 - 2 * inset).TotalHeight + chrome);
    QVERIFY(control.heightForWidth(200) > control.sizeHint().height()); // the lines wrap
    // The minimum has to stay below the width tried above, or a layout could not make the control
    // narrow enough to wrap.
    QVERIFY(control.minimumSizeHint().width() < 200);
}

// Like a word-wrapped QLabel, the control in a layout 260 pixels wide is as
// tall as its markup needs there.
void QtFaceTest::LayoutShowsTheWholeMarkup()
{
    LayoutHost host;
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setFont(host.control->qFont());
    // The label gets the same font and the markup's plain text, so both widgets face much the same
    // wrapping in the same column.
    label->setText(QString::fromStdString(Measure(*host.control, 65535).PlainText));
    host.layout->addWidget(label);
    host.Show();
    const QMargins margins = host.layout->contentsMargins();
    QCOMPARE(host.control->width(), 260 - margins.left() - margins.right());
    // The demo's frame takes 2 pixels on each side, so 4 come off the width here and are added to
    // the height below.
    const int contentWidth = host.control->width() - 4;
    QVERIFY(host.control->height() >= Measure(*host.control, contentWidth).TotalHeight + 4);
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QVERIFY(host.control->geometry().bottom() < label->geometry().top());
}

void QtFaceTest::LayoutFollowsChanges_data()
{
    QTest::addColumn<std::function<void(TLumetta&)>>("change");
    QTest::newRow("markup") << std::function<void(TLumetta&)>([](TLumetta& c) { c.HTMLText().Add("<BR>more<BR>"); });
    QTest::newRow("font") << std::function<void(TLumetta&)>([](TLumetta& c) {
        lumetta::Font font = c.Font();
        // Each of these changes needs more height than the demo's own settings, which is what the
        // test looks for.
        font.PixelHeight = 20;
        c.SetFont(font);
    });
    QTest::newRow("frame") << std::function<void(TLumetta&)>([](TLumetta& c) { c.SetBevelWidth(10); });
}

void QtFaceTest::LayoutFollowsChanges()
{
    QFETCH(std::function<void(TLumetta&)>, change);
    LayoutHost host;
    // The stretch takes up the spare height, so the control keeps to what it needs. Left alone in
    // the 400 pixel window it could fill it from the start and would have no room to grow.
    host.layout->addStretch();
    host.Show();
    const int before = host.control->height();
    change(*host.control);
    // The layout is redone from the event loop after the change, so the new height is waited for.
    QTRY_VERIFY(host.control->height() > before);
}

void QtFaceTest::AutoSizingInALayoutStaysInItsWindow()
{
    LayoutHost host;
    // With the window's size fixed, a control that insists on the width of the long line would
    // have to stick out of it.
    host.window.setFixedSize(260, 200);
    host.control->HTMLText().Add("<BR>a very long line that would make the control far wider than its window");
    host.control->SetAutoSizing(true);
    host.Show();
    // There is no event to wait for, since the right outcome is that nothing grows; the pause
    // gives a late resize the time to show itself.
    QTest::qWait(20);
    QVERIFY(host.window.rect().contains(host.control->geometry()));
    QCOMPARE(host.window.size(), QSize(260, 200));
}

// Outside a layout the size follows the markup once the change is handled,
// painted or not.
void QtFaceTest::AutoSizingFollowsTheMarkupWithoutPainting()
{
    // The control is never shown, so no paint event can be what brings the size up to date.
    TLumetta control;
    control.SetFont(todo::Font());
    control.SetAutoSizing(true);
    control.HTMLText().SetLines({"one line", "<BR>and a second, longer one"});
    const MarkupResult measure = Measure(control, 65535);
    // This control has no frame, so just the margin of 6 is added. The resize comes once the event
    // loop runs, hence the waiting comparison.
    QTRY_COMPARE(control.size(), QSize(measure.MaxWidth + 6, measure.TotalHeight + 6));
    // Aligned to the top, the control leaves its width to others and fits its height alone: at 60
    // pixels the text wraps and the height must follow.
    control.SetAlign(alTop);
    control.resize(60, control.height());
    QTRY_COMPARE(control.height(), Measure(control, 60).TotalHeight + 6);
    // Shows that the text did wrap, so the comparison above was not met by the height left over
    // from before.
    QVERIFY(control.height() > measure.TotalHeight + 6);
}

// Makes the QApplication that widgets need and runs the slots. The .moc file is included below
// because the Q_OBJECT class is defined in a .cpp file, where its generated code has to be
// compiled along with it.
QTEST_MAIN(QtFaceTest)
#include "QtFaceTest.moc"
