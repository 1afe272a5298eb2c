#include "lumetta/Lumetta.h"
#include "control/Lumetta_p.h"

#include "lumetta/QtImageSource.h"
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

namespace {

// Kept for the program's life, as controls may outlive any owner of it.
const ImageSource& DefaultPictures()
{
    static const QtImageSource pictures;
    return pictures;
}

} // namespace

TLumetta::TLumetta(QWidget* parent) : QWidget(parent), d_ptr(std::make_unique<TLumettaPrivate>(this))
{
    Q_D(TLumetta);
    resize(65, 17);
    setMouseTracking(true);
    d->font_.Color = clWindowText;
    d->autoSizing_ = false;
    d->htmlText_ = std::make_unique<TStringList>();
    d->pictures_ = &DefaultPictures();
    d->htmlText_->OnChange = [this, d] {
        d->paramValues_.reset();
        d->DisplayTextChanged();
        emit htmlTextChanged();
    };
    // The lines wrap at the width: a scroll area that resizes the control asks it how tall to be.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    d->paramColor_ = clGreen;
    d->shadowColor_ = clGray;
    d->shadowOffset_ = 2;
    SetBevelWidth(1);
    d->borderStyle_ = bsNone;
    d->hover_ = false;
    d->hoverIndex_ = -1;
    d->hoverColor_ = clNone;
    d->hoverFontColor_ = clNone;
    d->BackgroundChanged();
    d->valueMenu_ = std::make_unique<ReportingMenu>(this);
    connect(d->valueMenu_.get(), &QMenu::aboutToHide, this, [d] {
        const ReportingMenu::Report report(*d->valueMenu_);
        (void)d->TrackMouseAfterPopup();
    });
    d->SetUpKeyboardAccess();
}

// Nothing may report to the control while it goes: a list of pictures that
// is its child ends after this body, and closing a pop-up hands the focus
// back and catches up with the mouse, which reads the markup.
TLumetta::~TLumetta()
{
    Q_D(TLumetta);
    disconnect(d->imagesGone_);
    disconnect(d->imagesChanged_);
    d->DropPopups();
    d->htmlText_.reset();
}

// A menu that is reporting to the control is deleted when its reports have
// returned. The list box is gone already when a window it was attached to
// went first.
void TLumettaPrivate::DropPopups()
{
    Q_Q(TLumetta);
    valueMenu_->removeEventFilter(q);
    valueMenu_->disconnect(q);
    valueMenu_->hide();
    ReportingMenu::Drop(std::move(valueMenu_));
    if (valueListBox_) {
        valueListBox_->disconnect(q);
        valueListBox_->OwnerLabel = nullptr;
        valueListBox_->hide();
        delete valueListBox_.data();
    }
}

QMenu* TLumetta::ValueMenu() const
{
    Q_D(const TLumetta);
    return d->valueMenu_.get();
}

// Made when first needed, as a pop-up of the control's window (none while
// the control is a window itself); each opening attaches it to the window
// the control is in then.
TPopupListBox* TLumetta::ValueListBox() const
{
    Q_D(const TLumetta);
    if (!d->valueListBox_) {
        d->valueListBox_ = new TPopupListBox(window() == this ? nullptr : window());
        d->valueListBox_->unsetCursor();
        d->valueListBox_->setGeometry(0, 0, 100, 100);
        d->valueListBox_->setVisible(false);
        connect(d->valueListBox_, &TPopupListBox::ValueChosen, this,
                [this](const std::string& name, const std::string& value) { d_ptr->ListValueChosen(name, value); });
        connect(d->valueListBox_, &TPopupListBox::Hidden, this, [this] { (void)d_ptr->TrackMouseAfterPopup(); });
    }
    return d->valueListBox_.data();
}

bool TLumetta::AutoSizing() const
{
    Q_D(const TLumetta);
    return d->autoSizing_;
}

