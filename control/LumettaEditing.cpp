// Parameter editing: a press on a parameter runs the click, menu and list
// stages in this order, each offered to the owner through its event.
#include "Lumetta.h"
#include "Params.h"

#include <QCursor>
#include <QMouseEvent>

#include <algorithm>

namespace lumetta {

// Any button, any shift state; the second press of a double click too.
void TLumetta::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
    try {
        PressParam(at);
    } catch (const ImageError& error) {
        ReportImageError(error);
    }
}

void TLumetta::PressParam(const QPoint& at)
{
    TRect paramRect;
    std::string name;
    HitTestParam(at.x(), at.y(), paramRect, name);
    if (name.empty())
        return;
    if (OnParamClick)
        ClickStage(name);
    if (OnParamPopup)
        MenuStage(name, paramRect);
    if (OnParamList)
        ListStage(name, paramRect);
}

// The owner may change the value on the spot, perhaps in a dialog that had
// the mouse meanwhile. The value is stored only when it really was
// rewritten in the markup.
void TLumetta::ClickStage(const std::string& name)
{
    const std::string oldValue = GetParamValue(name);
    std::string value = oldValue;
    OnParamClick(this, name, value);
    TrackMouseAfterPopup();
    if (value == oldValue || !StoreParamValue(name, value, StoreWhen::Changed))
        return;
    if (OnParamChanged)
        OnParamChanged(this, name, oldValue, value);
}

void TLumetta::MenuStage(const std::string& name, const TRect& paramRect)
{
    TStringList values;
    bool doPopup = false;
    OnParamPopup(this, name, values, doPopup);
    if (!doPopup)
        return;
    const QPoint anchor = mapToGlobal(QPoint(paramRect.Left, paramRect.Bottom));
    valueMenu_->clear(); // the menu owns its items, so this frees them
    for (const std::string& value : values.Lines()) {
        QAction* item = valueMenu_->addAction(QString::fromStdString(value));
        connect(item, &QAction::triggered, this, [this, item] { PopupItemClick(item); });
    }
    popupParam_ = name;
    valueMenu_->popup(anchor);
}

// The select event comes before the value is stored: a handler that reads
// the parameter still sees the old value.
void TLumetta::PopupItemClick(QAction* Sender)
{
    std::string value = Sender->text().toStdString();
    value.erase(std::remove(value.begin(), value.end(), '&'), value.end());
    const std::string oldValue = GetParamValue(popupParam_);
    if (OnParamSelect)
        OnParamSelect(this, popupParam_, value);
    SetParamValue(popupParam_, value);
    if (oldValue != value && OnParamChanged)
        OnParamChanged(this, popupParam_, oldValue, value);
}

void TLumetta::ListStage(const std::string& name, const TRect& paramRect)
{
    const std::string current = GetParamValue(name);
    TStringList values;
    bool doPopup = false;
    OnParamList(this, name, values, doPopup);
    if (!doPopup)
        return;
    const QPoint anchor = mapToGlobal(QPoint(paramRect.Left, paramRect.Bottom));
    ValueListBox()->Open(*this, name, anchor, values, current);
}

} // namespace lumetta
