#include "control/LumettaAccessible.h"

#include "control/Lumetta.h"

#include <QWidget>

namespace lumetta {

namespace {

QAccessibleInterface* LumettaAccessibleFactory(const QString&, QObject* object)
{
    if (auto* control = qobject_cast<TLumetta*>(object))
        return new TLumettaAccessible(control);
    return nullptr;
}

// Whether the owner pops a menu or a list box up for the parameter. Asked
// as a press would ask, without showing anything.
bool Offers(const TLumettaPopupEvent& event, TLumetta& control, const std::string& name)
{
    if (!event)
        return false;
    TStringList values;
    bool doPopup = false;
    event(&control, name, values, doPopup);
    return doPopup;
}

// A picture that cannot be read leaves the parameter without a place; the
// control reports the error when it paints.
template <typename T, typename Query> T OrNone(Query query)
{
    try {
        return query();
    } catch (const ImageError&) {
        return T{};
    }
}

} // namespace

void InstallLumettaAccessible()
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(LumettaAccessibleFactory);
        return true;
    }();
}

TLumettaAccessible::TLumettaAccessible(TLumetta* control) : QAccessibleWidget(control, QAccessible::StaticText) {}

TLumettaAccessible::~TLumettaAccessible()
{
    for (QAccessible::Id id : children_) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

TLumetta* TLumettaAccessible::Control() const { return static_cast<TLumetta*>(widget()); }

// Like a label, it is named by its text unless it was given a name.
QString TLumettaAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && Control()->accessibleName().isEmpty())
        return Control()->PlainText();
    return QAccessibleWidget::text(t);
}

int TLumettaAccessible::childCount() const { return static_cast<int>(Control()->ParamNames().size()); }

QAccessibleInterface* TLumettaAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (children_.size() <= static_cast<std::size_t>(index))
        children_.resize(index + 1, 0);
    QAccessible::Id& id = children_[index];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new TLumettaParamAccessible(Control(), index));
    return QAccessible::accessibleInterface(id);
}

int TLumettaAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (std::size_t index = 0; index < children_.size(); ++index) {
        if (children_[index] != 0 && QAccessible::accessibleInterface(children_[index]) == child)
            return static_cast<int>(index);
    }
    return -1;
}

QAccessibleInterface* TLumettaAccessible::childAt(int x, int y) const
{
    const QPoint at = Control()->mapFromGlobal(QPoint(x, y));
    const ParamHit hit = OrNone<ParamHit>([&] { return Control()->ParamAt(at); });
    return hit.Index == -1 ? nullptr : child(hit.Index - 1); // the hit test numbers from 1
}

QAccessibleInterface* TLumettaAccessible::focusChild() const
{
    return Control()->hasFocus() ? child(Control()->FocusedParam()) : nullptr;
}

void* TLumettaAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void TLumettaAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString TLumettaAccessible::text(int startOffset, int endOffset) const
{
    return Control()->PlainText().mid(startOffset, endOffset - startOffset);
}

int TLumettaAccessible::characterCount() const { return static_cast<int>(Control()->PlainText().size()); }

QString TLumettaAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

bool TLumettaParamAccessible::isValid() const { return control_ && index_ < control_->ParamNames().size(); }

QWindow* TLumettaParamAccessible::window() const { return control_->window()->windowHandle(); }

QAccessibleInterface* TLumettaParamAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(control_.data());
}

std::string TLumettaParamAccessible::Name() const { return control_->ParamNames().value(index_).toStdString(); }

QString TLumettaParamAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: return control_->GetParamValue(QString::fromStdString(Name()));
    case QAccessible::Description: return control_->ParamHintText(QString::fromStdString(Name()));
    default: return {};
    }
}

QRect TLumettaParamAccessible::rect() const
{
    const QRect local = OrNone<QRect>([&] { return control_->ParamRect(QString::fromStdString(Name())); });
    return local.isNull() ? QRect() : local.translated(control_->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role TLumettaParamAccessible::role() const
{
    const std::string name = Name();
    if (Offers(control_->OnParamPopup, *control_, name) || Offers(control_->OnParamList, *control_, name))
        return QAccessible::ComboBox;
    return control_->OnParamClick ? QAccessible::Button : QAccessible::Link;
}

QAccessible::State TLumettaParamAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    state.focused = control_->hasFocus() && control_->FocusedParam() == index_;
    state.invisible = rect().isNull() || !control_->isVisible();
    state.hasPopup = role() == QAccessible::ComboBox;
    return state;
}

void* TLumettaParamAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList TLumettaParamAccessible::actionNames() const { return {pressAction()}; }

void TLumettaParamAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        control_->EditParam(index_);
}

QStringList TLumettaParamAccessible::keyBindingsForAction(const QString& actionName) const
{
    return actionName == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList{};
}

} // namespace lumetta
