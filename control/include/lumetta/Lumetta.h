#pragma once

#include "lumetta/Canvas.h"
#include "lumetta/ControlTypes.h"
#include "lumetta/Font.h"
#include "lumetta/ImageList.h"
#include "lumetta/Images.h"
#include "lumetta/LumettaExport.h"
#include "lumetta/PopupListBox.h"
#include "lumetta/StringList.h"
#include "lumetta/SystemColors.h"
#include "lumetta/Types.h"

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

Q_DECLARE_METATYPE(lumetta::Font)

namespace lumetta {

class TLumettaPrivate;

using TLumettaClickEvent = std::function<void(QObject* Sender, const std::string& href, std::string& value)>;
using TLumettaPopupEvent =
    std::function<void(QObject* Sender, const std::string& href, TStringList& values, bool& DoPopup)>;
using TLumettaSelectEvent = std::function<void(QObject* Sender, const std::string& href, const std::string& value)>;
using TLumettaChangedEvent = std::function<void(QObject* Sender, const std::string& href, const std::string& oldvalue,
                                                const std::string& newvalue)>;
using TLumettaHintEvent =
    std::function<void(QObject* Sender, const std::string& href, std::string& hintvalue, bool& showhint)>;

/// A parameter at a point of a TLumetta, in Qt's types (see paramAt).
struct LumettaParam {
    QString name;        ///< empty when the point is on no parameter's text
    int index = -1;      ///< the anchor's 1-based number; -1 when none
    QRect rect;          ///< the anchor on its last line; empty when it does not close inside the control
    bool onText = false; ///< the point is on the anchor's text or picture
};

// What lies under a point of a TLumetta, as its hit test finds it.
struct ParamHit {
    std::string Name;    // the parameter's name; empty when none
    int Index = -1;      // the anchor's number as DrawMarkup counts it; -1 when none
    TRect Rect;          // the anchor on its last line; empty when it does not close inside the control
    bool OnText = false; // the point is on the anchor's text or picture, which grows Rect by a pixel
};

/// A label that draws markup inside an optional frame of bevels and borders
/// and treats every anchor of the markup as a parameter, read and written by
/// name. It paints on its parent (no native window of its own); every setter
/// only schedules a repaint. Its Qt face (signals, QColor, QString and QFont
/// accessors, size hints) stands beside its own names.
class LUMETTA_EXPORT TLumetta : public QWidget {
    Q_OBJECT
    // Each setting is a property twice. In Qt's case, with a NOTIFY signal,
    // for Designer, QML-style bindings and Python; by the name its forms were
    // written with (PascalCase, the colours as TColor integers), for those
    // forms, hidden from Designer. A signal reports a change of value only.

