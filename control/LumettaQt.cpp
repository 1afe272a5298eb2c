// The Qt face of TLumetta: signals beside the owner's events, Qt-typed
// accessors beside the byte strings and integer colours, and the Qt events
// that reach the control's own properties.
#include "control/Lumetta_p.h"
#include "lumetta/Lumetta.h"

#include "markup/TextCodec.h"
#include "markup/TextUtils.h"
#include "platform/QtCanvas.h"

#include <QMetaMethod>
#include <QScopedValueRollback>

#include <utility>

namespace lumetta {

// Names and values are drawn as the engine decodes their bytes, so a Qt
// receiver sees the text that is on the screen.
QString TLumettaPrivate::ToQString(const std::string& bytes)
{
    const std::u32string text = DecodeText(bytes);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// The signal is emitted only while the control that the event's handler
// was given still exists.
bool TLumettaPrivate::RaiseParamSelect(const std::string& name, const std::string& value)
{
    Q_Q(TLumetta);
    const Survival alive(q);
    if (q->OnParamSelect)
        q->OnParamSelect(q, name, value);
    if (!alive)
        return false;
    emit q->paramSelected(ToQString(name), ToQString(value));
    return !alive.isNull();
}

bool TLumettaPrivate::RaiseParamChanged(const std::string& name, const std::string& oldValue,
                                        const std::string& newValue)
{
    Q_Q(TLumetta);
    const Survival alive(q);
    if (q->OnParamChanged)
        q->OnParamChanged(q, name, oldValue, newValue);
    if (!alive)
        return false;
    emit q->paramChanged(ToQString(name), ToQString(oldValue), ToQString(newValue));
    return !alive.isNull();
}

bool TLumettaPrivate::RaiseParamEnter(const std::string& name)
{
    Q_Q(TLumetta);
    return RaiseHoverEvent(name, q->OnParamEnter, &TLumetta::paramEntered);
}

bool TLumettaPrivate::RaiseParamExit(const std::string& name)
{
    Q_Q(TLumetta);
    return RaiseHoverEvent(name, q->OnParamExit, &TLumetta::paramLeft);
}

// Every move onto or off a parameter raises one: the value is looked up and
// converted only for an owner who listens.
bool TLumettaPrivate::RaiseHoverEvent(const std::string& name, const TLumettaSelectEvent& event, HoverSignal signal)
{
    Q_Q(TLumetta);
    const bool heard = q->isSignalConnected(QMetaMethod::fromSignal(signal));
    if (!event && !heard)
        return true;
    const std::string value = q->GetParamValue(name);
    const Survival alive(q);
    if (event)
        event(q, name, value);
    if (heard && alive)
        emit(q->*signal)(ToQString(name), ToQString(value));
    return !alive.isNull();
}

QColor TLumettaPrivate::ToQColor(TColor colour) const
{
    Q_Q(const TLumetta);
    return colour == clNone ? QColor() : SystemColors(q->palette()).Resolve(colour);
}

QColor TLumetta::paramColor() const
{
    Q_D(const TLumetta);
    return d->ToQColor(d->paramColor_);
}

QColor TLumetta::hoverColor() const
{
    Q_D(const TLumetta);
    return d->ToQColor(d->hoverColor_);
}

QColor TLumetta::hoverFontColor() const
{
    Q_D(const TLumetta);
    return d->ToQColor(d->hoverFontColor_);
}

QColor TLumetta::shadowColor() const
{
    Q_D(const TLumetta);
    return d->ToQColor(d->shadowColor_);
}

QColor TLumetta::color() const
{
    Q_D(const TLumetta);
    return d->ToQColor(d->color_);
}

// Back to the default, which is drawn in a colour that reads on the palette.
void TLumetta::resetParamColor()
{
    Q_D(TLumetta);
    const bool changed = d->paramColor_ != TLumettaPrivate::kDefaultParamColor;
    d->paramColor_ = TLumettaPrivate::kDefaultParamColor;
    d->paramColorSet_ = false;
    d->Relayout();
    if (changed)
        emit paramColorChanged();
}

QFont TLumetta::qFont() const
{
    Q_D(const TLumetta);
    return QtCanvas::ToQFont(d->font_);
}

void TLumetta::setQFont(const QFont& value)
{
    Q_D(TLumetta);
    SetFont(QtCanvas::FromQFont(value, d->font_));
}

QString TLumetta::GetParamValue(const QString& name) const
{
    return TLumettaPrivate::ToQString(GetParamValue(name.toStdString()));
}

void TLumetta::SetParamValue(const QString& name, const QString& value)
{
    SetParamValue(name.toStdString(), value.toStdString());
}

Qt::LayoutDirection TLumetta::textDirection() const
{
    Q_D(const TLumetta);
    return d->textDirection_;
}

void TLumetta::setTextDirection(Qt::LayoutDirection direction)
{
    Q_D(TLumetta);
    if (direction == d->textDirection_)
        return;
    d->textDirection_ = direction;
    d->LayoutStale();
    update();
    emit textDirectionChanged();
}

QString TLumetta::text() const
{
    Q_D(const TLumetta);
    return d->HTMLTextLines().join(u'\n');
}

void TLumetta::setText(const QString& markup)
{
    TStringList lines;
    for (const std::string& line : SplitLines(markup.toStdString()))
        lines.Add(line);
    if (lines.Lines() != HTMLText().Lines())
        SetHTMLText(&lines);
}

LumettaParam TLumetta::paramAt(const QPoint& at) const
{
    const ParamHit hit = ParamAt(at);
    return {TLumettaPrivate::ToQString(hit.Name), hit.Index, hit.Index == -1 ? QRect() : ToQRect(hit.Rect), hit.OnText};
}

void TLumetta::setTextKeepingValues(const QString& markup)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const QString& name : ParamNames())
        values.emplace_back(name.toStdString(), GetParamValue(name.toStdString()));
    setText(markup);
    const QStringList names = ParamNames();
    for (const auto& [name, value] : values)
        if (names.contains(TLumettaPrivate::ToQString(name)))
            SetParamValue(name, value);
}

