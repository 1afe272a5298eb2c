#include "control/Lumetta.h"

#include "markup/Params.h"
#include "markup/TextUtils.h"
#include "platform/QtCanvas.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <utility>

namespace lumetta {

namespace {

constexpr int kAutoSizeHeightRoom = 250; // a tall markup is reached over several paints

struct BevelColors {
    TColor TopLeft;
    TColor BottomRight;
};

BevelColors ColorsOf(TPanelBevel bevel)
{
    if (bevel == bvLowered)
        return {clBtnShadow, clBtnHighlight};
    return {clBtnHighlight, clBtnShadow};
}

TRect Shrunk(TRect r, int by) { return Inflated(r, -by, -by); }

// Rings of one pixel, from the outside in; the top-left corner takes the top
// colour and the other three corners the bottom colour. Moves r's sides in
// by the number of rings.
void RingFrame(Canvas& canvas, TRect& r, int rings, BevelColors colors)
{
    canvas.penWidth = 1;
    for (int ring = 0; ring < rings; ++ring) {
        const int left = r.Left + ring;
        const int top = r.Top + ring;
        const int right = r.Right - 1 - ring;
        const int bottom = r.Bottom - 1 - ring;
        canvas.penColor = colors.TopLeft;
        canvas.Line(left, bottom, left, top);
        canvas.Line(left, top, right, top);
        canvas.penColor = colors.BottomRight;
        canvas.Line(right, top, right, bottom);
        canvas.Line(right, bottom, left - 1, bottom);
    }
    if (rings > 0)
        r = Shrunk(r, rings);
}

} // namespace

TLumetta::TLumetta(QWidget* parent) : QWidget(parent)
{
    resize(65, 17);
    setMouseTracking(true);
    font_.Color = clWindowText;
    autoSizing_ = false;
    htmlText_ = std::make_unique<TStringList>();
    // The anchor numbered as the hovered one may be another now, or none: the
    // next mouse position decides again.
    htmlText_->OnChange = [this] {
        if (pictures_)
            pictures_->ForgetPictures(); // pictures are decoded once per markup
        hoverIndex_ = -1;
        paramValues_.reset();
        Relayout();
        ContentSizeChanged();
        MarkupTextChanged();
        emit htmlTextChanged();
    };
    paramColor_ = clGreen;
    shadowColor_ = clGray;
    shadowOffset_ = 2;
    SetBevelWidth(1);
    borderStyle_ = bsNone;
    hover_ = false;
    hoverIndex_ = -1;
    hoverColor_ = clNone;
    hoverFontColor_ = clNone;
    valueMenu_ = std::make_unique<QMenu>(this);
    connect(valueMenu_.get(), &QMenu::aboutToHide, this, &TLumetta::TrackMouseAfterPopup);
    SetUpKeyboardAccess();
}

// Nothing may report to the control while it goes: a list of pictures that
// is its child ends after this body, and closing a pop-up hands the focus
// back and catches up with the mouse, which reads the markup.
TLumetta::~TLumetta()
{
    disconnect(imagesGone_);
    disconnect(imagesChanged_);
    DropPopups();
    htmlText_.reset();
}

// A menu whose choice is being reported still has its own work to finish
// when the report returns: the item's handler deletes it then, since a
// deleteLater from here may run in an owner's dialog, before that work. The
// list box is gone already when a window it was attached to went first.
void TLumetta::DropPopups()
{
    valueMenu_->removeEventFilter(this);
    valueMenu_->disconnect(this);
    valueMenu_->hide();
    if (menuChoosing_) {
        valueMenu_->setParent(nullptr);
        (void)valueMenu_.release();
    }
    valueMenu_.reset();
    if (valueListBox_) {
        valueListBox_->disconnect(this);
        valueListBox_->OwnerLabel = nullptr;
        valueListBox_->hide();
        delete valueListBox_.data();
    }
}

// Made when first needed, as a pop-up of the control's window (none while
// the control is a window itself); each opening attaches it to the window
// the control is in then.
TPopupListBox* TLumetta::ValueListBox() const
{
    if (!valueListBox_) {
        valueListBox_ = new TPopupListBox(window() == this ? nullptr : window());
        valueListBox_->unsetCursor();
        valueListBox_->setGeometry(0, 0, 100, 100);
        valueListBox_->setVisible(false);
        connect(valueListBox_, &TPopupListBox::ValueChosen, this, &TLumetta::ListValueChosen);
        connect(valueListBox_, &TPopupListBox::Hidden, this, &TLumetta::TrackMouseAfterPopup);
    }
    return valueListBox_.data();
}

void TLumetta::SetAutoSizing(bool value)
{
    autoSizing_ = value;
    if (value && !InLayout()) {
        if (align_ == alLeft || align_ == alRight)
            resize(kAutoSizeMargin, height());
        if (align_ == alTop || align_ == alBottom)
            resize(width(), kAutoSizeMargin);
    }
    Relayout();
    ContentSizeChanged();
}

void TLumetta::SetBevelInner(TPanelBevel value) { StoreAndResize(bevelInner_, value); }

void TLumetta::SetBevelOuter(TPanelBevel value) { StoreAndResize(bevelOuter_, value); }

void TLumetta::SetBevelWidth(int value) { StoreAndResize(bevelWidth_, value); }

void TLumetta::SetBorderWidth(int value) { StoreAndResize(borderWidth_, value); }

void TLumetta::SetBorderStyle(TBorderStyle value) { StoreAndResize(borderStyle_, value); }

// Without hover tracking every parameter is hover-styled, so the colours
// are dropped rather than painted on every parameter.
void TLumetta::SetHover(bool value)
{
    hover_ = value;
    if (!value) {
        hoverColor_ = clNone;
        hoverFontColor_ = clNone;
    }
    Relayout();
}

void TLumetta::SetHoverColor(TColor value) { StoreAndRepaint(hoverColor_, value); }

void TLumetta::SetHoverFontColor(TColor value) { StoreAndRepaint(hoverFontColor_, value); }

void TLumetta::SetHTMLText(const TStringList* list)
{
    if (list)
        htmlText_->Assign(*list);
    MarkupChanged();
}

// Each line reads as the engine draws its bytes, so a line that is not
// UTF-8 comes back, written as UTF-8, drawn the same.
QStringList TLumetta::HTMLTextLines() const
{
    QStringList lines;
    for (const std::string& line : htmlText_->Lines())
        lines << ToQString(line);
    return lines;
}

// Designer and .ui files hand over Unicode lines, which the markup keeps as UTF-8.
void TLumetta::SetHTMLTextLines(const QStringList& lines)
{
    TStringList list;
    for (const QString& line : lines)
        list.Add(line.toStdString());
    SetHTMLText(&list);
}

// Whoever owns the list, its end makes the control forget it, and a
// picture added to it lays the markup out again.
void TLumetta::SetImages(TImageList* images)
{
    disconnect(imagesGone_);
    disconnect(imagesChanged_);
    images_ = images;
    if (images_) {
        imagesGone_ = connect(images_, &QObject::destroyed, this, [this] {
            images_ = nullptr;
            Relayout();
        });
        imagesChanged_ = connect(images_, &TImageList::Changed, this, [this] {
            Relayout();
            ContentSizeChanged();
        });
    }
    Relayout();
    ContentSizeChanged();
}

// The one setter that compares first: hover code assigns it freely.
void TLumetta::SetParamColor(TColor value)
{
    if (value == paramColor_)
        return;
    paramColor_ = value;
    Relayout();
}

void TLumetta::SetParamHint(bool value)
{
    paramHint_ = value;
    if (value && !showHint_)
        SetShowHint(true);
}

void TLumetta::SetShadowColor(TColor value) { StoreAndRepaint(shadowColor_, value); }

void TLumetta::SetShadowOffset(int value) { StoreAndRepaint(shadowOffset_, value); }

void TLumetta::SetAlign(TAlign value) { StoreAndResize(align_, value); }

// Set on the widget as well, where Qt keeps a font set explicitly when the
// parent's changes; the widget's font change that this sends is the owner's
// own, already taken.
void TLumetta::SetFont(const lumetta::Font& value)
{
    StoreAndResize(font_, value);
    if (!takingWidgetFont_) {
        const QScopedValueRollback<bool> own(settingWidgetFont_, true);
        setFont(QtCanvas::ToQFont(font_));
    }
    emit fontChanged();
}

void TLumetta::SetShowHint(bool value) { showHint_ = value; }

void TLumetta::SetColor(TColor value) { StoreAndRepaint(color_, value); }

void TLumetta::SetTransparent(bool value) { StoreAndRepaint(transparent_, value); }

// Qt shows the hint as the widget's tool tip too, to accessibility for one.
void TLumetta::SetHint(std::string value)
{
    hint_ = std::move(value);
    setToolTip(HintText());
    emit hintChanged();
}

QString TLumetta::HintText() const { return QString::fromStdString(hint_); }

void TLumetta::SetHintText(const QString& text) { SetHint(text.toStdString()); }

// crDefault gives the widget back the cursor of whatever lies beneath it.
void TLumetta::SetCursor(TCursor value)
{
    const bool changed = value != cursor_;
    cursor_ = value;
    if (value == crDefault)
        unsetCursor();
    else
        setCursor(CursorShape(value));
    if (changed)
        emit cursorChanged();
}

void TLumetta::SetPictures(const ImageSource* pictures)
{
    pictures_ = pictures;
    Relayout();
    ContentSizeChanged();
}

std::string TLumetta::GetDisplayText() const { return JoinLines(htmlText_->Lines()); }

void TLumetta::MarkupChanged() { Relayout(); }

// All values are read at once and kept until the markup changes: hover
// events, the keyboard's search and screen readers read many of them.
std::string TLumetta::GetParamValue(const std::string& name) const
{
    if (!paramValues_)
        paramValues_.emplace(htmlText_->Text());
    const std::optional<std::string> value = paramValues_->Find(name);
    return value ? DecodeEntities(*value) : std::string();
}

void TLumetta::SetParamValue(const std::string& name, const std::string& value)
{
    StoreParamValue(name, value, StoreWhen::Found);
}

// Rewrites the value in the lines' full text, so every character outside
// it, line breaks included, stays as it was. True when stored.
bool TLumetta::StoreParamValue(const std::string& name, const std::string& value, StoreWhen when)
{
    const std::string before = htmlText_->Text();
    std::string text = before;
    if (!ReplaceParamValue(text, name, value) || (when == StoreWhen::Changed && text == before))
        return false;
    const Survival alive(this);
    htmlText_->SetText(text); // the owner hears of it through htmlTextChanged
    if (alive)
        RefreshHoverRect();
    return true;
}

// A new value may have moved or resized the parameter under the mouse: its
// rectangle is taken again, and the old and new ones repainted, so that no
// part of it keeps the hover styling once the mouse moves off.
void TLumetta::RefreshHoverRect()
{
    if (hoverParam_.empty())
        return;
    const TRect old = hoverRect_;
    const QPoint at = mapFromGlobal(QCursor::pos());
    std::string unused;
    ReportImageErrorsOf([&] { HitTestParam(at.x(), at.y(), hoverRect_, unused); });
    if (hover_) {
        InvalidateParamRect(old);
        InvalidateParamRect(hoverRect_);
    }
}

// The markup's margins inside the frame: once more the bevel width when any
// bevel is drawn, and the border width when the single border is.
TRect TLumetta::FrameMargins(TRect r) const
{
    if (bevelInner_ != bvNone || bevelOuter_ != bvNone)
        r = Shrunk(r, bevelWidth_);
    if (borderStyle_ == bsSingle)
        r = Shrunk(r, borderWidth_);
    return r;
}

// Draws the bevels and borders from the outside in; returns the rectangle
// the markup is laid out in.
TRect TLumetta::PaintFrame(Canvas& canvas) const
{
    TRect r = ClientRect();
    if (bevelOuter_ != bvNone)
        RingFrame(canvas, r, bevelWidth_, ColorsOf(bevelOuter_));
    RingFrame(canvas, r, borderWidth_, {color_, color_});
    if (bevelInner_ != bvNone)
        RingFrame(canvas, r, bevelWidth_, ColorsOf(bevelInner_));
    if (borderStyle_ == bsSingle && borderWidth_ > 0) {
        canvas.penWidth = borderWidth_;
        canvas.penColor = clBlack;
        canvas.Rectangle(r);
    }
    return FrameMargins(r);
}

// Disabled text is drawn in the button shadow colour wherever the markup
// sets no colour of its own.
lumetta::Font TLumetta::CanvasFont() const
{
    lumetta::Font font = font_;
    if (!isEnabled())
        font.Color = clBtnShadow;
    return font;
}

namespace {

TextDirection EngineDirection(Qt::LayoutDirection direction)
{
    switch (direction) {
    case Qt::LeftToRight: return TextDirection::LeftToRight;
    case Qt::RightToLeft: return TextDirection::RightToLeft;
    case Qt::LayoutDirectionAuto: break;
    }
    return TextDirection::Auto;
}

} // namespace

MarkupArgs TLumetta::CommonArgs() const
{
    MarkupArgs args;
    args.Images = images_;
    args.Pictures = pictures_;
    args.ShadowOffset = shadowOffset_;
    args.Hover = hover_;
    args.Direction = EngineDirection(textDirection_);
    args.NeutralDirection = EngineDirection(layoutDirection());
    args.Analyses = &analyses_;
    return args;
}

// Which sides automatic sizing may move, by alignment: a control docked to
// a side keeps the length of that side. In a layout it moves none: the
// layout sizes it by its size hints.
bool TLumetta::SizesWidth() const { return !InLayout() && (align_ == alNone || align_ == alLeft || align_ == alRight); }
bool TLumetta::SizesHeight() const
{
    return !InLayout() && (align_ == alNone || align_ == alTop || align_ == alBottom);
}

// The base label's part: the fill (unless transparent), a clear brush and
// the control's font.
void TLumetta::PaintBackground(Canvas& canvas) const
{
    if (!transparent_) {
        canvas.brushColor = color_;
        canvas.penColor = clNone;
        canvas.Rectangle(ClientRect());
    }
    canvas.brushColor = clNone;
    canvas.penColor = clBlack;
    canvas.penWidth = 1;
    canvas.font = CanvasFont();
}

// Hover styling follows HoverIndex.
MarkupArgs TLumetta::PaintArgs() const
{
    MarkupArgs args = CommonArgs();
    args.HoverIndex = hoverIndex_;
    args.FocusIndex = PaintedFocusIndex();
    args.ParamColor = paramColor_;
    args.HoverColor = hoverColor_;
    args.HoverFontColor = hoverFontColor_;
    args.ShadowColor = shadowColor_;
    return args;
}

QSize TLumetta::Paint(Canvas& canvas) { return Paint(canvas, ClientRect()); }

QSize TLumetta::Paint(Canvas& canvas, const TRect& area)
{
    PaintBackground(canvas);
    TRect bounds = PaintFrame(canvas);
    // BLINK text is drawn in the colour the brush has here.
    canvas.brushColor = color_;
    if (autoSizing_ && SizesWidth())
        bounds.Right += kAutoSizeWidthRoom;
    if (autoSizing_ && SizesHeight())
        bounds.Bottom += kAutoSizeHeightRoom;
    if (!PaintMarkup(canvas, bounds, area))
        return size();
    const TSize measured = *MeasuredMarkup();
    QSize settled = size();
    if (autoSizing_ && SizesHeight())
        settled.setHeight(measured.cy + kAutoSizeMargin);
    if (autoSizing_ && SizesWidth())
        settled.setWidth(measured.cx + kAutoSizeMargin);
    return settled;
}

// A size change schedules the next paint, which measures again: the control
// settles when its size equals the measure plus the margin.
void TLumetta::paintEvent(QPaintEvent* event)
{
    QSize settled;
    {
        QPainter painter(this);
        QtCanvas canvas(&painter, SystemColors(palette()));
        settled = Paint(canvas, ToTRect(event->rect()));
    }
    if (settled != size())
        resize(settled);
}

// The markup as the hit test lays it out: only inside the margins, not
// inside the frame's rings, so a pixel or more wider than the painted markup.
MarkupArgs TLumetta::HitLayoutArgs() const
{
    MarkupArgs args = CommonArgs();
    args.ParamColor = clWhite;
    args.HoverColor = clNone;
    args.HoverFontColor = clNone;
    args.ShadowColor = clNone;
    return args;
}

ParamHit TLumetta::ParamAt(int x, int y) const
{
    const AnchorHit found = HitLayout().At(x, y);
    MarkupResult result;
    found.CopyTo(result);
    ParamHit hit{result.HitName, result.HitIndex, result.AnchorRect, found.OnText};
    if (hit.OnText && hit.Index != -1)
        hit.Rect = Inflated(hit.Rect, 1, 1);
    return hit;
}

// An anchor that does not close inside the control has no rectangle to
// report: the caller's stays, grown all the same when the point is on it.
void TLumetta::HitTestParam(int x, int y, TRect& paramRect, std::string& paramName)
{
    const ParamHit hit = ParamAt(x, y);
    hoverIndex_ = hit.Index;
    if (hit.Index != -1)
        paramRect = hit.Rect;
    else if (hit.OnText)
        paramRect = Inflated(paramRect, 1, 1);
    paramName = hit.Name;
}

// As the hit test reports it over the anchor's text, which grows it by a pixel.
std::optional<TRect> TLumetta::ParamRect(const std::string& name) const
{
    const std::optional<TRect> rect = HitLayout().FirstRectOf(name);
    if (!rect)
        return std::nullopt;
    return Inflated(*rect, 1, 1);
}

void TLumetta::InvalidateParamRect(const TRect& rect) { update(ToQRect(rect)); }

void TLumetta::ReportImageError(const ImageError& error)
{
    if (reportedErrors_.insert(error.what()).second)
        qWarning("%s", error.what());
}

// A click is a left button released over the control it was pressed on.
void TLumetta::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const Survival alive(this);
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
    if (alive && OnClick && event->button() == Qt::LeftButton && rect().contains(at))
        OnClick(this);
}

// The second press of a double click is a press as well.
void TLumetta::mouseDoubleClickEvent(QMouseEvent* event)
{
    const Survival alive(this);
    if (OnDblClick && event->button() == Qt::LeftButton)
        OnDblClick(this);
    if (alive)
        mousePressEvent(event);
}

} // namespace lumetta
