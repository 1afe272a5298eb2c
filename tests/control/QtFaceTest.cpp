// The control's Qt face: signals beside the owner's events, Qt-typed
// properties, the widget's font, tool tip and cursor, and size hints.
#include "tests/DemoControl.h"

#include <QSignalSpy>
#include <QTest>

using namespace lumetta;

namespace {

const QPoint kOutside(20, 20);   // on the screen, off every window
const QPoint kNoParameter(6, 6); // inside the frame, on the title

using Log = std::vector<std::string>;

// The demo's control in a window, its owner's events and its signals
// written to one log in the order they come: "on ..." for an event,
// "qt ..." for a signal.
struct SignalHost {
    QWidget window;
    TLumetta* control = new TLumetta(&window);
    Log log;

    SignalHost()
    {
        window.setGeometry(284, 184, 420, 200);
        QCursor::setPos(kOutside);
        control->setGeometry(16, 16, 385, 145);
        todo::SetUp(*control);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        LogEvents();
        LogSignals();
    }

    void Add(const std::string& entry) { log.push_back(entry); }
    static std::string Bytes(const QString& text) { return text.toStdString(); }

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
        QObject::connect(control, &TLumetta::htmlTextChanged, control, [this] { Add("qt text"); });
    }

    QPoint PointOf(const std::string& name) const { return test::ParamCentre(*control, name); }
    void MoveTo(QPoint at) { QTest::mouseMove(control, at); }
    void Press(const std::string& name)
    {
        QTest::mousePress(control, Qt::LeftButton, {}, PointOf(name));
        QTest::mouseRelease(control, Qt::LeftButton, {}, PointOf(name));
    }
};

void ToggleOnClick(SignalHost& host)
{
    host.control->OnParamClick = [&host](QObject*, const std::string& href, std::string& value) {
        value = value == "Yes" ? "No" : "Yes";
        host.Add("on click " + href + "=" + value);
    };
}

// The demo's software names, for a menu or a list box.
TLumettaPopupEvent OfferSoftware()
{
    return [](QObject*, const std::string&, TStringList& values, bool& doPopup) {
        doPopup = true;
        for (const std::string& value : todo::kSoftwareValues)
            values.Add(value);
    };
}

} // namespace

template <> char* QTest::toString(const Log& log)
{
    std::string text;
    for (const std::string& line : log)
        text += "\n    " + line;
    return qstrdup(text.c_str());
}

Q_DECLARE_METATYPE(std::function<void(SignalHost&)>)

class QtFaceTest : public QObject {
    Q_OBJECT

private slots:
    void SignalsFollowTheirEvents_data();
    void SignalsFollowTheirEvents();
    void ClickSignalAloneCanEdit();
};

void QtFaceTest::SignalsFollowTheirEvents_data()
{
    using Steps = std::function<void(SignalHost&)>;
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Log>("expected");
    QTest::newRow("hover") << Steps([](SignalHost& h) {
        h.MoveTo(h.PointOf("time"));
        h.MoveTo(h.PointOf("tool"));
        h.MoveTo(kNoParameter);
    }) << Log{"on enter time=every day", "qt enter time=every day", "on enter tool=Tessera",
              "qt enter tool=Tessera",   "on exit tool=Tessera",    "qt exit tool=Tessera"};
    QTest::newRow("leaving the control") << Steps([](SignalHost& h) {
        h.MoveTo(h.PointOf("os"));
        QTest::mouseMove(&h.window, QPoint(5, 190));
        h.MoveTo(kNoParameter);
    }) << Log{"on enter os=Linux", "qt enter os=Linux", "on exit os=Linux",
              "qt exit os=Linux",  "on exit =",         "qt exit ="};
    QTest::newRow("click") << Steps([](SignalHost& h) {
        ToggleOnClick(h);
        h.Press("backup");
    })
                           << Log{"on click backup=No", "qt click backup=No", "qt text", "on changed backup Yes->No",
                                  "qt changed backup Yes->No"};
    QTest::newRow("menu") << Steps([](SignalHost& h) {
        h.control->OnParamPopup = OfferSoftware();
        h.Press("tool");
        QTRY_VERIFY(h.control->ValueMenu()->isVisible());
        h.control->ValueMenu()->actions().at(1)->trigger();
        h.control->ValueMenu()->close();
    })
                          << Log{"qt click tool=Tessera",
                                 "on select tool=Forgewright",
                                 "qt select tool=Forgewright",
                                 "qt text",
                                 "on changed tool Tessera->Forgewright",
                                 "qt changed tool Tessera->Forgewright"};
    QTest::newRow("list box") << Steps([](SignalHost& h) {
        h.control->OnParamList = OfferSoftware();
        h.Press("sw");
        TPopupListBox& list = *h.control->ValueListBox();
        QTRY_VERIFY(list.isVisible());
        QTest::keyClick(&list, Qt::Key_Up);
        QTest::keyClick(&list, Qt::Key_Return);
    })
                              << Log{"qt click sw=Vantor",
                                     "qt text",
                                     "on select sw=Quillmark",
                                     "qt select sw=Quillmark",
                                     "on changed sw Vantor->Quillmark",
                                     "qt changed sw Vantor->Quillmark"};
}

// Each signal comes right after its event, with the same values; the markup
// is rewritten before the change is reported.
void QtFaceTest::SignalsFollowTheirEvents()
{
    QFETCH(std::function<void(SignalHost&)>, steps);
    QFETCH(Log, expected);
    SignalHost host;
    steps(host);
    QCOMPARE(host.log, expected);
}

// A Qt owner that never sets OnParamClick edits through the signal.
void QtFaceTest::ClickSignalAloneCanEdit()
{
    SignalHost host;
    QSignalSpy clicks(host.control, &TLumetta::paramClicked);
    QObject::connect(host.control, &TLumetta::paramClicked, host.control, [&host](const QString& name, const QString&) {
        host.control->SetParamValue(name.toStdString(), "No");
    });
    host.Press("install");
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0), (QVariantList{QStringLiteral("install"), QStringLiteral("Yes")}));
    QCOMPARE(host.control->GetParamValue("install"), std::string("No"));
}

QTEST_MAIN(QtFaceTest)
#include "QtFaceTest.moc"