// The palette gives the system colours and the enabled state the text's; the
// layout direction the direction of paragraphs without a letter.
void TLumetta::changeEvent(QEvent* event)
{
    Q_D(TLumetta);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange ||
        event->type() == QEvent::LayoutDirectionChange)
        d->LayoutStale();
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        d->TakeWidgetFont();
}

// The widget's font changes when the owner sets one, or when the one it
// inherits (from its parent or the application) changes; Font then follows,
// keeping its own colour. Until then Font keeps its own default.
void TLumettaPrivate::TakeWidgetFont()
{
    Q_Q(TLumetta);
    if (settingWidgetFont_)
        return;
    const QScopedValueRollback<bool> taking(takingWidgetFont_, true);
    q->setQFont(q->font());
}

// Hint writes the tool tip itself: only a tool tip set from outside is taken,
// so a hint that is not UTF-8 keeps its bytes.
void TLumettaPrivate::TakeToolTip()
{
    Q_Q(TLumetta);
    if (q->toolTip() == HintText())
        return;
    hint_ = q->toolTip().toStdString();
    emit q->hintChanged();
}

// Both end in cursorChanged, which reaches the owner.
bool TLumettaPrivate::ShowHandCursor()
{
    Q_Q(TLumetta);
    if (q->testAttribute(Qt::WA_SetCursor))
        ownerCursor_ = q->cursor();
    const Survival alive(q);
    q->SetCursor(crHandPoint);
    return !alive.isNull();
}

bool TLumettaPrivate::RestoreOwnerCursor()
{
    Q_Q(TLumetta);
    const std::optional<QCursor> owners = std::exchange(ownerCursor_, std::nullopt);
    const Survival alive(q);
    q->SetCursor(crDefault);
    if (alive && owners)
        q->setCursor(*owners);
    return !alive.isNull();
}

} // namespace lumetta
