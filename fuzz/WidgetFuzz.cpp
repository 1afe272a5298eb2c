// The control as its users and owners drive it: a step list taken from the
// input moves, presses and double-clicks the mouse, types keys into the
// pop-ups, writes values and markup, declares choices, resizes, moves the
// control between windows and deletes windows, and arms an owner's handler
// to delete the control, run a dialog that deletes it, rewrite the markup or
// hide the window. After every step each parameter holds the value last
// written. The windows outlive an input, as showing them costs most of a run.
#include "fuzz/FuzzBytes.h"
#include "fuzz/MarkupCase.h"
#include "fuzz/QtApp.h"
#include "lumetta/Lumetta.h"
#include "markup/Params.h"
#include "markup/TextUtils.h"

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>

using namespace lumetta;

namespace {

constexpr std::size_t kMaxInput = 4096;
constexpr int kMaxSteps = 64;
constexpr int kWindowCount = 3;

const char* const kStartMarkup = "<B>Due</B> <A href=\"due\">today</A><BR><A href=\"Who\">me</A> and "
                                 "<A href=\"who\">shadowed</A>, <IMG src=\"idx:1\"><A href=\"n\">1</A><BR>"
                                 "<FONT color=\"clred\"><A href=\"open\">no close";

enum Step {
    kMove,
    kPress,
    kDoubleClick,
    kKey,
    kSetValue,
    kSetMarkup,
    kResize,
    kReparent,
    kNewContainer,
    kDeleteWindow,
    kHint,
    kMenuPick,
    kProperty,
    kDropImages,
    kPaint,
    kLeave,
    kArmHostile,
    kStepCount
};

// The owner's calls that an armed action waits for.
enum class Callback {
    MouseDown,
    MouseUp,
    Click,
    MouseMove,
    Enter,
    Exit,
    ParamClick,
    Popup,
    List,
    Select,
    Changed,
    Hint,
    MarkupSignal,
    CursorSignal,
    Count
};
enum class Hostile { Delete, DeleteLater, DialogDeletingControl, Rewrite, HideWindow, Count };

// Shown once, kept for every input; an input may delete one, which the next
// input makes again.
QPointer<QWidget> keptWindows[kWindowCount];

// A value as the owner writes it: any bytes but line breaks, which the
// control's markup, a list of lines, cannot hold inside a value.
std::string ReadValue(fuzz::FuzzBytes& in)
{
    std::string value = in.Take(in.Byte() % 16);
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return value;
}

// True when writing the parameter changes the markup: it exists and its value
// stands directly before its closing tag. Two probes, since a value may
// already be either one.
bool Writable(const std::string& markup, const std::string& name)
{
    for (const char* value : {"\x01", "\x02"}) {
        std::string probe = markup;
        ReplaceParamValue(probe, name, value);
        if (probe != markup)
            return true;
    }
    return false;
}

// Bytes as printable text, for the report of a broken check.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : hex;
    }
    return out;
}

class Session {
public:
    explicit Session(fuzz::FuzzBytes& in) : in_(in)
    {
        for (int i = 0; i < kWindowCount; ++i)
            Window(static_cast<std::uint8_t>(i));
        images_ = NewImages();
        MakeControl(windows_[0]);
    }