    /// The control's size follows its markup (or, in a layout, its size hints do).
    Q_PROPERTY(bool autoSizing READ AutoSizing WRITE SetAutoSizing NOTIFY autoSizingChanged)
    Q_PROPERTY(bool AutoSizing READ AutoSizing WRITE SetAutoSizing NOTIFY autoSizingChanged DESIGNABLE false)
    /// The bevel inside the border.
    Q_PROPERTY(lumetta::TPanelBevel bevelInner READ BevelInner WRITE SetBevelInner NOTIFY bevelInnerChanged)
    Q_PROPERTY(
        lumetta::TPanelBevel BevelInner READ BevelInner WRITE SetBevelInner NOTIFY bevelInnerChanged DESIGNABLE false)
    /// The bevel outside the border.
    Q_PROPERTY(lumetta::TPanelBevel bevelOuter READ BevelOuter WRITE SetBevelOuter NOTIFY bevelOuterChanged)
    Q_PROPERTY(
        lumetta::TPanelBevel BevelOuter READ BevelOuter WRITE SetBevelOuter NOTIFY bevelOuterChanged DESIGNABLE false)
    /// Each bevel's width in pixels.
    Q_PROPERTY(int bevelWidth READ BevelWidth WRITE SetBevelWidth NOTIFY bevelWidthChanged)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth NOTIFY bevelWidthChanged DESIGNABLE false)
    /// The border's width in pixels, between the bevels.
    Q_PROPERTY(int borderWidth READ BorderWidth WRITE SetBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth NOTIFY borderWidthChanged DESIGNABLE false)
    /// bsSingle draws a black line borderWidth pixels wide inside the inner
    /// bevel; with borderWidth 0 (the default) it draws nothing.
    Q_PROPERTY(lumetta::TBorderStyle borderStyle READ BorderStyle WRITE SetBorderStyle NOTIFY borderStyleChanged)
    Q_PROPERTY(lumetta::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle NOTIFY borderStyleChanged
                   DESIGNABLE false)
    /// Only the parameter under the mouse gets the hover colours.
    Q_PROPERTY(bool hover READ Hover WRITE SetHover NOTIFY hoverChanged)
    Q_PROPERTY(bool Hover READ Hover WRITE SetHover NOTIFY hoverChanged DESIGNABLE false)
    /// The hovered parameter's background; invalid for none.
    Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor RESET resetHoverColor NOTIFY hoverColorChanged)
    Q_PROPERTY(int HoverColor READ HoverColor WRITE SetHoverColor NOTIFY hoverColorChanged DESIGNABLE false)
    /// The hovered parameter's text colour; invalid for the parameter colour.
    Q_PROPERTY(QColor hoverFontColor READ hoverFontColor WRITE setHoverFontColor RESET resetHoverFontColor NOTIFY
                   hoverFontColorChanged)
    Q_PROPERTY(
        int HoverFontColor READ HoverFontColor WRITE SetHoverFontColor NOTIFY hoverFontColorChanged DESIGNABLE false)
    /// The markup as one text, its lines joined by line breaks.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY htmlTextChanged)
    /// The markup's lines, which the display joins with nothing between them.
    Q_PRIVATE_PROPERTY(d_func(), QStringList HTMLText READ HTMLTextLines WRITE SetHTMLTextLines NOTIFY htmlTextChanged
                                     DESIGNABLE false)
    /// The pictures that the markup's IMG tags number; not owned.
    Q_PROPERTY(lumetta::TImageList* Images READ Images WRITE SetImages NOTIFY imagesChanged DESIGNABLE false)
    /// The parameters' text colour; by default one that reads on the palette.
    Q_PROPERTY(QColor paramColor READ paramColor WRITE setParamColor RESET resetParamColor NOTIFY paramColorChanged)
    Q_PROPERTY(int ParamColor READ ParamColor WRITE SetParamColor NOTIFY paramColorChanged DESIGNABLE false)
    /// Over a parameter the hint is the parameter's (see OnParamHint).
    Q_PROPERTY(bool paramHint READ ParamHint WRITE SetParamHint NOTIFY paramHintChanged)
    Q_PROPERTY(bool ParamHint READ ParamHint WRITE SetParamHint NOTIFY paramHintChanged DESIGNABLE false)
    /// The colour of shadowed text.
    Q_PROPERTY(
        QColor shadowColor READ shadowColor WRITE setShadowColor RESET resetShadowColor NOTIFY shadowColorChanged)
    Q_PROPERTY(int ShadowColor READ ShadowColor WRITE SetShadowColor NOTIFY shadowColorChanged DESIGNABLE false)
    /// How far a shadow lies right of and below its text, in pixels.
    Q_PROPERTY(int shadowOffset READ ShadowOffset WRITE SetShadowOffset NOTIFY shadowOffsetChanged)
    Q_PROPERTY(int ShadowOffset READ ShadowOffset WRITE SetShadowOffset NOTIFY shadowOffsetChanged DESIGNABLE false)
    /// The side of its parent the control is docked to, which automatic
    /// sizing keeps; Qt's layouts place widgets otherwise, so it has no Qt name.
    Q_PROPERTY(lumetta::TAlign Align READ Align WRITE SetAlign NOTIFY alignChanged)
    /// The font the markup starts in, colour included; QWidget's font is the same.
    Q_PROPERTY(lumetta::Font Font READ Font WRITE SetFont NOTIFY fontChanged DESIGNABLE false)
    /// Hints are shown at all.
    Q_PROPERTY(bool showHint READ ShowHint WRITE SetShowHint NOTIFY showHintChanged)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint NOTIFY showHintChanged DESIGNABLE false)
    /// The background and the border's colour.
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
    Q_PROPERTY(int Color READ Color WRITE SetColor NOTIFY colorChanged DESIGNABLE false)
    /// No background is filled.
    Q_PROPERTY(bool transparent READ Transparent WRITE SetTransparent NOTIFY transparentChanged)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent NOTIFY transparentChanged DESIGNABLE false)
    /// The control's own hint; QWidget's toolTip is the same.
    Q_PRIVATE_PROPERTY(d_func(), QString Hint READ HintText WRITE SetHintText NOTIFY hintChanged DESIGNABLE false)
    /// The control's cursor; the hand shows over parameters while it is
    /// crDefault. QWidget's cursor is the same.
    Q_PROPERTY(qint16 Cursor READ Cursor WRITE SetCursor NOTIFY cursorChanged DESIGNABLE false)
    /// The direction every paragraph reads in. Auto, the default: that of the
    /// paragraph's first letter, or the control's layout direction without one.
    Q_PROPERTY(Qt::LayoutDirection textDirection READ textDirection WRITE setTextDirection NOTIFY textDirectionChanged)

