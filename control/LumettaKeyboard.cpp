// Keyboard access: the control takes the keyboard while it has parameters,
// one of them at a time, framed by the engine's focus rectangle; keys move
// between them, edit one as a press of the mouse does, and show its hint.
#include "control/LumettaAccessible.h"
#include "control/Lumetta_p.h"
#include "lumetta/Lumetta.h"
#include "markup/Params.h"
#include "platform/QtCanvas.h"

#include <QAccessible>
#include <QKeyEvent>

#include <algorithm>

namespace lumetta {

namespace {

// A key that types a character, as opposed to a command.
bool TypesCharacter(const QKeyEvent& key)
{
    return key.text().size() == 1 && key.text().at(0).isPrint() && !key.text().at(0).isSpace() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool StartsWith(const QString& text, const QString& letter) { return text.startsWith(letter, Qt::CaseInsensitive); }

} // namespace

void TLumettaPrivate::SetUpKeyboardAccess()
{
    Q_Q(TLumetta);
    InstallLumettaAccessible();
    valueMenu_->installEventFilter(q); // typing a letter picks an item
}

QStringList TLumetta::ParamNames() const
{
    Q_D(const TLumetta);
    const MarkupResult& layout = d->MeasuredLayout();
    // Kept while the names stay, which most changes of a value leave them.
    if (!d->paramNames_ || d->paramNamesGeneration_ != d->document_.NamesGeneration()) {
        d->paramNames_.emplace();
        for (const std::string& name : layout.AnchorNames)
            *d->paramNames_ << QString::fromStdString(name);
        d->paramNamesGeneration_ = d->document_.NamesGeneration();
    }
    return *d->paramNames_;
}

QRect TLumetta::ParamRect(const QString& name) const
{
    const std::optional<TRect> rect = ParamRect(name.toStdString());
    return rect ? ToQRect(*rect) : QRect();
}

ParamHit TLumetta::ParamAt(const QPoint& at) const { return ParamAt(at.x(), at.y()); }

QString TLumetta::PlainText() const
{
    Q_D(const TLumetta);
    return TLumettaPrivate::ToQString(d->MeasuredLayout().PlainText).replace('\r', '\n');
}

int TLumetta::FocusedParam() const
{
    Q_D(const TLumetta);
    return focusPolicy() == Qt::NoFocus ? -1 : d->focusParam_;
}

void TLumetta::SetFocusedParam(int index)
{
    Q_D(TLumetta);
    if (index < 0 || index >= ParamNames().size() || index == d->focusParam_)
        return;
    d->focusParam_ = index;
    update();
    d->AnnounceFocus();
}

QString TLumetta::ParamHintText(const QString& name)
{
    if (!OnParamHint)
        return {};
    std::string text;
    return ParamHintOf(name.toStdString(), text) ? QString::fromStdString(text) : QString();
}

// Parameters are found by name, so one named twice is placed at its first.
std::optional<TRect> TLumettaPrivate::ParamRectAt(int index) const
{
    Q_Q(const TLumetta);
    const QStringList names = q->ParamNames();
    if (index < 0 || index >= names.size())
        return std::nullopt;
    return q->ParamRect(names[index].toStdString());
}

// A screen reader's press arrives outside the control's events, so image
// errors are caught here too.
void TLumetta::EditParam(int index)
{
    Q_D(TLumetta);
    const QStringList names = ParamNames();
    if (index < 0 || index >= names.size() || names[index].isEmpty())
        return;
    SetFocusedParam(index);
    const std::string name = names[index].toStdString();
    ReportImageErrorsOf([&] { (void)d->RunPressStages(name, ParamRect(name).value_or(TRect{0, 0, 0, height()})); });
}

// The parameter count, and so whether the control takes the keyboard at
// all, changes with the markup only.
void TLumettaPrivate::MarkupTextChanged()
{
    Q_Q(TLumetta);
    const QStringList names = q->ParamNames();
    const int count = static_cast<int>(names.size());
    q->setFocusPolicy(count > 0 ? Qt::TabFocus : Qt::NoFocus);
    focusParam_ = std::clamp(focusParam_, 0, std::max(0, count - 1));
    AnnounceChangedValues(names);
}

int TLumettaPrivate::PaintedFocusIndex() const
{
    Q_Q(const TLumetta);
    return q->hasFocus() && focusCue_ && q->focusPolicy() != Qt::NoFocus ? focusParam_ : -1;
}

// Tab enters at the first parameter, Shift+Tab at the last; any other way
// in keeps the one that had the keyboard last.
void TLumetta::focusInEvent(QFocusEvent* event)
{
    Q_D(TLumetta);
    switch (event->reason()) {
    case Qt::TabFocusReason: d->focusParam_ = 0; break;
    case Qt::BacktabFocusReason: d->focusParam_ = std::max(0, static_cast<int>(ParamNames().size()) - 1); break;
    default: break;
    }
    if (event->reason() == Qt::MouseFocusReason)
        d->focusCue_ = false;
    else if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        d->focusCue_ = true;
    QWidget::focusInEvent(event);
    d->AnnounceFocus();
}

// Tab and Shift+Tab walk the parameters, and leave the control past either end.
bool TLumetta::focusNextPrevChild(bool next)
{
    Q_D(TLumetta);
    if (hasFocus() && d->MoveFocusBy(next ? 1 : -1))
        return true;
    return QWidget::focusNextPrevChild(next);
}

bool TLumettaPrivate::MoveFocusBy(int step)
{
    Q_Q(TLumetta);
    const int to = focusParam_ + step;
    if (to < 0 || to >= q->ParamNames().size())
        return false;
    MoveFocusTo(to);
    return true;
}

// Left and Right go to the parameter beside the focused one on screen: in
// the order of the lines, and on a line from left to right, which a
// right-to-left paragraph reverses against the markup's order. Parameters
// that are not laid out keep the markup's order after the others.
void TLumettaPrivate::MoveFocusAcross(int step)
{
    Q_Q(TLumetta);
    const int count = static_cast<int>(q->ParamNames().size());
    std::vector<std::pair<std::optional<TRect>, int>> places;
    for (int i = 0; i < count; ++i)
        places.emplace_back(ParamRectAt(i), i);
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return std::make_pair(a.first->Top, a.first->Left) < std::make_pair(b.first->Top, b.first->Left);
    });
    const auto focused =
        std::find_if(places.begin(), places.end(), [this](const auto& place) { return place.second == focusParam_; });
    if (focused == places.end())
        return;
    const auto to = (focused - places.begin()) + step;
    if (to >= 0 && to < count)
        MoveFocusTo(places[static_cast<std::size_t>(to)].second);
}