void TLumetta::SetAutoSizing(bool value)
{
    Q_D(TLumetta);
    const bool changed = d->autoSizing_ != value;
    d->autoSizing_ = value;
    if (value && !d->InLayout()) {
        if (d->align_ == alLeft || d->align_ == alRight)
            resize(TLumettaPrivate::kAutoSizeMargin, height());
        if (d->align_ == alTop || d->align_ == alBottom)
            resize(width(), TLumettaPrivate::kAutoSizeMargin);
    }
    d->Relayout();
    d->ContentSizeChanged();
    if (changed)
        emit autoSizingChanged();
}

TPanelBevel TLumetta::BevelInner() const
{
    Q_D(const TLumetta);
    return d->bevelInner_;
}

void TLumetta::SetBevelInner(TPanelBevel value)
{
    Q_D(TLumetta);
    if (d->StoreAndResize(d->bevelInner_, value))
        emit bevelInnerChanged();
}

TPanelBevel TLumetta::BevelOuter() const
{
    Q_D(const TLumetta);
    return d->bevelOuter_;
}

void TLumetta::SetBevelOuter(TPanelBevel value)
{
    Q_D(TLumetta);
    if (d->StoreAndResize(d->bevelOuter_, value))
        emit bevelOuterChanged();
}

int TLumetta::BevelWidth() const
{
    Q_D(const TLumetta);
    return d->bevelWidth_;
}

void TLumetta::SetBevelWidth(int value)
{
    Q_D(TLumetta);
    if (d->StoreAndResize(d->bevelWidth_, value))
        emit bevelWidthChanged();
}

int TLumetta::BorderWidth() const
{
    Q_D(const TLumetta);
    return d->borderWidth_;
}

void TLumetta::SetBorderWidth(int value)
{
    Q_D(TLumetta);
    if (d->StoreAndResize(d->borderWidth_, value))
        emit borderWidthChanged();
}

TBorderStyle TLumetta::BorderStyle() const
{
    Q_D(const TLumetta);
    return d->borderStyle_;
}

void TLumetta::SetBorderStyle(TBorderStyle value)
{
    Q_D(TLumetta);
    if (d->StoreAndResize(d->borderStyle_, value))
        emit borderStyleChanged();
}

bool TLumetta::Hover() const
{
    Q_D(const TLumetta);
    return d->hover_;
}

// Without hover tracking every parameter is hover-styled, so the colours
// are dropped rather than painted on every parameter.
void TLumetta::SetHover(bool value)
{
    Q_D(TLumetta);
    const bool changed = d->hover_ != value;
    const bool dropsColor = !value && d->hoverColor_ != clNone;
    const bool dropsFontColor = !value && d->hoverFontColor_ != clNone;
    d->hover_ = value;
    if (!value) {
        d->hoverColor_ = clNone;
        d->hoverFontColor_ = clNone;
    }
    d->Relayout();
    const TLumettaPrivate::Survival alive(this);
    if (changed)
        emit hoverChanged();
    if (dropsColor && alive)
        emit hoverColorChanged();
    if (dropsFontColor && alive)
        emit hoverFontColorChanged();
}

TColor TLumetta::HoverColor() const
{
    Q_D(const TLumetta);
    return d->hoverColor_;
}

void TLumetta::SetHoverColor(TColor value)
{
    Q_D(TLumetta);
    if (d->StoreAndRepaint(d->hoverColor_, value))
        emit hoverColorChanged();
}

TColor TLumetta::HoverFontColor() const
{
    Q_D(const TLumetta);
    return d->hoverFontColor_;
}

void TLumetta::SetHoverFontColor(TColor value)
{
    Q_D(TLumetta);
    if (d->StoreAndRepaint(d->hoverFontColor_, value))
        emit hoverFontColorChanged();
}

TStringList& TLumetta::HTMLText()
{
    Q_D(TLumetta);
    return *d->htmlText_;
}

