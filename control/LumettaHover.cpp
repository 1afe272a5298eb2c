// Hover tracking, enter and exit events, and parameter hints.
#include "control/Lumetta_p.h"
#include "lumetta/Lumetta.h"
#include "markup/TextUtils.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <utility>

namespace lumetta {

namespace {

// Qt places a tool tip a little below and right of the point it is given;
// taking that back puts the hint's corner where the control asks.
const QPoint kToolTipPlacement(2, 16);
const QPoint kHintOffset(10, -10);

// A tool tip takes a text that looks like rich text as rich text; a hint
// always shows its text as written.
QString AsPlainHint(const std::string& hint)
{
    const QString text = QString::fromStdString(hint);
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

// The hint stands beside the mouse, where the next move goes: the window
// system passes the mouse through it to the control below.
void LetMousePassThroughHint()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->windowHandle())
            widget->windowHandle()->setFlag(Qt::WindowTransparentForInput);
    }
}

} // namespace

int TLumetta::HoverIndex() const
{
    Q_D(const TLumetta);
    return d->hoverIndex_;
}

// The hover state is the pair (hovered parameter, cursor):
//   no parameter, default cursor  --move onto P-->  over P, hand  (enter P)
//   over P                        --move onto Q-->  over Q        (enter Q only)
//   over P                        --move off----->  no parameter  (exit P)
//   over P                        --leave control-> none, hand    (exit P)
//   none, hand                    --move off----->  no parameter  (exit with "")
// A cursor that is neither default nor hand is the owner's and is kept.
bool TLumettaPrivate::TrackHover(int x, int y)
{
    Q_Q(TLumetta);
    TRect rect;
    std::string name;
    q->HitTestParam(x, y, rect, name);
    if (!name.empty())
        return EnterParam(name, rect);
    if (cursor_ == crHandPoint)
        return LeaveParam();
    return true;
}

// The parameter is taken as entered before the owner hears of it, so that
// whatever the handler sets off finds the state it describes.
bool TLumettaPrivate::EnterParam(const std::string& name, const TRect& rect)
{
    Q_Q(TLumetta);
    if (hover_ && (name != hoverParam_ || rect != hoverRect_ || hoverIndex_ == -1))
        q->InvalidateParamRect(rect);
    const bool entered = name != hoverParam_;
    const TRect left = hoverRect_;
    hoverParam_ = name;
    hoverRect_ = rect;
    if (!entered)
        return true;
    if (!RaiseParamEnter(name))
        return false;
    if (paramHint_)
        QToolTip::hideText(); // the hint machinery starts over for the new parameter
    if (cursor_ == crDefault && !ShowHandCursor())
        return false;
    if (hover_)
        q->InvalidateParamRect(left);
    return true;
}

// The rectangle stays, so that the next parameter entered repaints it.
bool TLumettaPrivate::LeaveParam()
{
    Q_Q(TLumetta);
    const std::string left = std::exchange(hoverParam_, {});
    if (!RaiseParamExit(left) || !RestoreOwnerCursor())
        return false;
    if (hover_)
        q->InvalidateParamRect(hoverRect_);
    return true;
}

void TLumetta::leaveEvent(QEvent* event)
{
    Q_D(TLumetta);
    QWidget::leaveEvent(event);
    d->CatchUpWithTheMouseLater();
}

// The mouse may come to rest on the control without moving (the control
// appears under it, or what covered it goes away): it is hovered without
// waiting for a move.
void TLumetta::enterEvent(QEnterEvent* event)
{
    Q_D(TLumetta);
    QWidget::enterEvent(event);
    d->CatchUpWithTheMouseLater();
}

// Qt sends an enter or leave in the middle of delivering a mouse move, or
// of showing or hiding the control, and goes on with the control afterwards:
// it reads the control's attributes, and hands an entered control the move.
// The owner hears of it from the event loop instead, where a handler may
// delete the control; by then the mouse may have moved on, so the control
// catches up with where it is.
void TLumettaPrivate::CatchUpWithTheMouseLater()
{
    Q_Q(TLumetta);
    QTimer::singleShot(0, q, [this] { (void)TrackMouseAfterPopup(); });
}