void TLumettaPrivate::MoveFocusTo(int index)
{
    Q_Q(TLumetta);
    focusCue_ = true;
    q->SetFocusedParam(index);
    q->update();
}

// Enter, Space and Alt+Down run the press stages, whose handlers may
// delete the control.
void TLumetta::keyPressEvent(QKeyEvent* event)
{
    Q_D(TLumetta);
    if (focusPolicy() == Qt::NoFocus) {
        QWidget::keyPressEvent(event);
        return;
    }
    const TLumettaPrivate::Survival alive(this);
    const bool handled = d->HandleKey(*event);
    if (!alive)
        return;
    if (!handled) {
        QWidget::keyPressEvent(event);
        return;
    }
    d->focusCue_ = true;
    update();
}

bool TLumettaPrivate::HandleKey(const QKeyEvent& key)
{
    Q_Q(TLumetta);
    const bool alt = key.modifiers() & Qt::AltModifier;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: q->EditParam(focusParam_); return true;
    case Qt::Key_Down:
        if (alt)
            q->EditParam(focusParam_);
        else
            MoveFocusBy(1);
        return true;
    case Qt::Key_Right: MoveFocusAcross(1); return true;
    case Qt::Key_Left: MoveFocusAcross(-1); return true;
    case Qt::Key_Up: MoveFocusBy(-1); return true;
    case Qt::Key_Home: MoveFocusTo(0); return true;
    case Qt::Key_End: MoveFocusTo(static_cast<int>(q->ParamNames().size()) - 1); return true;
    default: break;
    }
    if (key.matches(QKeySequence::WhatsThis) || (key.key() == Qt::Key_F1 && key.modifiers() == Qt::ShiftModifier)) {
        ShowFocusedParamHint();
        return true;
    }
    if (TypesCharacter(key)) {
        JumpToValueStartingWith(key.text());
        return true;
    }
    return false;
}