const TStringList& TLumetta::HTMLText() const
{
    Q_D(const TLumetta);
    return *d->htmlText_;
}

void TLumetta::SetHTMLText(const TStringList* list)
{
    Q_D(TLumetta);
    if (list)
        d->htmlText_->Assign(*list);
    MarkupChanged();
}

// Each line reads as the engine draws its bytes, so a line that is not
// UTF-8 comes back, written as UTF-8, drawn the same.
QStringList TLumettaPrivate::HTMLTextLines() const
{
    QStringList lines;
    for (const std::string& line : htmlText_->Lines())
        lines << ToQString(line);
    return lines;
}

// Designer and .ui files hand over Unicode lines, which the markup keeps as UTF-8.
void TLumettaPrivate::SetHTMLTextLines(const QStringList& lines)
{
    Q_Q(TLumetta);
    TStringList list;
    for (const QString& line : lines)
        list.Add(line.toStdString());
    q->SetHTMLText(&list);
}

TImageList* TLumetta::Images() const
{
    Q_D(const TLumetta);
    return d->images_;
}

// Whoever owns the list, its end makes the control forget it, and a
// picture added to it lays the markup out again.
void TLumetta::SetImages(TImageList* images)
{
    Q_D(TLumetta);
    const bool changed = d->images_ != images;
    disconnect(d->imagesGone_);
    disconnect(d->imagesChanged_);
    d->images_ = images;
    if (d->images_) {
        d->imagesGone_ = connect(d->images_, &QObject::destroyed, this, [this, d] {
            d->images_ = nullptr;
            d->Relayout();
            emit imagesChanged();
        });
        d->imagesChanged_ = connect(d->images_, &TImageList::Changed, this, [d] {
            d->Relayout();
            d->ContentSizeChanged();
        });
    }
    d->Relayout();
    d->ContentSizeChanged();
    if (changed)
        emit imagesChanged();
}

TColor TLumetta::ParamColor() const
{
    Q_D(const TLumetta);
    return d->paramColor_;
}

// The one setter that compares first: hover code assigns it freely.
void TLumetta::SetParamColor(TColor value)
{
    Q_D(TLumetta);
    d->paramColorSet_ = true;
    if (value == d->paramColor_)
        return;
    d->paramColor_ = value;
    d->Relayout();
    emit paramColorChanged();
}

bool TLumetta::ParamHint() const
{
    Q_D(const TLumetta);
    return d->paramHint_;
}

void TLumetta::SetParamHint(bool value)
{
    Q_D(TLumetta);
    const bool changed = d->paramHint_ != value;
    d->paramHint_ = value;
    const TLumettaPrivate::Survival alive(this);
    if (value && !d->showHint_)
        SetShowHint(true);
    if (changed && alive)
        emit paramHintChanged();
}

TColor TLumetta::ShadowColor() const
{
    Q_D(const TLumetta);
    return d->shadowColor_;
}

void TLumetta::SetShadowColor(TColor value)
{
    Q_D(TLumetta);
    if (d->StoreAndRepaint(d->shadowColor_, value))
        emit shadowColorChanged();
}

int TLumetta::ShadowOffset() const
{
    Q_D(const TLumetta);
    return d->shadowOffset_;
}

void TLumetta::SetShadowOffset(int value)
{
    Q_D(TLumetta);
    if (d->StoreAndRepaint(d->shadowOffset_, value))
        emit shadowOffsetChanged();
}

TAlign TLumetta::Align() const
{
    Q_D(const TLumetta);
    return d->align_;
}

void TLumetta::SetAlign(TAlign value)
{
    Q_D(TLumetta);
    if (d->StoreAndResize(d->align_, value))
        emit alignChanged();
}

const lumetta::Font& TLumetta::Font() const
{
    Q_D(const TLumetta);
    return d->font_;
}

