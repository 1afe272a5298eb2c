#include "PopupListBox.h"

namespace lumetta {

TPopupListBox::TPopupListBox(QWidget* parent) : QListWidget(parent) { setWindowFlags(Qt::Popup); }

} // namespace lumetta