    // What an input added to the windows goes with it.
    ~Session()
    {
        QToolTip::hideText();
        delete control_.data();
        for (auto& window : windows_) {
            if (!window)
                continue;
            qDeleteAll(window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
            window->show();
        }
        delete images_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Run()
    {
        for (int i = 0; i < kMaxSteps && !in_.Empty(); ++i) {
            const auto step = static_cast<Step>(in_.Byte() % kStepCount);
            rewritten_ = false;
            Perform(step);
            if (!control_)
                MakeControl(FirstWindow());
            CheckValues(step);
        }
    }

private:
    TImageList* NewImages()
    {
        auto* list = new TImageList(12, 12);
        for (int i = 0; i < 3; ++i) {
            QImage image(12, 12, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(i * 90, 255, 255));
            list->Add(image);
        }
        return list;
    }

    QWidget* FirstWindow()
    {
        for (auto& window : windows_)
            if (window)
                return window;
        return Window(0);
    }

    void MakeControl(QWidget* parent)
    {
        control_ = new TLumetta(parent);
        control_->setGeometry(4, 4, 300, 120);
        control_->SetImages(images_);
        control_->SetPictures(&fuzz::FuzzPictures());
        control_->SetShowHint(true);
        control_->SetParamHint(true);
        control_->SetHover(true);
        control_->HTMLText().SetText(kStartMarkup);
        control_->show();
        expected_.clear();
        SetEvents();
    }

    void SetEvents()
    {
        TLumetta& c = *control_;
        c.OnClick = [this](QObject*) { Owner(Callback::Click); };
        c.OnDblClick = [](QObject*) {};
        c.OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            Owner(Callback::MouseDown);
        };
        c.OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int, int) { Owner(Callback::MouseMove); };
        c.OnMouseUp = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { Owner(Callback::MouseUp); };
        c.OnParamClick = [this](QObject*, const std::string&, std::string& value) {
            Owner(Callback::ParamClick);
            if (in_.Byte() & 1)
                value = ReadValue(in_);
        };
        c.OnParamPopup = [this](QObject*, const std::string&, TStringList& values, bool& doPopup) {
            Owner(Callback::Popup);
            FillValues(values);
            doPopup = in_.Byte() & 1;
        };
        c.OnParamList = [this](QObject*, const std::string&, TStringList& values, bool& doPopup) {
            Owner(Callback::List);
            FillValues(values);
            doPopup = in_.Byte() & 1;
        };
        c.OnParamSelect = [this](QObject*, const std::string&, const std::string&) { Owner(Callback::Select); };
        c.OnParamEnter = [this](QObject*, const std::string&, const std::string&) { Owner(Callback::Enter); };
        c.OnParamExit = [this](QObject*, const std::string&, const std::string&) { Owner(Callback::Exit); };
        c.OnParamHint = [this](QObject*, const std::string&, std::string& hint, bool& show) {
            Owner(Callback::Hint);
            hint = ReadValue(in_);
            show = in_.Byte() & 1;
        };
        // A change is reported after the store's htmlTextChanged, whose
        // handler may have rewritten the markup and so the value reported.
        c.OnParamChanged = [this](QObject*, const std::string& name, const std::string&, const std::string& value) {
            if (!rewritten_)
                Wrote(name, value);
            Owner(Callback::Changed);
        };
        QObject::connect(&c, &TLumetta::htmlTextChanged, &c, [this] { Owner(Callback::MarkupSignal); });
        QObject::connect(&c, &TLumetta::cursorChanged, &c, [this] { Owner(Callback::CursorSignal); });
    }

    void FillValues(TStringList& values)
    {
        const int count = in_.Byte() % 5;
        for (int i = 0; i < count; ++i)
            values.Add(ReadValue(in_));
    }

    // Remembers a value written, for a parameter that can hold one.
    void Wrote(const std::string& name, const std::string& value)
    {
        if (control_ && Writable(control_->HTMLText().Text(), name))
            expected_[LowerCased(name)] = {name, value};
    }

    // Mostly on the control, now and then beside it.
    QPoint Point()
    {
        const int x = in_.Byte();
        const int moreX = in_.Byte() / 2;
        const int y = in_.Byte() / 2;
        return {x + moreX - 20, y - 10};
    }

    int Size(int step) { return in_.Byte() * step; }

