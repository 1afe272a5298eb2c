// The control as its users drive it: a step list taken from the input moves,
// presses and double-clicks the mouse, types keys into the pop-ups, writes
// values and markup, resizes, moves the control between windows and deletes
// windows. After every step each parameter holds the value last written.
#include "control/Lumetta.h"
#include "fuzz/FuzzBytes.h"
#include "fuzz/MarkupCase.h"
#include "fuzz/QtApp.h"
#include "markup/Params.h"
#include "markup/TextUtils.h"

#include <QFrame>
#include <QPointer>
#include <QTest>
#include <QToolTip>

#include <cstdio>
#include <map>
#include <memory>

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
    kStepCount
};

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
        for (auto& window : windows_) {
            window = std::make_unique<QWidget>();
            window->resize(320, 200);
            window->show();
        }
        images_ = NewImages();
        MakeControl(windows_[0].get());
    }

    ~Session()
    {
        QToolTip::hideText();
        delete control_.data();
        for (auto& window : windows_)
            window.reset();
        delete images_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Run()
    {
        for (int i = 0; i < kMaxSteps && !in_.Empty(); ++i) {
            const auto step = static_cast<Step>(in_.Byte() % kStepCount);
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
                return window.get();
        windows_[0] = std::make_unique<QWidget>();
        windows_[0]->show();
        return windows_[0].get();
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
        c.OnClick = [](QObject*) {};
        c.OnDblClick = [](QObject*) {};
        c.OnMouseDown = [](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {};
        c.OnMouseMove = [](QObject*, Qt::KeyboardModifiers, int, int) {};
        c.OnMouseUp = [](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {};
        c.OnParamClick = [this](QObject*, const std::string&, std::string& value) {
            if (in_.Byte() & 1)
                value = ReadValue(in_);
        };
        c.OnParamPopup = [this](QObject*, const std::string&, TStringList& values, bool& doPopup) {
            FillValues(values);
            doPopup = in_.Byte() & 1;
        };
        c.OnParamList = [this](QObject*, const std::string&, TStringList& values, bool& doPopup) {
            FillValues(values);
            doPopup = in_.Byte() & 1;
        };
        c.OnParamSelect = [](QObject*, const std::string&, const std::string&) {};
        c.OnParamEnter = [](QObject*, const std::string&, const std::string&) {};
        c.OnParamExit = [](QObject*, const std::string&, const std::string&) {};
        c.OnParamHint = [this](QObject*, const std::string&, std::string& hint, bool& show) {
            hint = ReadValue(in_);
            show = in_.Byte() & 1;
        };
        c.OnParamChanged = [this](QObject*, const std::string& name, const std::string&, const std::string& value) {
            Wrote(name, value);
        };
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
        case kDoubleClick: QTest::mouseDClick(&c, Qt::LeftButton, {}, Point()); break;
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
        case kDeleteWindow: windows_[in_.Byte() % kWindowCount].reset(); break;
        case kHint: RequestHint(); break;
        case kMenuPick: PickMenuItem(); break;
        case kProperty: SetProperty(); break;
        case kDropImages: delete images_.data(); break;
        case kPaint: c.grab(); break;
        case kLeave: QCoreApplication::processEvents(); break;
        case kStepCount: break;
        }
    }

    QWidget* Window(std::uint8_t b)
    {
        auto& window = windows_[b % kWindowCount];
        if (!window) {
            window = std::make_unique<QWidget>();
            window->resize(200, 150);
            window->show();
        }
        return window.get();
    }

    void MoveTo(QWidget* parent)
    {
        control_->setParent(parent);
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

    void Press()
    {
        const Qt::MouseButton button = in_.Byte() & 1 ? Qt::LeftButton : Qt::RightButton;
        QTest::mouseClick(control_, button, {}, Point());
    }

    void PressKey()
    {
        static constexpr Qt::Key kKeys[] = {Qt::Key_Down,  Qt::Key_Up,  Qt::Key_Return, Qt::Key_Escape,
                                            Qt::Key_Enter, Qt::Key_Tab, Qt::Key_A,      Qt::Key_End};
        if (QWidget* target = KeyTarget())
            QTest::keyClick(target, kKeys[in_.Byte() % std::size(kKeys)]);
    }

    void SetValue()
    {
        static const char* const kNames[] = {"due", "WHO", "n", "open", "missing", ""};
        const std::uint8_t b = in_.Byte();
        const std::string name = b & 0x80 ? in_.Take(b & 7) : kNames[b % std::size(kNames)];
        const std::string value = ReadValue(in_);
        const bool writable = Writable(control_->HTMLText().Text(), name);
        control_->SetParamValue(name, value);
        if (writable)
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
        switch (which % 12) {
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
        }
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
    std::unique_ptr<QWidget> windows_[kWindowCount];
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