// The cursor is left as it is: leaving from a parameter keeps the hand.
bool TLumettaPrivate::LeaveControl()
{
    Q_Q(TLumetta);
    if (hover_ && hoverIndex_ != -1)
        q->InvalidateParamRect(hoverRect_);
    hoverIndex_ = -1;
    const std::string left = std::exchange(hoverParam_, {});
    return left.empty() || RaiseParamExit(left);
}

bool TLumettaPrivate::TrackMouseAfterPopup()
{
    Q_Q(TLumetta);
    const QPoint at = q->mapFromGlobal(QCursor::pos());
    const Survival alive(q);
    q->ReportImageErrorsOf([&] {
        if (q->isVisible() && q->rect().contains(at))
            (void)TrackHover(at.x(), at.y());
        else
            (void)LeaveControl();
    });
    return !alive.isNull();
}

// Over a parameter the hint is its name, unless the owner changes it, and
// stands 10 pixels right of and above the mouse. Elsewhere the request is
// left as prepared: the control's own hint at the usual place.
bool TLumetta::HintShow(THintInfo& info)
{
    Q_D(TLumetta);
    bool show = true;
    if (!d->paramHint_)
        return show;
    TRect rect;
    std::string name;
    HitTestParam(info.CursorPos.x(), info.CursorPos.y(), rect, name);
    if (name.empty())
        return show;
    info.HintPos = mapToGlobal(info.CursorPos) + kHintOffset;
    return ParamHintOf(name, info.HintStr);
}

// A parameter's hint is its name, unless the owner changes or suppresses it.
bool TLumetta::ParamHintOf(const std::string& name, std::string& text)
{
    bool show = true;
    text = DecodeEntities(name);
    const TLumettaPrivate::Survival alive(this);
    if (OnParamHint)
        OnParamHint(this, name, text, show);
    return show && alive;
}

void TLumettaPrivate::AnswerHintRequest(const QHelpEvent& request)
{
    Q_Q(TLumetta);
    // As prepared: the control's own hint where a tool tip usually goes.
    TLumetta::THintInfo info{request.pos(), request.globalPos() + kToolTipPlacement, hint_};
    const Survival alive(q);
    const bool show = showHint_ && q->HintShow(info);
    if (alive)
        ShowPreparedHint(info, show);
}

void TLumettaPrivate::ShowPreparedHint(const TLumetta::THintInfo& info, bool show)
{
    Q_Q(TLumetta);
    if (show && !info.HintStr.empty()) {
        QToolTip::showText(info.HintPos - kToolTipPlacement, AsPlainHint(info.HintStr), q);
        LetMousePassThroughHint();
    } else {
        QToolTip::hideText();
    }
}

// Everything the control's own events do runs here, so an image error
// ends the handling of an event at once and never reaches the event loop.
bool TLumetta::event(QEvent* event)
{
    Q_D(TLumetta);
    bool handled = true; // also when an image error ended it
    switch (event->type()) {
    // Another screen may measure fonts otherwise; in another parent
    // automatic sizing may give the markup other room.
    case QEvent::ScreenChangeInternal:
    case QEvent::ParentChange: d->Relayout(); break;
    default: break;
    }
    ReportImageErrorsOf([&] {
        if (event->type() == QEvent::ToolTip)
            d->AnswerHintRequest(*static_cast<QHelpEvent*>(event));
        else
            handled = QWidget::event(event);
        if (event->type() == QEvent::ToolTipChange)
            d->TakeToolTip(); // QWidget hands it to no handler of its own
    });
    return handled;
}

// The one place image errors are caught, but for painting's. Besides the
// control's events, the hover catch-ups run through it: they also come from
// the pop-ups' signals and from an owner's writes, outside those events, and
// a click stage whose catch-up fails still stores its value.
void TLumetta::ReportImageErrorsOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const ImageError& error) {
        ReportImageError(error);
    }
}

void TLumetta::mouseMoveEvent(QMouseEvent* event)
{
    Q_D(TLumetta);
    const QPoint at = event->position().toPoint();
    const TLumettaPrivate::Survival alive(this);
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), at.x(), at.y());
    if (alive)
        (void)d->TrackHover(at.x(), at.y());
}

} // namespace lumetta