    // Where keys go: the open pop-up if any, else the control.
    QWidget* KeyTarget()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        return control_;
    }

    void Perform(Step step)
    {
        TLumetta& c = *control_;
        switch (step) {
        case kMove: QTest::mouseMove(&c, Point()); break;
        case kPress: Press(); break;
        case kDoubleClick: DoubleClick(); break;
        case kKey: PressKey(); break;
        case kSetValue: SetValue(); break;
        case kSetMarkup:
            c.HTMLText().SetText(in_.Take(in_.Byte()));
            expected_.clear();
            break;
        case kResize: {
            const int width = Size(3);
            c.resize(width, Size(2));
            break;
        }
        case kReparent: MoveTo(Window(in_.Byte())); break;
        case kNewContainer: MoveToNewContainer(); break;
        case kDeleteWindow: delete windows_[in_.Byte() % kWindowCount].data(); break;
        case kHint: RequestHint(); break;
        case kMenuPick: PickMenuItem(); break;
        case kProperty: SetProperty(); break;
        case kDropImages: delete images_.data(); break;
        case kPaint: c.grab(); break;
        case kLeave: QCoreApplication::processEvents(); break;
        case kArmHostile:
            armed_ = static_cast<Callback>(in_.Byte() % static_cast<int>(Callback::Count));
            hostile_ = static_cast<Hostile>(in_.Byte() % static_cast<int>(Hostile::Count));
            break;
        case kStepCount: break;
        }
    }

    QWidget* Window(std::uint8_t b)
    {
        QPointer<QWidget>& window = windows_[b % kWindowCount];
        if (!window) {
            window = new QWidget;
            window->resize(320, 200);
            window->show();
        }
        return window;
    }

    // The armed action, once, when the call it waits for comes.
    void Owner(Callback callback)
    {
        if (!armed_ || *armed_ != callback)
            return;
        armed_.reset();
        switch (hostile_) {
        case Hostile::Delete: delete control_.data(); break;
        case Hostile::DeleteLater: control_->deleteLater(); break;
        case Hostile::DialogDeletingControl: RunDialogDeletingControl(); break;
        case Hostile::Rewrite:
            control_->HTMLText().SetText(kStartMarkup);
            expected_.clear();
            rewritten_ = true;
            break;
        case Hostile::HideWindow: control_->window()->hide(); break;
        case Hostile::Count: break;
        }
    }

    // Deletes the control inside a modal dialog's event loop. Not its window:
    // Qt 6.4 itself reads a window deleted so while the window's own mouse
    // event is being delivered, whatever the widgets inside it do.
    void RunDialogDeletingControl()
    {
        QDialog dialog;
        QTimer::singleShot(0, control_, &QObject::deleteLater);
        QTimer::singleShot(1, &dialog, &QDialog::reject);
        dialog.exec();
    }

    // The control may be gone already: an owner deleted it.
    void MoveTo(QWidget* parent)
    {
        if (!control_)
            return;
        control_->setParent(parent);
        if (control_)
            control_->show();
    }

    // A container made after the control, in one of the windows.
    void MoveToNewContainer()
    {
        auto* frame = new QFrame(Window(in_.Byte()));
        frame->setGeometry(10, 10, 310, 130);
        frame->show();
        MoveTo(frame);
    }

    // The button goes up where it went down, or, when an owner's handler
    // deleted what it went down on, over a window.
    void Release(Qt::MouseButton button, QPoint at)
    {
        if (control_)
            QTest::mouseRelease(control_, button, {}, at);
        else
            QTest::mouseRelease(FirstWindow(), button, {}, QPoint(1, 1));
    }

    void Press()
    {
        const Qt::MouseButton button = in_.Byte() & 1 ? Qt::LeftButton : Qt::RightButton;
        const QPoint at = Point();
        QTest::mousePress(control_, button, {}, at);
        Release(button, at);
    }

    void DoubleClick()
    {
        const QPoint at = Point();
        QTest::mouseDClick(control_, Qt::LeftButton, {}, at);
        Release(Qt::LeftButton, at);
    }

    void PressKey()
    {
        static constexpr Qt::Key kKeys[] = {Qt::Key_Down,  Qt::Key_Up,  Qt::Key_Return, Qt::Key_Escape,
                                            Qt::Key_Enter, Qt::Key_Tab, Qt::Key_A,      Qt::Key_End};
        const Qt::Key key = kKeys[in_.Byte() % std::size(kKeys)];
        QPointer<QWidget> target = KeyTarget();
        if (target)
            QTest::keyPress(target, key);
        if (target)
            QTest::keyRelease(target, key);
    }

    // One of the markup's names (in another case too), a missing one, or any bytes.
    std::string ParamName()
    {
        static const char* const kNames[] = {"due", "WHO", "n", "open", "missing", ""};
        const std::uint8_t b = in_.Byte();
        return b & 0x80 ? in_.Take(b & 7) : kNames[b % std::size(kNames)];
    }

    void SetValue()
    {
        const std::string name = ParamName();
        const std::string value = ReadValue(in_);
        const bool writable = Writable(control_->HTMLText().Text(), name);
        control_->SetParamValue(name, value);
        if (writable && !rewritten_)
            expected_[LowerCased(name)] = {name, value};
    }

    void RequestHint()
    {
        const QPoint at = Point();
        QHelpEvent request(QEvent::ToolTip, at, control_->mapToGlobal(at));
        QApplication::sendEvent(control_, &request);
    }

    void PickMenuItem()
    {
        QMenu* menu = control_->ValueMenu();
        const QList<QAction*> items = menu->actions();
        const std::uint8_t b = in_.Byte();
        if (!menu->isVisible() || items.isEmpty())
            return;
        items[b % items.size()]->trigger();
        menu->hide();
    }

    void SetProperty()
    {
        TLumetta& c = *control_;
        const std::uint8_t which = in_.Byte();
        const std::uint8_t b = in_.Byte();
        switch (which % 13) {
        case 0: c.SetHover(b & 1); break;
        case 1: c.SetAutoSizing(b & 1); break;
        case 2: c.SetBevelOuter(static_cast<TPanelBevel>(b % 3)); break;
        case 3: c.SetBevelInner(static_cast<TPanelBevel>(b % 3)); break;
        case 4: c.SetBevelWidth(b % 8); break;
        case 5: c.SetBorderWidth(b % 8); break;
        case 6: c.SetBorderStyle(static_cast<TBorderStyle>(b % 2)); break;
        case 7: c.SetShadowOffset(static_cast<std::int8_t>(b)); break;
        case 8: c.SetTransparent(b & 1); break;
        case 9: c.SetHoverColor(fuzz::PickColor(b)); break;
        case 10: c.SetImages(images_); break;
        case 11: {
            lumetta::Font font = c.Font();
            font.SetSize(b % 40);
            font.Style = b >> 4;
            c.SetFont(font);
            break;
        }
        case 12: DeclareChoices(b); break;
        }
    }

    // Choices that serve a press whenever the owner's handler declines it.
    void DeclareChoices(std::uint8_t style)
    {
        const QString name = QString::fromStdString(ParamName());
        TStringList values;
        FillValues(values);
        QStringList choices;
        for (const std::string& value : values.Lines())
            choices << QString::fromStdString(value);
        control_->setParamChoices(name, choices, static_cast<TLumetta::ChoiceStyle>(style % 4));
    }

    void CheckValues(Step step)
    {
        for (const auto& [key, written] : expected_) {
            const std::string read = control_->GetParamValue(written.first);
            if (read != written.second) {
                std::fprintf(stderr, "after step %d parameter \"%s\" reads \"%s\", last written \"%s\"\n", step,
                             Escaped(written.first).c_str(), Escaped(read).c_str(), Escaped(written.second).c_str());
                abort();
            }
        }
    }

    fuzz::FuzzBytes& in_;
    QPointer<QWidget> (&windows_)[kWindowCount] = keptWindows;
    std::optional<Callback> armed_;
    Hostile hostile_ = Hostile::Delete;
    bool rewritten_ = false; // by the owner's armed action, in this step
    QPointer<TLumetta> control_;
    QPointer<TImageList> images_;
    std::map<std::string, std::pair<std::string, std::string>> expected_; // folded name: name, value
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    fuzz::FuzzBytes in(data, size);
    Session(in).Run();
    return 0;
}
