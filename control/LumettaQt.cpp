// The Qt face of TLumetta: signals beside the owner's events, Qt-typed
// accessors beside the byte strings and integer colours, and the Qt events
// that reach the control's own properties.
#include "control/Lumetta.h"

#include "markup/TextCodec.h"
#include "markup/TextUtils.h"
#include "platform/QtCanvas.h"

#include <QMetaMethod>
#include <QScopedValueRollback>

#include <utility>

namespace lumetta {

// Names and values are drawn as the engine decodes their bytes, so a Qt
// receiver sees the text that is on the screen.
QString TLumetta::ToQString(const std::string& bytes)
{
    const std::u32string text = DecodeText(bytes);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// The signal is emitted only while the control that the event's handler
// was given still exists.
bool TLumetta::RaiseParamSelect(const std::string& name, const std::string& value)
{
    const Survival alive(this);
    if (OnParamSelect)
        OnParamSelect(this, name, value);
    if (!alive)
        return false;
    emit paramSelected(ToQString(name), ToQString(value));
    return !alive.isNull();
}

bool TLumetta::RaiseParamChanged(const std::string& name, const std::string& oldValue, const std::string& newValue)
{
    const Survival alive(this);
    if (OnParamChanged)
        OnParamChanged(this, name, oldValue, newValue);
    if (!alive)
        return false;
    emit paramChanged(ToQString(name), ToQString(oldValue), ToQString(newValue));
    return !alive.isNull();
}

bool TLumetta::RaiseParamEnter(const std::string& name)
{
    return RaiseHoverEvent(name, OnParamEnter, &TLumetta::paramEntered);
}

bool TLumetta::RaiseParamExit(const std::string& name)
{
    return RaiseHoverEvent(name, OnParamExit, &TLumetta::paramLeft);
}

// Every move onto or off a parameter raises one: the value is looked up and
// converted only for an owner who listens.
bool TLumetta::RaiseHoverEvent(const std::string& name, const TLumettaSelectEvent& event, HoverSignal signal)
{
    const bool heard = isSignalConnected(QMetaMethod::fromSignal(signal));
    if (!event && !heard)
        return true;
    const std::string value = GetParamValue(name);
    const Survival alive(this);
    if (event)
        event(this, name, value);
    if (heard && alive)
        emit(this->*signal)(ToQString(name), ToQString(value));
    return !alive.isNull();
}

QColor TLumetta::ToQColor(TColor colour) const
{
    return colour == clNone ? QColor() : SystemColors(palette()).Resolve(colour);
}

QFont TLumetta::qFont() const { return QtCanvas::ToQFont(font_); }

void TLumetta::setQFont(const QFont& value) { SetFont(QtCanvas::FromQFont(value, font_)); }

QString TLumetta::GetParamValue(const QString& name) const { return ToQString(GetParamValue(name.toStdString())); }

void TLumetta::SetParamValue(const QString& name, const QString& value)
{
    SetParamValue(name.toStdString(), value.toStdString());
}

void TLumetta::setTextDirection(Qt::LayoutDirection direction)
{
    if (direction == textDirection_)
        return;
    textDirection_ = direction;
    LayoutStale();
    update();
    emit textDirectionChanged();
}

void TLumetta::setTextKeepingValues(const QString& markup)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const QString& name : ParamNames())
        values.emplace_back(name.toStdString(), GetParamValue(name.toStdString()));
    TStringList lines;
    for (const std::string& line : SplitLines(markup.toStdString()))
        lines.Add(line);
    SetHTMLText(&lines);
    const QStringList names = ParamNames();
    for (const auto& [name, value] : values)
        if (names.contains(ToQString(name)))
            SetParamValue(name, value);
}

// The palette gives the system colours and the enabled state the text's; the
// layout direction the direction of paragraphs without a letter.
void TLumetta::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange ||
        event->type() == QEvent::LayoutDirectionChange)
        LayoutStale();
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        TakeWidgetFont();
}

// The widget's font changes when the owner sets one, or when the one it
// inherits (from its parent or the application) changes; Font then follows,
// keeping its own colour. Until then Font keeps its own default.
void TLumetta::TakeWidgetFont()
{
    if (settingWidgetFont_)
        return;
    const QScopedValueRollback<bool> taking(takingWidgetFont_, true);
    setQFont(font());
}

// Hint writes the tool tip itself: only a tool tip set from outside is taken,
// so a hint that is not UTF-8 keeps its bytes.
void TLumetta::TakeToolTip()
{
    if (toolTip() == HintText())
        return;
    hint_ = toolTip().toStdString();
    emit hintChanged();
}

// Both end in cursorChanged, which reaches the owner.
bool TLumetta::ShowHandCursor()
{
    if (testAttribute(Qt::WA_SetCursor))
        ownerCursor_ = cursor();
    const Survival alive(this);
    SetCursor(crHandPoint);
    return !alive.isNull();
}

bool TLumetta::RestoreOwnerCursor()
{
    const std::optional<QCursor> owners = std::exchange(ownerCursor_, std::nullopt);
    const Survival alive(this);
    SetCursor(crDefault);
    if (alive && owners)
        setCursor(*owners);
    return !alive.isNull();
}

} // namespace lumetta
