#pragma once

#include "lumetta/LumettaExport.h"

#include <QListWidget>

#include <string>

namespace lumetta {

class TLumetta;
class TStringList;

// The list of values a TLumetta pops up below a parameter: a window of its
// own, placed in screen coordinates. Enter or a click on an item chooses the
// item as the parameter's value, which the control then stores; Escape
// closes it; losing the activation hides it.
class LUMETTA_EXPORT TPopupListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TPopupListBox(QWidget* parent = nullptr);

    std::string ListParam;          // the parameter being edited
    TLumetta* OwnerLabel = nullptr; // the control that opened the list; not owned

    // Shows values below anchor for the parameter name of owner, the current
    // value preselected (letter case ignored), and takes the keyboard focus.
    // Right to left, anchor is its top-right corner.
    void Open(TLumetta& owner, const std::string& name, const QPoint& anchor, const TStringList& values,
              const std::string& current);

Q_SIGNALS:
    // Enter or a click chose value for the parameter name.
    void ValueChosen(const std::string& name, const std::string& value);
    // The list left the screen, however it went; the mouse may have moved meanwhile.
    void Hidden();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CommitSelection();
    [[nodiscard]] bool Close();
    [[nodiscard]] bool Hide();
    void SelectValue(const std::string& value);
};

// Fits the list's width to its widest item, with room for a scroll bar when
// the items do not fit its height.
LUMETTA_EXPORT void SizeListToItems(TPopupListBox& listBox);

} // namespace lumetta