// The search goes on from the focused parameter and comes round to it last.
void TLumettaPrivate::JumpToValueStartingWith(const QString& letter)
{
    Q_Q(TLumetta);
    const QStringList names = q->ParamNames();
    for (int step = 1; step <= names.size(); ++step) {
        const int index = (focusParam_ + step) % static_cast<int>(names.size());
        if (StartsWith(ToQString(q->GetParamValue(names[index].toStdString())), letter)) {
            MoveFocusTo(index);
            return;
        }
    }
}

// The hint request of a mouse resting on the middle of the parameter, shown
// below it; the hover styling stays with the mouse.
void TLumettaPrivate::ShowFocusedParamHint()
{
    Q_Q(TLumetta);
    const std::optional<TRect> rect = ParamRectAt(focusParam_);
    if (!rect)
        return;
    const int hoverBefore = hoverIndex_;
    TLumetta::THintInfo info{QPoint((rect->Left + rect->Right) / 2, (rect->Top + rect->Bottom) / 2), {}, hint_};
    const Survival alive(q);
    const bool show = showHint_ && q->HintShow(info);
    if (!alive)
        return;
    hoverIndex_ = hoverBefore;
    info.HintPos = q->mapToGlobal(QPoint(rect->Left, rect->Bottom));
    ShowPreparedHint(info, show);
}

// QMenu finds items by their shortcut letters only; the values have none.
bool TLumetta::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(TLumetta);
    if (watched == d->valueMenu_.get() && event->type() == QEvent::KeyPress)
        return d->TypesIntoMenu(*static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// Picks the next item after the active one whose text starts with the
// typed letter, coming round to the first.
bool TLumettaPrivate::TypesIntoMenu(const QKeyEvent& key)
{
    if (!TypesCharacter(key))
        return false;
    const QList<QAction*> items = valueMenu_->actions();
    const int from = static_cast<int>(items.indexOf(valueMenu_->activeAction()));
    for (int step = 1; step <= items.size(); ++step) {
        QAction* item = items[(from + step) % items.size()];
        if (StartsWith(QString(item->text()).remove('&'), key.text())) {
            valueMenu_->setActiveAction(item);
            return true;
        }
    }
    return false;
}

void TLumettaPrivate::AnnounceFocus()
{
    Q_Q(TLumetta);
    if (!q->hasFocus() || q->focusPolicy() == Qt::NoFocus)
        return;
    QAccessibleEvent focus(q, QAccessible::Focus);
    focus.setChild(focusParam_);
    QAccessible::updateAccessibility(&focus);
}

// A parameter's value is its accessible name. Values are read only while
// an assistive technology listens; until then the markup they stood in is
// kept, to compare with.
void TLumettaPrivate::AnnounceChangedValues(const QStringList& names)
{
    Q_Q(TLumetta);
    // Values are compared for a screen reader only: without one, nothing is kept.
    if (!QAccessible::isActive()) {
        announcedNames_.clear();
        announcedText_.clear();
        return;
    }
    const std::string text = htmlText_->Text();
    {
        if (names.size() != announcedNames_.size()) {
            QAccessibleEvent reorder(q, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
        }
        const ParamValues now(text);
        const ParamValues before(announcedText_);
        for (qsizetype i = 0; i < names.size() && i < announcedNames_.size(); ++i) {
            if (now.Find(names[i].toStdString()) == before.Find(announcedNames_[i].toStdString()))
                continue;
            QAccessibleEvent nameChanged(q, QAccessible::NameChanged);
            nameChanged.setChild(static_cast<int>(i));
            QAccessible::updateAccessibility(&nameChanged);
        }
    }
    announcedNames_ = names;
    announcedText_ = text;
}

} // namespace lumetta