public:
    /// What a press on a parameter does with the values declared for it
    /// (see setParamChoices).
    enum class ChoiceStyle {
        None,   ///< nothing: the values are only kept
        Toggle, ///< a click steps to the next value, from the last to the first
        Menu,   ///< a pop-up menu of the values opens below the parameter
        List,   ///< the pop-up list box of the values opens below the parameter
    };
    Q_ENUM(ChoiceStyle)

    /// An empty control, 65 x 17 pixels, without a frame.
    explicit TLumetta(QWidget* parent = nullptr);
    ~TLumetta() override;

    // The owner's events, each raised only when set.

    /// A left button released over the control it was pressed on.
    TNotifyEvent OnClick;
    /// A left double click.
    TNotifyEvent OnDblClick;
    /// Any button pressed, in client coordinates.
    TMouseEvent OnMouseDown;
    /// The mouse moved over the control, in client coordinates.
    TMouseMoveEvent OnMouseMove;
    /// Any button released, in client coordinates.
    TMouseEvent OnMouseUp;
    /// A press on a parameter, first stage: the handler may change the value.
    TLumettaClickEvent OnParamClick;
    /// A press on a parameter, second stage: the handler fills a menu of values.
    TLumettaPopupEvent OnParamPopup;
    /// A press on a parameter, third stage: the handler fills a list box of values.
    TLumettaPopupEvent OnParamList;
    /// A value was chosen from the menu or the list box.
    TLumettaSelectEvent OnParamSelect;
    /// A parameter's value changed by a click, menu or list box.
    TLumettaChangedEvent OnParamChanged;
    /// A hint is about to show over a parameter: the handler may change or suppress it.
    TLumettaHintEvent OnParamHint;
    /// The mouse came onto a parameter.
    TLumettaSelectEvent OnParamEnter;
    /// The mouse went off a parameter.
    TLumettaSelectEvent OnParamExit;

    /// See the AutoSizing property.
    bool AutoSizing() const;
    /// Sets AutoSizing; a side docked by Align keeps its length.
    void SetAutoSizing(bool value);
    /// See the BevelInner property.
    TPanelBevel BevelInner() const;
    /// Sets BevelInner.
    void SetBevelInner(TPanelBevel value);
    /// See the BevelOuter property.
    TPanelBevel BevelOuter() const;
    /// Sets BevelOuter.
    void SetBevelOuter(TPanelBevel value);
    /// See the BevelWidth property.
    int BevelWidth() const;
    /// Sets BevelWidth.
    void SetBevelWidth(int value);
    /// See the BorderWidth property.
    int BorderWidth() const;
    /// Sets BorderWidth.
    void SetBorderWidth(int value);
    /// See the BorderStyle property.
    TBorderStyle BorderStyle() const;
    /// Sets BorderStyle.
    void SetBorderStyle(TBorderStyle value);
    /// See the Hover property.
    bool Hover() const;
    /// Sets Hover; switching it off drops the hover colours.
    void SetHover(bool value);
    /// See the HoverColor property.
    TColor HoverColor() const;
    /// Sets HoverColor.
    void SetHoverColor(TColor value);
    /// See the HoverFontColor property.
    TColor HoverFontColor() const;
    /// Sets HoverFontColor.
    void SetHoverFontColor(TColor value);
    /// The markup's lines, as bytes; a change repaints the control.
    TStringList& HTMLText();
    /// The markup's lines, as bytes.
    const TStringList& HTMLText() const;
    /// Copies the lines of list, which may be null; the control keeps its own list.
    void SetHTMLText(const TStringList* list);
    /// See the Images property.
    TImageList* Images() const;
    /// Sets Images; the control forgets the list when it is destroyed.
    void SetImages(TImageList* images);
    /// See the ParamColor property.
    TColor ParamColor() const;
    /// Sets ParamColor.
    void SetParamColor(TColor value);
    /// See the ParamHint property.
    bool ParamHint() const;
    /// Sets ParamHint; switching it on switches ShowHint on too.
    void SetParamHint(bool value);
    /// See the ShadowColor property.
    TColor ShadowColor() const;
    /// Sets ShadowColor.
    void SetShadowColor(TColor value);
    /// See the ShadowOffset property.
    int ShadowOffset() const;
    /// Sets ShadowOffset.
    void SetShadowOffset(int value);

    /// See the Align property.
    TAlign Align() const;
    /// Sets Align.
    void SetAlign(TAlign value);
    /// See the Font property.
    const lumetta::Font& Font() const;
    /// Sets Font.
    void SetFont(const lumetta::Font& value);
    /// See the ShowHint property.
    bool ShowHint() const;
    /// Sets ShowHint.
    void SetShowHint(bool value);
    /// See the Color property.
    TColor Color() const;
    /// Sets Color.
    void SetColor(TColor value);
    /// See the Transparent property.
    bool Transparent() const;
    /// Sets Transparent.
    void SetTransparent(bool value);
    /// The control's own hint, as bytes.
    const std::string& Hint() const;
    /// Sets Hint and the tool tip.
    void SetHint(std::string value);
    /// See the Cursor property.
    TCursor Cursor() const;
    /// Sets Cursor; crDefault gives back the cursor of whatever lies beneath.
    void SetCursor(TCursor value);

    /// Files and resources that the markup's pictures come from; not owned.
    /// By default one QtImageSource that every control shares: file:// paths
    /// are read from the disk (a relative one from the working folder), res://
    /// names from the program's resources. Without a source (null), pictures
    /// read as missing.
    const ImageSource* Pictures() const;
    /// Sets Pictures.
    void SetPictures(const ImageSource* pictures);

    /// The 1-based number of the anchor under the mouse; -1 when none.
    int HoverIndex() const;
    /// The menu of values that the second stage of a press opens.
    QMenu* ValueMenu() const;
    /// The list box of values that the third stage of a press opens; made
    /// when first needed, and again when a window it was attached to has
    /// taken it along.
    TPopupListBox* ValueListBox() const;

    /// A parameter's value as drawn (the entities a write puts in are
    /// decoded); empty when there is no such parameter.
    std::string GetParamValue(const std::string& name) const;
    /// Rewrites the first parameter called name; nothing when there is none.
    void SetParamValue(const std::string& name, const std::string& value);

    /// The hit test without its side effects, at a point in client coordinates.
    ParamHit ParamAt(int x, int y) const;
    /// The rectangle that the hit test reports over the first run or picture
    /// of an anchor of that name that closes inside the control; none when
    /// there is no such anchor.
    std::optional<TRect> ParamRect(const std::string& name) const;
    /// ParamRect for a literal name, read as bytes.
    std::optional<TRect> ParamRect(const char* name) const { return ParamRect(std::string(name)); }

    /// Chooses the value of a menu item for the parameter whose menu is open.
    void PopupItemClick(QAction* Sender);

    /// Keyboard and screen-reader access (LumettaKeyboard.cpp). Parameters
    /// are numbered from 0 as the engine counts anchors, over all the markup.
    QStringList ParamNames() const;
    QRect ParamRect(const QString& name) const; // empty when ParamRect(std::string) has none
    ParamHit ParamAt(const QPoint& at) const;
    /// The text as a reader reads it: without tags, lines ending in "\n".
    QString PlainText() const;
    /// The parameter that has the keyboard while the control has it; -1
    /// without parameters.
    int FocusedParam() const;
    void SetFocusedParam(int index);
    /// Runs the press stages on parameter index as a press on it does, the
    /// menu and the list box placed below it.
    void EditParam(int index);
    /// The hint OnParamHint gives for the parameter, or "" when it gives none.
    QString ParamHintText(const QString& name);

    // The Qt face of the properties above (LumettaQt.cpp).

    bool autoSizing() const { return AutoSizing(); }
    void setAutoSizing(bool value) { SetAutoSizing(value); }
    TPanelBevel bevelInner() const { return BevelInner(); }
    void setBevelInner(TPanelBevel value) { SetBevelInner(value); }
    TPanelBevel bevelOuter() const { return BevelOuter(); }
    void setBevelOuter(TPanelBevel value) { SetBevelOuter(value); }
    int bevelWidth() const { return BevelWidth(); }
    void setBevelWidth(int value) { SetBevelWidth(value); }
    int borderWidth() const { return BorderWidth(); }
    void setBorderWidth(int value) { SetBorderWidth(value); }
    TBorderStyle borderStyle() const { return BorderStyle(); }
    void setBorderStyle(TBorderStyle value) { SetBorderStyle(value); }
    bool hover() const { return Hover(); }
    void setHover(bool value) { SetHover(value); }
    bool paramHint() const { return ParamHint(); }
    void setParamHint(bool value) { SetParamHint(value); }
    int shadowOffset() const { return ShadowOffset(); }
    void setShadowOffset(int value) { SetShadowOffset(value); }
    bool showHint() const { return ShowHint(); }
    void setShowHint(bool value) { SetShowHint(value); }
    bool transparent() const { return Transparent(); }
    void setTransparent(bool value) { SetTransparent(value); }
    /// For uic, which sets a form's Align with setAlign.
    void setAlign(TAlign value) { SetAlign(value); }

    /// The colours as Qt sees them: clNone reads as an invalid QColor and a
    /// system colour as the palette's colour for its role; a QColor written
    /// is stored as a plain colour, an invalid one as clNone.
    QColor paramColor() const;
    /// Sets ParamColor from a QColor.
    void setParamColor(const QColor& value) { SetParamColor(PlainColor(value)); }
    /// HoverColor as a QColor.
    QColor hoverColor() const;
    /// Sets HoverColor from a QColor.
    void setHoverColor(const QColor& value) { SetHoverColor(PlainColor(value)); }
    /// HoverFontColor as a QColor.
    QColor hoverFontColor() const;
    /// Sets HoverFontColor from a QColor.
    void setHoverFontColor(const QColor& value) { SetHoverFontColor(PlainColor(value)); }
    /// ShadowColor as a QColor.
    QColor shadowColor() const;
    /// Sets ShadowColor from a QColor.
    void setShadowColor(const QColor& value) { SetShadowColor(PlainColor(value)); }
    /// Color as a QColor.
    QColor color() const;
    /// Sets Color from a QColor.
    void setColor(const QColor& value) { SetColor(PlainColor(value)); }
    /// Each colour back to its default: the parameters' colour to one that
    /// reads on the palette, no hover colours, gray shadows and the window's
    /// background.
    void resetParamColor();
    void resetHoverColor() { SetHoverColor(clNone); }
    void resetHoverFontColor() { SetHoverFontColor(clNone); }
    void resetShadowColor() { SetShadowColor(clGray); }
    void resetColor() { SetColor(clWindow); }

    /// Declares the values of the parameters called name and what a press on
    /// one does with them; a style of None with no values forgets them. An
    /// owner's OnParamClick, OnParamPopup or OnParamList handler decides
    /// first: the declared choice serves a press whose handler left the
    /// value as it was or opened nothing. The value chosen is written and
    /// reported as one an owner's handler gives.
    void setParamChoices(const QString& name, const QStringList& values, ChoiceStyle style);
    /// The values declared for name; none when none are.
    QStringList paramChoices(const QString& name) const;
    /// What a press on name does with its declared values; None when none are.
    ChoiceStyle paramChoiceStyle(const QString& name) const;

    /// The markup, its lines joined by line breaks. The display joins them
    /// with nothing between them: a line break in the display is a tag's.
    QString text() const;
    /// A parameter's value as drawn; empty when there is no such parameter.
    QString paramValue(const QString& name) const { return GetParamValue(name); }
    /// The parameters' names, in the markup's order, one per anchor.
    QStringList paramNames() const { return ParamNames(); }
    /// Where parameter name is drawn (its first anchor that closes inside
    /// the control); empty when nowhere.
    QRect paramRect(const QString& name) const { return ParamRect(name); }
    /// The parameter under a point, without the hover tracking's side effects.
    LumettaParam paramAt(const QPoint& at) const;

    /// The direction paragraphs read in; Qt::LayoutDirectionAuto by default.
    Qt::LayoutDirection textDirection() const;
    void setTextDirection(Qt::LayoutDirection direction);
    /// Sets the markup (a line each, split at line breaks), then writes back
    /// the value of every parameter the old markup held under a name the new
    /// one has: a translated sentence keeps the user's choices.
    void setTextKeepingValues(const QString& markup);

    /// Font as a QFont, the one the canvas draws with.
    QFont qFont() const;
    /// Sets Font from a QFont; Font's colour, charset and rotation stay.
    void setQFont(const QFont& value);

    /// The whole markup with its lines broken only where the markup breaks
    /// them, plus the frame on each side and the automatic sizing margin.
    QSize sizeHint() const override;
    /// The frame and margin wide (the lines wrap at any width), as tall as sizeHint.
    QSize minimumSizeHint() const override;
    /// True: the markup's lines wrap at the width, so the height follows it.
    bool hasHeightForWidth() const override;
    /// The height that shows the whole markup w pixels wide, frame and margin included.
    int heightForWidth(int w) const override;

    /// A parameter's value as drawn; empty when there is no such parameter.
    QString GetParamValue(const QString& name) const;
    /// Rewrites the first parameter called name, stored as UTF-8.
    void SetParamValue(const QString& name, const QString& value);
    /// GetParamValue for a literal name, read as bytes.
    std::string GetParamValue(const char* name) const { return GetParamValue(std::string(name)); }
    /// SetParamValue for literals, written as bytes.
    void SetParamValue(const char* name, const char* value) { SetParamValue(std::string(name), std::string(value)); }