// Set on the widget as well, where Qt keeps a font set explicitly when the
// parent's changes; the widget's font change that this sends is the owner's
// own, already taken.
void TLumetta::SetFont(const lumetta::Font& value)
{
    Q_D(TLumetta);
    d->StoreAndResize(d->font_, value);
    if (!d->takingWidgetFont_) {
        const QScopedValueRollback<bool> own(d->settingWidgetFont_, true);
        setFont(QtCanvas::ToQFont(d->font_));
    }
    emit fontChanged();
}

bool TLumetta::ShowHint() const
{
    Q_D(const TLumetta);
    return d->showHint_;
}

void TLumetta::SetShowHint(bool value)
{
    Q_D(TLumetta);
    const bool changed = d->showHint_ != value;
    d->showHint_ = value;
    if (changed)
        emit showHintChanged();
}

TColor TLumetta::Color() const
{
    Q_D(const TLumetta);
    return d->color_;
}

void TLumetta::SetColor(TColor value)
{
    Q_D(TLumetta);
    const bool changed = d->StoreAndRepaint(d->color_, value);
    d->BackgroundChanged();
    if (changed)
        emit colorChanged();
}

bool TLumetta::Transparent() const
{
    Q_D(const TLumetta);
    return d->transparent_;
}

void TLumetta::SetTransparent(bool value)
{
    Q_D(TLumetta);
    const bool changed = d->StoreAndRepaint(d->transparent_, value);
    d->BackgroundChanged();
    if (changed)
        emit transparentChanged();
}

// A control that fills its background paints every pixel: Qt need not fill
// it first.
void TLumettaPrivate::BackgroundChanged()
{
    q_func()->setAttribute(Qt::WA_OpaquePaintEvent, !transparent_ && color_ != clNone);
}

const std::string& TLumetta::Hint() const
{
    Q_D(const TLumetta);
    return d->hint_;
}

// Qt shows the hint as the widget's tool tip too, to accessibility for one.
void TLumetta::SetHint(std::string value)
{
    Q_D(TLumetta);
    d->hint_ = std::move(value);
    setToolTip(d->HintText());
    emit hintChanged();
}

QString TLumettaPrivate::HintText() const { return QString::fromStdString(hint_); }

void TLumettaPrivate::SetHintText(const QString& text)
{
    Q_Q(TLumetta);
    q->SetHint(text.toStdString());
}

TCursor TLumetta::Cursor() const
{
    Q_D(const TLumetta);
    return d->cursor_;
}

// crDefault gives the widget back the cursor of whatever lies beneath it.
void TLumetta::SetCursor(TCursor value)
{
    Q_D(TLumetta);
    const bool changed = value != d->cursor_;
    d->cursor_ = value;
    if (value == crDefault)
        unsetCursor();
    else
        setCursor(CursorShape(value));
    if (changed)
        emit cursorChanged();
}

const ImageSource* TLumetta::Pictures() const
{
    Q_D(const TLumetta);
    return d->pictures_;
}

void TLumetta::SetPictures(const ImageSource* pictures)
{
    Q_D(TLumetta);
    d->pictures_ = pictures;
    d->Relayout();
    d->ContentSizeChanged();
}

std::string TLumetta::GetDisplayText() const
{
    Q_D(const TLumetta);
    return JoinLines(d->htmlText_->Lines());
}

// The anchor numbered as the hovered one may be another now, or none: the
// next mouse position decides again.
void TLumettaPrivate::DisplayTextChanged()
{
    if (pictures_)
        pictures_->ForgetPictures(); // pictures are decoded once per markup
    hoverIndex_ = -1;
    document_.TextChanged();
    q_func()->update();
    ContentSizeChanged();
    MarkupTextChanged();
}

void TLumetta::DisplayTextChanged()
{
    Q_D(TLumetta);
    d->DisplayTextChanged();
}

void TLumetta::MarkupChanged()
{
    Q_D(TLumetta);
    d->Relayout();
}

