#pragma once

// TLumetta's private part: its state and the helpers behind its events. Not
// installed: the shared library keeps none of this in its interface, so it
// may change without breaking a program built against an earlier version.
#include "control/LumettaDocument.h"
#include "lumetta/Lumetta.h"
#include "markup/DrawMarkup.h"
#include "markup/HitMap.h"
#include "markup/NotedPictures.h"
#include "markup/PaintRecord.h"
#include "markup/Params.h"

#include <QCursor>
#include <QHelpEvent>
#include <QMenu>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace lumetta {

// The value menu reports to the control from inside Qt's own handling of
// it: a choice from the item's triggered signal, its closing from
// aboutToHide in the middle of its hide event. Qt goes on with the menu
// when a report returns, so the menu of a control that an owner's handler
// deleted meanwhile stays until the outermost report has returned, and is
// deleted from the event loop then: a deleteLater from the destructor could
// run in an owner's dialog, before Qt's work.
class ReportingMenu : public QMenu {
public:
    using QMenu::QMenu;

    // Held for the length of one report.
    class Report {
    public:
        explicit Report(ReportingMenu& menu) : menu_(menu) { ++menu_.reports_; }
        ~Report()
        {
            if (--menu_.reports_ == 0 && menu_.dropped_)
                menu_.deleteLater();
        }
        Report(const Report&) = delete;
        Report& operator=(const Report&) = delete;

    private:
        ReportingMenu& menu_;
    };

    // The control goes: the menu goes now, or once its reports have returned.
    static void Drop(std::unique_ptr<ReportingMenu> menu)
    {
        if (menu->reports_ == 0)
            return; // deleted with the pointer
        menu->setParent(nullptr);
        menu.release()->dropped_ = true;
    }

private:
    int reports_ = 0;
    bool dropped_ = false;
};

class TLumettaPrivate : public DocumentOwner {
    Q_DECLARE_PUBLIC(TLumetta)

public:
    explicit TLumettaPrivate(TLumetta* q) : q_ptr(q) {}
    // For the screen reader's interface, which reads the kept layout but is
    // no friend of the control.
    static TLumettaPrivate* Of(const TLumetta* q) { return const_cast<TLumetta*>(q)->d_func(); }

    TLumetta* const q_ptr;

    QStringList HTMLTextLines() const;
    void SetHTMLTextLines(const QStringList& lines);
    QString HintText() const;
    void SetHintText(const QString& text);

    // Every setter stores and repaints, even an unchanged value; true when
    // the value changed, which the setter reports last, as a receiver of
    // its signal may delete the control.
    template <typename T> bool StoreAndRepaint(T& field, const T& value)
    {
        const bool changed = !(field == value);
        field = value;
        Relayout();
        return changed;
    }
    // The same for a setting that may change the size the content asks for.
    template <typename T> bool StoreAndResize(T& field, const T& value)
    {
        const bool changed = StoreAndRepaint(field, value);
        ContentSizeChanged();
        return changed;
    }
    // Drops the kept layout and repaints.
    void Relayout()
    {
        LayoutStale();
        q_func()->update();
    }

    // Anything a layout depends on changed: it is made again when next needed.
    void LayoutStale();
    // Whether the control fills its background, which Qt then leaves to it.
    void BackgroundChanged();
    // The markup displayed changed: laid out, sized and announced again.
    void DisplayTextChanged();
    // How the drawing shows the hovered and the focused anchor now.
    AnchorStyling Styling() const;
    // Throws the image error that ended the layout: the hit test passes it on.
    const AnchorHitMap& HitLayout() const;

    // What the document asks of the control.
    std::string DisplayText() const override;
    SystemColors Colors() const override;
    TRect PrepareMarkupCanvas(Canvas& canvas) const override;
    TRect HitBounds() const override;
    MarkupArgs LayoutArgs() const override;
    TColor DrawnParamColor() const;
    void ReportImageError(const ImageError& error) override;