public Q_SLOTS:
    /// Sets the markup, a line of HTMLText for each of its lines; the same
    /// markup again changes nothing.
    void setText(const QString& markup);
    /// Rewrites the first parameter called name, stored as UTF-8.
    void setParamValue(const QString& name, const QString& value) { SetParamValue(name, value); }
    /// Empties the markup.
    void clear() { setText(QString()); }

public:
    // The Qt face of the owner's events: each signal is emitted right after
    // its On... event (or where the event would be raised when it is not set),
    // with the same values as text.
Q_SIGNALS:
    /// A press on parameter name ran the click stage; value is the value as
    /// OnParamClick left it (the current value when OnParamClick is not set),
    /// or, when that is the current value, the next of its Toggle values.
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
    /// Font changed, set by the owner or taken from the widget's font.
    void fontChanged();
    /// Hint changed, set by the owner or through setToolTip.
    void hintChanged();
    /// Cursor changed, by the owner or to and from the hand over a parameter.
    void cursorChanged();
    /// textDirection changed.
    void textDirectionChanged();
    // The other settings, each with its property in both names.
    void autoSizingChanged();
    void bevelInnerChanged();
    void bevelOuterChanged();
    void bevelWidthChanged();
    void borderWidthChanged();
    void borderStyleChanged();
    /// Switching hover off drops the hover colours, which report too.
    void hoverChanged();
    void hoverColorChanged();
    void hoverFontColorChanged();
    void paramColorChanged();
    void paramHintChanged();
    void shadowColorChanged();
    void shadowOffsetChanged();
    void alignChanged();
    /// Images changed: set by the owner, or forgotten as the list was destroyed.
    void imagesChanged();
    void showHintChanged();
    void colorChanged();
    void transparentChanged();

protected:
    virtual std::string GetDisplayText() const;
    virtual void MarkupChanged();
    /// A subclass whose GetDisplayText now answers otherwise says so here:
    /// the control lays the text out, sizes itself and tells screen readers again.
    void DisplayTextChanged();

    // Draws the control on canvas; returns the size that automatic sizing
    // asks for, which is the current size when nothing is to change. The
    // markup is drawn from the kept layout, measured on the canvas of the
    // paint that made it.
    QSize Paint(Canvas& canvas);
    // As Paint, drawing of the markup only what meets area.
    QSize Paint(Canvas& canvas, const TRect& area);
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
    // Both leave show false when the owner deleted the control meanwhile.
    bool HintShow(THintInfo& info);
    bool ParamHintOf(const std::string& name, std::string& text);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Everything else lives in the private part, so that the shared
    // library's interface stays as it is when the control's insides change.
    Q_DECLARE_PRIVATE(TLumetta)
    const std::unique_ptr<TLumettaPrivate> d_ptr;
};

} // namespace lumetta