// All values are read at once and kept until the markup changes: hover
// events, the keyboard's search and screen readers read many of them.
std::string TLumetta::GetParamValue(const std::string& name) const
{
    Q_D(const TLumetta);
    if (!d->paramValues_)
        d->paramValues_.emplace(d->htmlText_->Text());
    const std::optional<std::string> value = d->paramValues_->Find(name);
    return value ? DecodeEntities(*value) : std::string();
}

void TLumetta::SetParamValue(const std::string& name, const std::string& value)
{
    Q_D(TLumetta);
    d->StoreParamValue(name, value, TLumettaPrivate::StoreWhen::Found);
}

// Rewrites the value in the lines' full text, so every character outside
// it, line breaks included, stays as it was. True when stored.
bool TLumettaPrivate::StoreParamValue(const std::string& name, const std::string& value, StoreWhen when)
{
    Q_Q(TLumetta);
    const std::string before = htmlText_->Text();
    std::string text = before;
    if (!ReplaceParamValue(text, name, value))
        return false;
    const MarkupEdit edit = EditBetween(before, text);
    if (when == StoreWhen::Changed && edit.Removed == 0 && edit.Inserted == 0)
        return false;
    const Survival alive(q);
    // the owner hears of it through htmlTextChanged
    htmlText_->ReplaceText(edit.At, edit.Removed, std::string_view(text).substr(edit.At, edit.Inserted));
    if (alive)
        RefreshHoverRect();
    return true;
}

// A new value may have moved or resized the parameter under the mouse: its
// rectangle is taken again, and the old and new ones repainted, so that no
// part of it keeps the hover styling once the mouse moves off.
void TLumettaPrivate::RefreshHoverRect()
{
    Q_Q(TLumetta);
    if (hoverParam_.empty())
        return;
    const TRect old = hoverRect_;
    const QPoint at = q->mapFromGlobal(QCursor::pos());
    std::string unused;
    q->ReportImageErrorsOf([&] { q->HitTestParam(at.x(), at.y(), hoverRect_, unused); });
    if (hover_) {
        q->InvalidateParamRect(old);
        q->InvalidateParamRect(hoverRect_);
    }
}

// The markup's margins inside the frame: once more the bevel width when any
// bevel is drawn, and the border width when the single border is.
TRect TLumettaPrivate::FrameMargins(TRect r) const
{
    if (bevelInner_ != bvNone || bevelOuter_ != bvNone)
        r = Shrunk(r, bevelWidth_);
    if (borderStyle_ == bsSingle)
        r = Shrunk(r, borderWidth_);
    return r;
}

// Draws the bevels and borders from the outside in; returns the rectangle
// the markup is laid out in.
TRect TLumettaPrivate::PaintFrame(Canvas& canvas) const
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
lumetta::Font TLumettaPrivate::CanvasFont() const
{
    Q_Q(const TLumetta);
    lumetta::Font font = font_;
    if (!q->isEnabled())
        font.Color = clBtnShadow;
    return font;
}

// Which sides automatic sizing may move, by alignment: a control docked to
// a side keeps the length of that side. In a layout it moves none: the
// layout sizes it by its size hints.
bool TLumettaPrivate::SizesWidth() const
{
    return !InLayout() && (align_ == alNone || align_ == alLeft || align_ == alRight);
}
bool TLumettaPrivate::SizesHeight() const
{
    return !InLayout() && (align_ == alNone || align_ == alTop || align_ == alBottom);
}

// The base label's part: the fill (unless transparent), a clear brush and
// the control's font.
void TLumettaPrivate::PaintBackground(Canvas& canvas) const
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

QSize TLumetta::Paint(Canvas& canvas)
{
    Q_D(TLumetta);
    return Paint(canvas, d->ClientRect());
}

