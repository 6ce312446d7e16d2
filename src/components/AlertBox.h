#pragma once

#include "components/Alert.h"

class QMessageBox;
class QWidget;

namespace quorbi {

// The program's message box for an alert: titled "Quorbi", its buttons in order with the first
// one (or the named cancel button) the default, each carrying its index as the answer; a named
// cancel button answers Escape and a destructive one has red text. Not shown yet; the caller owns it.
QMessageBox* makeAlertBox(const Alert& alert, QWidget* parent);

} // namespace quorbi
