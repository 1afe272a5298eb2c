#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <memory>
#include <vector>

namespace lumetta {

class TLumetta;
struct TextPlaces;

// What a screen reader sees of a TLumetta: its text, without tags, and one
// child per parameter, numbered as the control numbers them.
class TLumettaAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TLumettaAccessible(TLumetta* control);
    ~TLumettaAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // A text that is read, never selected or edited.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    // In screen coordinates, where the control draws the text: the places
    // come from its kept layout.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    // Lines as the control lays them out, wrapped where it wraps; the other
    // boundaries are found in the text alone.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TLumetta* Control() const;
    // The line (0-based) step lines away from the one that holds offset, as
    // [start, end) of the plain text; false when there is none.
    bool LineAround(int offset, int step, int* startOffset, int* endOffset) const;

    // Where the kept layout's lines and runs stand in the plain text: found
    // once per layout, as a reader asks character by character.
    const TextPlaces& Places() const;

    // Made on demand and registered, as Qt keeps interfaces without an object.
    mutable std::vector<QAccessible::Id> children_;
    mutable std::unique_ptr<TextPlaces> places_;
    mutable unsigned placesGeneration_ = 0;
};

// One parameter: a link, a button when a click is all its owner does with
// it, or a combo box when it opens a menu or a list box. Its name is its value.
class TLumettaParamAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TLumettaParamAccessible(TLumetta* control, int index) : control_(control), index_(index) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    std::string Name() const;

    QPointer<TLumetta> control_;
    int index_;
};

// Registers the interfaces with Qt's accessibility, once per program.
void InstallLumettaAccessible();

} // namespace lumetta