QSize TLumetta::Paint(Canvas& canvas, const TRect& area)
{
    Q_D(TLumetta);
    const std::optional<TSize> drawn = d->document_.Draw(canvas, d->PrepareMarkupCanvas(canvas), area, d->Styling());
    if (!drawn)
        return size();
    const TSize measured = *drawn;
    QSize settled = size();
    if (d->autoSizing_ && d->SizesHeight())
        settled.setHeight(measured.cy + TLumettaPrivate::kAutoSizeMargin);
    if (d->autoSizing_ && d->SizesWidth())
        settled.setWidth(measured.cx + TLumettaPrivate::kAutoSizeMargin);
    return settled;
}

// A size change schedules the next paint, which measures again: the control
// settles when its size equals the measure plus the margin.
// A hover change repaints two anchors, often lines apart: each of a few
// rectangles is drawn on its own, clipped to it, rather than all the lines
// of their bounding rectangle. Every pixel is still drawn once.
void TLumetta::paintEvent(QPaintEvent* event)
{
    constexpr int kMaxRectsApart = 8;
    const QRegion& region = event->region();
    QSize settled;
    {
        QPainter painter(this);
        QtCanvas canvas(&painter, SystemColors(palette()));
        if (region.rectCount() < 2 || region.rectCount() > kMaxRectsApart) {
            settled = Paint(canvas, ToTRect(event->rect()));
        } else {
            for (const QRect& rect : region) {
                painter.save();
                painter.setClipRect(rect, Qt::IntersectClip);
                settled = Paint(canvas, ToTRect(rect));
                painter.restore();
            }
        }
    }
    if (settled != size())
        resize(settled);
}

// The hit as the map finds it: a name only on text, a rectangle only with
// an anchor's number, grown by a pixel over its text.
ParamHit TLumetta::ParamAt(int x, int y) const
{
    Q_D(const TLumetta);
    const AnchorHit found = d->HitLayout().At(x, y);
    ParamHit hit{found.Name, found.Index, TRect{}, found.OnText};
    if (found.Index != -1)
        hit.Rect = found.OnText ? Inflated(found.Rect, 1, 1) : found.Rect;
    return hit;
}

// An anchor that does not close inside the control has no rectangle to
// report: the caller's stays, grown all the same when the point is on it.
void TLumetta::HitTestParam(int x, int y, TRect& paramRect, std::string& paramName)
{
    Q_D(TLumetta);
    const ParamHit hit = ParamAt(x, y);
    d->hoverIndex_ = hit.Index;
    if (hit.Index != -1)
        paramRect = hit.Rect;
    else if (hit.OnText)
        paramRect = Inflated(paramRect, 1, 1);
    paramName = hit.Name;
}

// As the hit test reports it over the anchor's text, which grows it by a pixel.
std::optional<TRect> TLumetta::ParamRect(const std::string& name) const
{
    Q_D(const TLumetta);
    const std::optional<TRect> rect = d->HitLayout().FirstRectOf(name);
    if (!rect)
        return std::nullopt;
    return Inflated(*rect, 1, 1);
}

void TLumetta::InvalidateParamRect(const TRect& rect) { update(ToQRect(rect)); }

void TLumetta::ReportImageError(const ImageError& error)
{
    Q_D(TLumetta);
    if (d->reportedErrors_.insert(error.what()).second)
        qWarning("%s", error.what());
}

// A click is a left button released over the control it was pressed on.
void TLumetta::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const TLumettaPrivate::Survival alive(this);
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
    if (alive && OnClick && event->button() == Qt::LeftButton && rect().contains(at))
        OnClick(this);
}

// The second press of a double click is a press as well.
void TLumetta::mouseDoubleClickEvent(QMouseEvent* event)
{
    const TLumettaPrivate::Survival alive(this);
    if (OnDblClick && event->button() == Qt::LeftButton)
        OnDblClick(this);
    if (alive)
        mousePressEvent(event);
}

} // namespace lumetta

// Compiled here, where the private part is known: the markup and hint
// properties read and write it.
#include "lumetta/moc_Lumetta.cpp"
