#pragma once

#include "control/PopupListBox.h"
#include "markup/DrawMarkup.h"
#include "markup/Font.h"
#include "markup/Types.h"
#include "platform/ControlTypes.h"
#include "platform/ImageList.h"
#include "platform/StringList.h"

#include <QHelpEvent>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

Q_DECLARE_METATYPE(lumetta::Font)

namespace lumetta {

using TLumettaClickEvent = std::function<void(QObject* Sender, const std::string& href, std::string& value)>;
using TLumettaPopupEvent =
    std::function<void(QObject* Sender, const std::string& href, TStringList& values, bool& DoPopup)>;
using TLumettaSelectEvent = std::function<void(QObject* Sender, const std::string& href, const std::string& value)>;
using TLumettaChangedEvent = std::function<void(QObject* Sender, const std::string& href, const std::string& oldvalue,
                                                const std::string& newvalue)>;
using TLumettaHintEvent =
    std::function<void(QObject* Sender, const std::string& href, std::string& hintvalue, bool& showhint)>;

// What lies under a point of a TLumetta, as its hit test finds it.
struct ParamHit {
    std::string Name;    // the parameter's name; empty when none
    int Index = -1;      // the anchor's number as DrawMarkup counts it; -1 when none
    TRect Rect;          // the anchor on its last line; empty when it does not close inside the control
    bool OnText = false; // the point is on the anchor's text or picture, which grows Rect by a pixel
};

// A label that draws markup inside an optional frame of bevels and borders
// and treats every anchor of the markup as a parameter, read and written by
// name. It paints on its parent (no native window of its own); every setter
// only schedules a repaint.
class TLumetta : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AutoSizing READ AutoSizing WRITE SetAutoSizing)
    Q_PROPERTY(lumetta::TPanelBevel BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(lumetta::TPanelBevel BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(lumetta::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool Hover READ Hover WRITE SetHover)
    Q_PROPERTY(int HoverColor READ HoverColor WRITE SetHoverColor)
    Q_PROPERTY(int HoverFontColor READ HoverFontColor WRITE SetHoverFontColor)
    Q_PROPERTY(QStringList HTMLText READ HTMLTextLines WRITE SetHTMLTextLines NOTIFY htmlTextChanged)
    Q_PROPERTY(lumetta::TImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(int ParamColor READ ParamColor WRITE SetParamColor)
    Q_PROPERTY(bool ParamHint READ ParamHint WRITE SetParamHint)
    Q_PROPERTY(int ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(int ShadowOffset READ ShadowOffset WRITE SetShadowOffset)
    Q_PROPERTY(lumetta::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(lumetta::Font Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QString Hint READ HintText WRITE SetHintText)
    Q_PROPERTY(qint16 Cursor READ Cursor WRITE SetCursor)

public:
    explicit TLumetta(QWidget* parent = nullptr);
    ~TLumetta() override;

    // The owner's events, each raised only when set.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TLumettaClickEvent OnParamClick;
    TLumettaPopupEvent OnParamPopup;
    TLumettaPopupEvent OnParamList;
    TLumettaSelectEvent OnParamSelect;
    TLumettaChangedEvent OnParamChanged;
    TLumettaHintEvent OnParamHint;
    TLumettaSelectEvent OnParamEnter;
    TLumettaSelectEvent OnParamExit;

    bool AutoSizing() const { return autoSizing_; }
    void SetAutoSizing(bool value);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    bool Hover() const { return hover_; }
    void SetHover(bool value);
    TColor HoverColor() const { return hoverColor_; }
    void SetHoverColor(TColor value);
    TColor HoverFontColor() const { return hoverFontColor_; }
    void SetHoverFontColor(TColor value);
    TStringList& HTMLText() { return *htmlText_; }
    const TStringList& HTMLText() const { return *htmlText_; }
    // Copies the lines of list, which may be null; the control keeps its own list.
    void SetHTMLText(const TStringList* list);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    TColor ParamColor() const { return paramColor_; }
    void SetParamColor(TColor value);
    bool ParamHint() const { return paramHint_; }
    void SetParamHint(bool value);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor value);
    int ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(int value);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);
    const lumetta::Font& Font() const { return font_; }
    void SetFont(const lumetta::Font& value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value);

    // Files and resources that the markup's pictures come from; not owned.
    // Without a source, pictures read as missing.
    const ImageSource* Pictures() const { return pictures_; }
    void SetPictures(const ImageSource* pictures);

    int HoverIndex() const { return hoverIndex_; }
    QMenu* ValueMenu() const { return valueMenu_.get(); }
    // Made again when a window it was attached to has taken it along.
    TPopupListBox* ValueListBox() const;

    // Values read as drawn: the entities that a write puts in are decoded.
    std::string GetParamValue(const std::string& name) const;
    void SetParamValue(const std::string& name, const std::string& value);

    // The hit test without its side effects, at a point in client coordinates.
    ParamHit ParamAt(int x, int y) const;
    // The rectangle that the hit test reports over the first anchor of that
    // name; none when no point of the control hits such an anchor.
    std::optional<TRect> ParamRect(const std::string& name) const;

    // Chooses the value of a menu item for the parameter whose menu is open.
    void PopupItemClick(QAction* Sender);

    // The Qt face of the owner's events: each signal is emitted right after
    // its On... event (or where the event would be raised when it is not set),
    // with the same values as text.
signals:
    /// A press on parameter name ran the click stage; value is the value as
    /// OnParamClick left it (the current value when OnParamClick is not set).
    void paramClicked(const QString& name, const QString& value);
    /// Parameter name changed from oldValue to newValue by a click, a menu or a list box choice.
    void paramChanged(const QString& name, const QString& oldValue, const QString& newValue);
    /// value was chosen for parameter name from the menu (before it is stored)
    /// or the list box (after it is stored).
    void paramSelected(const QString& name, const QString& value);
    /// The mouse came onto parameter name, whose value is value.
    void paramEntered(const QString& name, const QString& value);
    /// The mouse went off parameter name (empty when the hand cursor is left
    /// over no parameter), whose value is value.
    void paramLeft(const QString& name, const QString& value);
    /// The lines of HTMLText changed, by the owner or by an edit of a parameter.
    void htmlTextChanged();

protected:
    virtual std::string GetDisplayText() const;
    virtual void MarkupChanged();

    // Draws the control on canvas; returns the size that automatic sizing
    // asks for, which is the current size when nothing is to change.
    QSize Paint(Canvas& canvas);
    void HitTestParam(int x, int y, TRect& paramRect, std::string& paramName);
    void InvalidateParamRect(const TRect& rect);
    // Image errors reach the desktop's error handling once per message, so a
    // broken picture does not report again on every paint.
    void ReportImageError(const ImageError& error);
    // Runs work, reporting an image error that ends it.
    void ReportImageErrorsOf(const std::function<void()>& work);

    // The hint request: where and what to show for the point, in client
    // coordinates. False when the hint is to be suppressed.
    struct THintInfo {
        QPoint CursorPos; // in: client coordinates
        QPoint HintPos;   // out: the hint's top-left corner on the screen
        std::string HintStr;
    };
    bool HintShow(THintInfo& info);

    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QStringList HTMLTextLines() const;
    void SetHTMLTextLines(const QStringList& lines);
    QString HintText() const;
    void SetHintText(const QString& text);

    // Every setter stores and repaints, even an unchanged value.
    template <typename T> void StoreAndRepaint(T& field, const T& value)
    {
        field = value;
        update();
    }

    TRect ClientRect() const { return {0, 0, width(), height()}; }
    TRect FrameMargins(TRect r) const;
    void PaintBackground(Canvas& canvas) const;
    TRect PaintFrame(Canvas& canvas) const;
    MarkupArgs PaintArgs() const;
    lumetta::Font CanvasFont() const;
    MarkupArgs CommonArgs() const;
    MarkupArgs HitLayoutArgs() const;
    bool SizesWidth() const;
    bool SizesHeight() const;

    void TrackHover(int x, int y);
    void EnterParam(const std::string& name, const TRect& rect);
    void LeaveParam();
    void LeaveControl();
    // A pop-up or dialog had the mouse: the control catches up with where it
    // is now, as after a move there or a leave.
    void TrackMouseAfterPopup();
    void AnswerHintRequest(const QHelpEvent& request);
    void PressParam(const QPoint& at);
    void ClickStage(const std::string& name);
    void MenuStage(const std::string& name, const TRect& paramRect);
    void ListStage(const std::string& name, const TRect& paramRect);
    enum class ValueSource { Click, Menu, ListBox };
    void TakeChosenValue(const std::string& name, const std::string& oldValue, const std::string& value,
                         ValueSource source);
    void ListValueChosen(const std::string& name, const std::string& value);
    enum class StoreWhen { Found, Changed };
    bool StoreParamValue(const std::string& name, const std::string& value, StoreWhen when);

    // The owner's events and their signals, raised together (LumettaQt.cpp).
    static QString ToQString(const std::string& bytes);
    void RaiseParamSelect(const std::string& name, const std::string& value);
    void RaiseParamChanged(const std::string& name, const std::string& oldValue, const std::string& newValue);
    void RaiseParamEnter(const std::string& name);
    void RaiseParamExit(const std::string& name);
    void RefreshHoverRect();

    std::string hoverParam_;
    bool autoSizing_ = false;
    std::unique_ptr<TStringList> htmlText_;
    bool paramHint_ = false;
    TImageList* images_ = nullptr;
    QMetaObject::Connection imagesGone_;
    TColor paramColor_ = clGreen;
    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
    int shadowOffset_ = 2;
    TColor shadowColor_ = clGray;
    bool hover_ = false;
    int hoverIndex_ = -1;
    TColor hoverColor_ = clNone;
    TColor hoverFontColor_ = clNone;
    TRect hoverRect_;
    std::unique_ptr<QMenu> valueMenu_;
    // While shown it belongs to a window too, which may delete it first.
    mutable QPointer<TPopupListBox> valueListBox_;
    std::string popupParam_;

    TAlign align_ = alNone;
    lumetta::Font font_;
    bool showHint_ = false;
    TColor color_ = clWindow;
    bool transparent_ = false;
    std::string hint_;
    TCursor cursor_ = crDefault;
    const ImageSource* pictures_ = nullptr;
    std::set<std::string> reportedErrors_;
};

} // namespace lumetta