    TRect ClientRect() const { return {0, 0, q_func()->width(), q_func()->height()}; }
    TRect FrameMargins(TRect r) const;
    void PaintBackground(Canvas& canvas) const;
    TRect PaintFrame(Canvas& canvas) const;
    lumetta::Font CanvasFont() const;
    bool SizesWidth() const;
    bool SizesHeight() const;

    // The owner's code may do anything, a plain delete of the control
    // included, which deletes this part too. Every function that calls into
    // it, directly or through another, says whether the control still exists
    // afterwards (true) and touches nothing of its own once it does not.
    using Survival = QPointer<TLumetta>;
    [[nodiscard]] bool TrackHover(int x, int y);
    [[nodiscard]] bool EnterParam(const std::string& name, const TRect& rect);
    [[nodiscard]] bool LeaveParam();
    [[nodiscard]] bool LeaveControl();
    // A pop-up or dialog had the mouse: the control catches up with where it
    // is now, as after a move there or a leave.
    [[nodiscard]] bool TrackMouseAfterPopup();
    void CatchUpWithTheMouseLater();
    void AnswerHintRequest(const QHelpEvent& request);
    // Shows the hint that a hint request prepared, or hides any hint.
    void ShowPreparedHint(const TLumetta::THintInfo& info, bool show);
    [[nodiscard]] bool PressParam(const QPoint& at);
    [[nodiscard]] bool RunPressStages(const std::string& name, const TRect& paramRect);
    [[nodiscard]] bool ClickStage(const std::string& name);
    [[nodiscard]] bool MenuStage(const std::string& name, const TRect& paramRect);
    [[nodiscard]] bool ListStage(const std::string& name, const TRect& paramRect);
    struct PopupPlace {
        QPoint At; // in global coordinates
        Qt::LayoutDirection Direction;
    };
    PopupPlace PopupPlaceFor(const std::string& name, const TRect& paramRect) const;
    enum class ValueSource { Click, Menu, ListBox };
    void TakeChosenValue(const std::string& name, const std::string& oldValue, const std::string& value,
                         ValueSource source);
    void ListValueChosen(const std::string& name, const std::string& value);
    enum class StoreWhen { Found, Changed };
    // The caller checks whether the control survived the markup's change signal.
    bool StoreParamValue(const std::string& name, const std::string& value, StoreWhen when);
    // Closes the pop-ups and lets go of them before anything they report to is freed.
    void DropPopups();

    // Choices declared with setParamChoices, which a press offers when the
    // owner's handler for its stage offered nothing (LumettaEditing.cpp).
    struct DeclaredChoices {
        QStringList Values;
        TLumetta::ChoiceStyle Style = TLumetta::ChoiceStyle::None;
    };
    // name's values when declared in that style; null when none are.
    const QStringList* ChoicesOf(const std::string& name, TLumetta::ChoiceStyle style) const;
    // False when name has no values declared in that style.
    bool DeclaredValues(const std::string& name, TLumetta::ChoiceStyle style, TStringList& values) const;
    // The value after current among name's Toggle values; current when it has none.
    std::string ToggledValue(const std::string& name, const std::string& current) const;

    // The owner's events and their signals, raised together (LumettaQt.cpp).
    static QString ToQString(const std::string& bytes);
    [[nodiscard]] bool RaiseParamSelect(const std::string& name, const std::string& value);
    [[nodiscard]] bool RaiseParamChanged(const std::string& name, const std::string& oldValue,
                                         const std::string& newValue);
    [[nodiscard]] bool RaiseParamEnter(const std::string& name);
    [[nodiscard]] bool RaiseParamExit(const std::string& name);
    using HoverSignal = void (TLumetta::*)(const QString&, const QString&);
    [[nodiscard]] bool RaiseHoverEvent(const std::string& name, const TLumettaSelectEvent& event, HoverSignal signal);
    QColor ToQColor(TColor colour) const;
    void TakeWidgetFont();
    void TakeToolTip();
    // The hand over a parameter replaces a cursor the owner set with
    // QWidget::setCursor only while it is shown.
    [[nodiscard]] bool ShowHandCursor();
    [[nodiscard]] bool RestoreOwnerCursor();

