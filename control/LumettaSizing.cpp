// Size hints for layouts, and automatic sizing outside them: both read the
// markup's measure through MeasuredSize.
#include "control/Lumetta_p.h"
#include "lumetta/Lumetta.h"

#include "platform/QtCanvas.h"

#include <QLayout>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace lumetta {

// A picture that cannot be read leaves no measure; painting reports it.
QSize TLumettaPrivate::MeasuredSize(int width) const
{
    return document_.MeasuredAt(width < 0 ? kAutoSizeWidthRoom : width);
}

// How far the markup stands inside each side, as painting places it: the
// frame painted on a canvas without a painter draws nothing.
int TLumettaPrivate::FrameInset() const
{
    Q_Q(const TLumetta);
    QtCanvas canvas(nullptr, SystemColors(q->palette()));
    return PaintFrame(canvas).Left;
}

QSize TLumettaPrivate::FrameAndMargin() const
{
    const int side = 2 * FrameInset() + kAutoSizeMargin;
    return {side, side};
}

bool TLumettaPrivate::InLayout() const
{
    Q_Q(const TLumetta);
    return q->parentWidget() && q->parentWidget()->layout();
}

QSize TLumetta::sizeHint() const
{
    Q_D(const TLumetta);
    const QSize measured = d->MeasuredSize(-1);
    return measured.isValid() ? measured + d->FrameAndMargin() : QWidget::sizeHint();
}

// The markup wraps, or is clipped, at any width: only the frame and the
// margin are the least width; the least height is that of the unwrapped lines.
QSize TLumetta::minimumSizeHint() const
{
    Q_D(const TLumetta);
    return {d->FrameAndMargin().width(), sizeHint().height()};
}

bool TLumetta::hasHeightForWidth() const { return true; }

// The markup is laid out as wide as painting lays it out: inside the frame,
// the margin added to the height only.
int TLumetta::heightForWidth(int w) const
{
    Q_D(const TLumetta);
    const QSize measured = d->MeasuredSize(std::max(0, w - 2 * d->FrameInset()));
    return measured.isValid() ? measured.height() + d->FrameAndMargin().height() : -1;
}

void TLumettaPrivate::ContentSizeChanged()
{
    Q_Q(TLumetta);
    q->updateGeometry();
    if (!autoSizing_ || settlePending_)
        return;
    settlePending_ = true;
    QTimer::singleShot(0, q, [this] {
        settlePending_ = false;
        SettleAutoSize();
    });
}

// The size painting settles on too: the measure plus the margin on each side
// that alignment lets it move, lines wrapped only when the width stays.
void TLumettaPrivate::SettleAutoSize()
{
    Q_Q(TLumetta);
    if (!autoSizing_ || (!SizesWidth() && !SizesHeight()))
        return;
    const QSize measured = MeasuredSize(SizesWidth() ? -1 : q->width() - 2 * FrameInset());
    if (!measured.isValid())
        return;
    QSize settled = q->size();
    if (SizesWidth())
        settled.setWidth(measured.width() + kAutoSizeMargin);
    if (SizesHeight())
        settled.setHeight(measured.height() + kAutoSizeMargin);
    q->resize(settled);
}

// The document sees a new size itself (a hidden control hears of one only
// when shown); a new width wraps the lines anew, which a height that
// follows them must see.
void TLumetta::resizeEvent(QResizeEvent* event)
{
    Q_D(TLumetta);
    QWidget::resizeEvent(event);
    if (d->autoSizing_ && !d->InLayout() && event->size().width() != event->oldSize().width())
        d->ContentSizeChanged();
}

} // namespace lumetta
