// Parameter editing: a press on a parameter runs the click, menu and list
// stages in this order, each offered to the owner through its event.
#include "control/Lumetta_p.h"
#include "lumetta/Lumetta.h"
#include "markup/Params.h"

#include <QCursor>
#include <QMetaMethod>
#include <QMouseEvent>

#include <algorithm>

namespace lumetta {

// Any button, any shift state; the second press of a double click too.
void TLumetta::mousePressEvent(QMouseEvent* event)
{
    Q_D(TLumetta);
    const QPoint at = event->position().toPoint();
    const TLumettaPrivate::Survival alive(this);
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
    if (alive)
        (void)d->PressParam(at);
}

bool TLumettaPrivate::PressParam(const QPoint& at)
{
    Q_Q(TLumetta);
    TRect paramRect;
    std::string name;
    q->HitTestParam(at.x(), at.y(), paramRect, name);
    if (name.empty())
        return true;
    q->SetFocusedParam(hoverIndex_ - 1); // the hit test numbers anchors from 1
    if (q->focusPolicy() != Qt::NoFocus)
        q->setFocus(Qt::MouseFocusReason);
    return RunPressStages(name, paramRect);
}

// Each stage may find the control gone, or its markup rewritten, when the
// owner's handler returns: the next stage runs on the markup as it is then.
bool TLumettaPrivate::RunPressStages(const std::string& name, const TRect& paramRect)
{
    return ClickStage(name) && MenuStage(name, paramRect) && ListStage(name, paramRect);
}

// The owner may change the value on the spot, perhaps in a dialog that had
// the mouse meanwhile; a value it leaves as it was steps on when Toggle
// values are declared. Without a handler, a listener or such values nothing
// can happen, and the stage ends at once.
bool TLumettaPrivate::ClickStage(const std::string& name)
{
    Q_Q(TLumetta);
    const bool offered = q->OnParamClick || ChoicesOf(name, TLumetta::ChoiceStyle::Toggle) ||
                         q->isSignalConnected(QMetaMethod::fromSignal(&TLumetta::paramClicked));
    if (!offered)
        return true;
    const std::string oldValue = q->GetParamValue(name);
    std::string value = oldValue;
    const Survival alive(q);
    if (q->OnParamClick)
        q->OnParamClick(q, name, value);
    if (!alive)
        return false;
    if (value == oldValue)
        value = ToggledValue(name, oldValue);
    emit q->paramClicked(ToQString(name), ToQString(value));
    if (!alive || !TrackMouseAfterPopup())
        return false;
    TakeChosenValue(name, oldValue, value, ValueSource::Click);
    return !alive.isNull();
}

// Pop-ups open below the parameter at its start: its left edge, or its right
// edge in a right-to-left paragraph, where they read right to left too and
// stand to the left of that point.
TLumettaPrivate::PopupPlace TLumettaPrivate::PopupPlaceFor(const std::string& name, const TRect& paramRect) const
{
    Q_Q(const TLumetta);
    const std::vector<AnchorEntry> anchors = HitLayout().Anchors();
    const auto anchor =
        std::find_if(anchors.begin(), anchors.end(), [&](const AnchorEntry& a) { return a.Name == name; });
    if (anchor == anchors.end() || !anchor->RightToLeft)
        return {q->mapToGlobal(QPoint(paramRect.Left, paramRect.Bottom)), Qt::LeftToRight};
    return {q->mapToGlobal(QPoint(paramRect.Right, paramRect.Bottom)), Qt::RightToLeft};
}

bool TLumettaPrivate::MenuStage(const std::string& name, const TRect& paramRect)
{
    Q_Q(TLumetta);
    TStringList values;
    bool doPopup = false;
    const Survival alive(q);
    if (q->OnParamPopup)
        q->OnParamPopup(q, name, values, doPopup);
    if (!alive)
        return false;
    if (!doPopup && !DeclaredValues(name, TLumetta::ChoiceStyle::Menu, values))
        return true;
    const PopupPlace place = PopupPlaceFor(name, paramRect);
    valueMenu_->clear(); // the menu owns its items, so this frees them
    for (const std::string& value : values.Lines()) {
        QAction* item = valueMenu_->addAction(QString::fromStdString(value));
        QObject::connect(item, &QAction::triggered, q, [q, item] { q->PopupItemClick(item); });
    }
    popupParam_ = name;
    valueMenu_->setLayoutDirection(place.Direction);
    if (place.Direction == Qt::RightToLeft) // Qt's menu takes the point as its top-left corner all the same
        valueMenu_->popup(place.At - QPoint(valueMenu_->sizeHint().width(), 0));
    else
        valueMenu_->popup(place.At);
    return !alive.isNull();
}

// The name is copied: the owner's handlers may delete the control that holds it.
void TLumetta::PopupItemClick(QAction* Sender)
{
    Q_D(TLumetta);
    std::string value = Sender->text().toStdString();
    value.erase(std::remove(value.begin(), value.end(), '&'), value.end());
    const std::string name = d->popupParam_;
    const ReportingMenu::Report report(*d->valueMenu_);
    d->TakeChosenValue(name, GetParamValue(name), value, TLumettaPrivate::ValueSource::Menu);
}

void TLumettaPrivate::ListValueChosen(const std::string& name, const std::string& value)
{
    Q_Q(TLumetta);
    TakeChosenValue(name, q->GetParamValue(name), value, ValueSource::ListBox);
}

// Every way of choosing a value ends here; each raises its own events
// around the store, and none when nothing was stored:
//   source    select event      stored                           changed event
//   click     none              only when it changes the markup  when stored
//   menu      before the store  whenever the parameter exists    when stored and the value differs
//   list box  after the store   whenever the parameter exists    when stored and the value differs
// A select handler that reads the parameter so sees the old value after a
// menu choice and the new one after a list box choice.
void TLumettaPrivate::TakeChosenValue(const std::string& name, const std::string& oldValue, const std::string& value,
                                      ValueSource source)
{
    Q_Q(TLumetta);
    if (source == ValueSource::Click && value == oldValue)
        return;
    // A menu choice for a parameter that is gone could not be stored.
    if (source == ValueSource::Menu && !FindParamValue(htmlText_->Text(), name))
        return;
    if (source == ValueSource::Menu && !RaiseParamSelect(name, value))
        return;
    const StoreWhen when = source == ValueSource::Click ? StoreWhen::Changed : StoreWhen::Found;
    const Survival alive(q);
    const bool stored = StoreParamValue(name, value, when);
    if (!alive || !stored)
        return;
    if (source == ValueSource::ListBox && !RaiseParamSelect(name, value))
        return;
    if (value != oldValue)
        (void)RaiseParamChanged(name, oldValue, value);
}

bool TLumettaPrivate::ListStage(const std::string& name, const TRect& paramRect)
{
    Q_Q(TLumetta);
    const std::string current = q->GetParamValue(name);
    TStringList values;
    bool doPopup = false;
    const Survival alive(q);
    if (q->OnParamList)
        q->OnParamList(q, name, values, doPopup);
    if (!alive)
        return false;
    if (!doPopup && !DeclaredValues(name, TLumetta::ChoiceStyle::List, values))
        return true;
    const PopupPlace place = PopupPlaceFor(name, paramRect);
    q->ValueListBox()->setLayoutDirection(place.Direction);
    q->ValueListBox()->Open(*q, name, place.At, values, current);
    return !alive.isNull();
}

void TLumetta::setParamChoices(const QString& name, const QStringList& values, ChoiceStyle style)
{
    Q_D(TLumetta);
    if (values.isEmpty() && style == ChoiceStyle::None)
        d->choices_.erase(name.toStdString());
    else
        d->choices_[name.toStdString()] = {values, style};
}

QStringList TLumetta::paramChoices(const QString& name) const
{
    Q_D(const TLumetta);
    const auto found = d->choices_.find(name.toStdString());
    return found == d->choices_.end() ? QStringList() : found->second.Values;
}

TLumetta::ChoiceStyle TLumetta::paramChoiceStyle(const QString& name) const
{
    Q_D(const TLumetta);
    const auto found = d->choices_.find(name.toStdString());
    return found == d->choices_.end() ? ChoiceStyle::None : found->second.Style;
}

const QStringList* TLumettaPrivate::ChoicesOf(const std::string& name, TLumetta::ChoiceStyle style) const
{
    const auto found = choices_.find(name);
    if (found == choices_.end() || found->second.Style != style || found->second.Values.isEmpty())
        return nullptr;
    return &found->second.Values;
}

bool TLumettaPrivate::DeclaredValues(const std::string& name, TLumetta::ChoiceStyle style, TStringList& values) const
{
    const QStringList* choices = ChoicesOf(name, style);
    if (!choices)
        return false;
    values.Clear();
    for (const QString& value : *choices)
        values.Add(value.toStdString());
    return true;
}

// A value that is none of them (the markup's own, say) steps to the first.
std::string TLumettaPrivate::ToggledValue(const std::string& name, const std::string& current) const
{
    const QStringList* values = ChoicesOf(name, TLumetta::ChoiceStyle::Toggle);
    if (!values)
        return current;
    const qsizetype at = values->indexOf(ToQString(current));
    return (*values)[(at + 1) % values->size()].toStdString();
}

} // namespace lumetta