    // Size hints and automatic sizing (LumettaSizing.cpp).
    static constexpr int kAutoSizeMargin = 6;        // added to the measured markup, whatever the frame
    static constexpr int kAutoSizeWidthRoom = 65535; // lines break only where the markup breaks them
    static constexpr int kAutoSizeHeightRoom = 250;  // a tall markup is reached over several paints
    // The markup's widest line and total height, laid out width pixels wide
    // (negative: as wide as kAutoSizeWidthRoom); invalid when a picture
    // cannot be read. The one measure that size hints and automatic sizing read.
    QSize MeasuredSize(int width) const;
    int FrameInset() const;
    QSize FrameAndMargin() const;
    bool InLayout() const;
    // The markup, its font or the frame changed: layouts ask for the hints
    // again, and automatic sizing settles once the current event is handled.
    void ContentSizeChanged();
    void SettleAutoSize();
    void RefreshHoverRect();

    // Keyboard and screen-reader access.
    void SetUpKeyboardAccess();
    void MarkupTextChanged();
    const MarkupResult& MeasuredLayout() const { return document_.Layout().Whole; }
    std::optional<TRect> ParamRectAt(int index) const;
    int PaintedFocusIndex() const;
    bool MoveFocusBy(int step);
    void MoveFocusAcross(int step);
    void MoveFocusTo(int index);
    void JumpToValueStartingWith(const QString& letter);
    void ShowFocusedParamHint();
    void AnnounceFocus();
    void AnnounceChangedValues(const QStringList& names);
    bool HandleKey(const QKeyEvent& key);
    bool TypesIntoMenu(const QKeyEvent& key);

    std::string hoverParam_;
    bool autoSizing_ = false;
    std::unique_ptr<TStringList> htmlText_;
    bool paramHint_ = false;
    TImageList* images_ = nullptr;
    QMetaObject::Connection imagesGone_;
    QMetaObject::Connection imagesChanged_;
    static constexpr TColor kDefaultParamColor = clGreen;
    TColor paramColor_ = kDefaultParamColor;
    bool paramColorSet_ = false; // by the owner: drawn as set on any palette
    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
    int shadowOffset_ = 2;
    TColor shadowColor_ = clGray;
    bool hover_ = false;
    Qt::LayoutDirection textDirection_ = Qt::LayoutDirectionAuto;
    int hoverIndex_ = -1;
    TColor hoverColor_ = clNone;
    TColor hoverFontColor_ = clNone;
    TRect hoverRect_;
    std::unique_ptr<ReportingMenu> valueMenu_;
    // While shown it belongs to a window too, which may delete it first.
    mutable QPointer<TPopupListBox> valueListBox_;
    std::string popupParam_;
    std::map<std::string, DeclaredChoices> choices_; // by parameter name, as UTF-8

    TAlign align_ = alNone;
    lumetta::Font font_;
    bool showHint_ = false;
    TColor color_ = clWindow;
    bool transparent_ = false;
    std::string hint_;
    TCursor cursor_ = crDefault;
    const ImageSource* pictures_ = nullptr;
    std::set<std::string> reportedErrors_;
    // Made when first asked for, however const the question.
    mutable LumettaDocument document_{*this};
    mutable std::optional<QStringList> paramNames_;  // its anchors' names
    mutable unsigned paramNamesGeneration_ = 0;      // of the document's names they were read from
    mutable std::optional<ParamValues> paramValues_; // the parameters' values, by name
    std::optional<QCursor> ownerCursor_;
    bool settingWidgetFont_ = false; // SetFont hands Font to the widget
    bool takingWidgetFont_ = false;  // the widget's font is being taken as Font
    bool settlePending_ = false;

    int focusParam_ = 0;
    // The dotted frame shows once the keyboard has been used, not after a
    // press of the mouse, as the desktop hides its focus cues until then.
    bool focusCue_ = false;
    // What a screen reader was last told of: the parameters and the markup.
    QStringList announcedNames_;
    std::string announcedText_;
};

} // namespace lumetta
