// Parameter editing: a press on a parameter runs the click, menu and list
// stages in this order, each offered to the owner through its event.
#include "control/Lumetta.h"
#include "markup/Params.h"

#include <QCursor>
#include <QMetaMethod>
#include <QMouseEvent>

#include <algorithm>

namespace lumetta {

// Any button, any shift state; the second press of a double click too.
void TLumetta::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
    PressParam(at);
}

void TLumetta::PressParam(const QPoint& at)
{
    TRect paramRect;
    std::string name;
    HitTestParam(at.x(), at.y(), paramRect, name);
    if (name.empty())
        return;
    SetFocusedParam(hoverIndex_ - 1); // the hit test numbers anchors from 1
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    RunPressStages(name, paramRect);
}

void TLumetta::RunPressStages(const std::string& name, const TRect& paramRect)
{
    ClickStage(name);
    if (OnParamPopup)
        MenuStage(name, paramRect);
    if (OnParamList)
        ListStage(name, paramRect);
}

// The owner may change the value on the spot, perhaps in a dialog that had
// the mouse meanwhile. Without a handler of either kind nothing can have
// happened, and the stage ends at once.
void TLumetta::ClickStage(const std::string& name)
{
    const bool offered = OnParamClick || isSignalConnected(QMetaMethod::fromSignal(&TLumetta::paramClicked));
    if (!offered)
        return;
    const std::string oldValue = GetParamValue(name);
    std::string value = oldValue;
    if (OnParamClick)
        OnParamClick(this, name, value);
    emit paramClicked(ToQString(name), ToQString(value));
    TrackMouseAfterPopup();
    TakeChosenValue(name, oldValue, value, ValueSource::Click);
}

// Pop-ups open below the parameter at its start: its left edge, or its right
// edge in a right-to-left paragraph, where they read right to left too and
// stand to the left of that point.
TLumetta::PopupPlace TLumetta::PopupPlaceFor(const std::string& name, const TRect& paramRect) const
{
    const std::vector<AnchorEntry> anchors = HitLayout().Anchors();
    const auto anchor =
        std::find_if(anchors.begin(), anchors.end(), [&](const AnchorEntry& a) { return a.Name == name; });
    if (anchor == anchors.end() || !anchor->RightToLeft)
        return {mapToGlobal(QPoint(paramRect.Left, paramRect.Bottom)), Qt::LeftToRight};
    return {mapToGlobal(QPoint(paramRect.Right, paramRect.Bottom)), Qt::RightToLeft};
}

void TLumetta::MenuStage(const std::string& name, const TRect& paramRect)
{
    TStringList values;
    bool doPopup = false;
    OnParamPopup(this, name, values, doPopup);
    if (!doPopup)
        return;
    const PopupPlace place = PopupPlaceFor(name, paramRect);
    valueMenu_->clear(); // the menu owns its items, so this frees them
    for (const std::string& value : values.Lines()) {
        QAction* item = valueMenu_->addAction(QString::fromStdString(value));
        connect(item, &QAction::triggered, this, [this, item] { PopupItemClick(item); });
    }
    popupParam_ = name;
    valueMenu_->setLayoutDirection(place.Direction);
    if (place.Direction == Qt::RightToLeft) // Qt's menu takes the point as its top-left corner all the same
        valueMenu_->popup(place.At - QPoint(valueMenu_->sizeHint().width(), 0));
    else
        valueMenu_->popup(place.At);
}

void TLumetta::PopupItemClick(QAction* Sender)
{
    std::string value = Sender->text().toStdString();
    value.erase(std::remove(value.begin(), value.end(), '&'), value.end());
    TakeChosenValue(popupParam_, GetParamValue(popupParam_), value, ValueSource::Menu);
}

void TLumetta::ListValueChosen(const std::string& name, const std::string& value)
{
    TakeChosenValue(name, GetParamValue(name), value, ValueSource::ListBox);
}

// Every way of choosing a value ends here; each raises its own events
// around the store:
//   source    select event      stored                           changed event
//   click     none              only when it changes the markup  when stored
//   menu      before the store  whenever the parameter exists    when the value differs
//   list box  after the store   whenever the parameter exists    when the value differs
// A select handler that reads the parameter so sees the old value after a
// menu choice and the new one after a list box choice.
void TLumetta::TakeChosenValue(const std::string& name, const std::string& oldValue, const std::string& value,
                               ValueSource source)
{
    if (source == ValueSource::Click && value == oldValue)
        return;
    if (source == ValueSource::Menu)
        RaiseParamSelect(name, value);
    const StoreWhen when = source == ValueSource::Click ? StoreWhen::Changed : StoreWhen::Found;
    const bool stored = StoreParamValue(name, value, when);
    if (source == ValueSource::ListBox)
        RaiseParamSelect(name, value);
    if (source == ValueSource::Click && !stored)
        return;
    if (value != oldValue)
        RaiseParamChanged(name, oldValue, value);
}

void TLumetta::ListStage(const std::string& name, const TRect& paramRect)
{
    const std::string current = GetParamValue(name);
    TStringList values;
    bool doPopup = false;
    OnParamList(this, name, values, doPopup);
    if (!doPopup)
        return;
    const PopupPlace place = PopupPlaceFor(name, paramRect);
    ValueListBox()->setLayoutDirection(place.Direction);
    ValueListBox()->Open(*this, name, place.At, values, current);
}

} // namespace lumetta
