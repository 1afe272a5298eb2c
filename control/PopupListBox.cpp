#include "lumetta/PopupListBox.h"

#include "lumetta/Lumetta.h"
#include "lumetta/StringList.h"
#include "markup/TextUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace lumetta {

namespace {

constexpr int kItemTextMargin = 10;

// A press outside the list goes to whatever lies under it, as if the list
// had not been open.
void HandOn(const QMouseEvent& press)
{
    QWidget* target = QApplication::widgetAt(press.globalPosition().toPoint());
    if (!target || QApplication::activeModalWidget())
        return;
    QMouseEvent handedOn(press.type(), target->mapFromGlobal(press.globalPosition()), press.globalPosition(),
                         press.button(), press.buttons(), press.modifiers());
    QCoreApplication::sendEvent(target, &handedOn);
}

} // namespace

// The press that closes it is handed on here, not by Qt.
TPopupListBox::TPopupListBox(QWidget* parent) : QListWidget(parent)
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_NoMouseReplay);
}

void TPopupListBox::Open(TLumetta& owner, const std::string& name, const QPoint& anchor, const TStringList& values,
                         const std::string& current)
{
    // Owned by the window that holds the control, as a pop-up of its own;
    // placing it comes after, since a new parent moves it. The list itself,
    // not any frame a window system adds, goes to the anchor.
    setParent(owner.window(), Qt::Popup);
    setGeometry(QRect(anchor, size()));
    OwnerLabel = &owner;
    ListParam = name;
    setVisible(true);
    clear();
    for (const std::string& value : values.Lines())
        addItem(QString::fromStdString(value));
    setFrameStyle(QFrame::Box | QFrame::Plain); // a flat one-line border
    setLineWidth(1);
    SizeListToItems(*this);
    if (isRightToLeft()) // anchored at its top-right corner
        move(anchor.x() - width(), anchor.y());
    SelectValue(current);
    setFocus();
}

void TPopupListBox::SelectValue(const std::string& value)
{
    for (int row = 0; row < count(); ++row) {
        if (EqualNoCase(item(row)->text().toStdString(), value)) {
            setCurrentRow(row);
            return;
        }
    }
    setCurrentRow(-1);
    clearSelection();
}

// Both ways of choosing, Enter and a click, report the selected item. The
// values are copied: the owner's handlers may delete the list with its control.
void TPopupListBox::CommitSelection()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return;
    const std::string name = ListParam;
    const std::string value = selected.first()->text().toStdString();
    emit ValueChosen(name, value);
}

// Its window goes away until the next opening. The keyboard goes back to
// the control when it takes the keyboard, else to the window. False when
// the list was deleted meanwhile, by the owner's answer to the control's
// catching up with the mouse.
bool TPopupListBox::Close()
{
    const QPointer<TPopupListBox> alive(this);
    if (OwnerLabel && OwnerLabel->focusPolicy() != Qt::NoFocus)
        OwnerLabel->setFocus(Qt::PopupFocusReason);
    else if (QWidget* holder = parentWidget())
        holder->setFocus();
    if (!alive || !Hide())
        return false;
    setParent(nullptr, Qt::Popup);
    return true;
}

// The control learns where the mouse went while the list had it before the
// owner hears of a choice, so the owner's answer is not overwritten.
bool TPopupListBox::Hide()
{
    const QPointer<TPopupListBox> alive(this);
    hide();
    emit Hidden();
    return !alive.isNull();
}

void TPopupListBox::keyPressEvent(QKeyEvent* event)
{
    QListWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Close())
            CommitSelection();
        break;
    case Qt::Key_Escape: (void)Close(); break;
    default: break;
    }
}

// A release on the items commits whatever is selected; a scroll bar keeps
// its own releases.
void TPopupListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (Close())
        CommitSelection();
}

// A press outside the pop-up takes the activation elsewhere, and is then
// handled where it happened.
bool TPopupListBox::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        !rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        (void)Hide();
        HandOn(*static_cast<QMouseEvent*>(event));
        return true;
    }
    return QListWidget::event(event);
}

// Losing the activation only hides the list: nothing is stored, and it stays
// with its parent.
void TPopupListBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isVisible() && !isActiveWindow())
            (void)Hide();
        return;
    }
    QListWidget::changeEvent(event);
}

void SizeListToItems(TPopupListBox& listBox)
{
    listBox.doItemsLayout(); // brings the scroll bar's range up to date
    const QScrollBar* bar = listBox.verticalScrollBar();
    const int barWidth =
        (bar->minimum() != 0 || bar->maximum() != 0) ? listBox.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    int textWidth = 0;
    const QFontMetrics metrics = listBox.fontMetrics();
    for (int row = 0; row < listBox.count(); ++row)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(listBox.item(row)->text()) + kItemTextMargin);
    listBox.resize(textWidth + barWidth, listBox.height());
}

} // namespace lumetta
