#pragma once

#include <QListWidget>

#include <string>

namespace lumetta {

class TLumetta;

// The list of values a TLumetta pops up below a parameter. It is a window of
// its own, placed in screen coordinates.
class TPopupListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TPopupListBox(QWidget* parent = nullptr);

    std::string ListParam;          // the parameter being edited
    TLumetta* OwnerLabel = nullptr; // the control that opened the list; not owned
};

} // namespace lumetta
