#pragma once

#include "components/Alert.h"

class QMessageBox;
class QWidget;

namespace quorbi {

// The program's message box for an alert: titled "Quorbi", its buttons in order with the first
// one the default, each carrying its index as the answer. Not shown yet; the caller owns it.
QMessageBox* makeAlertBox(const Alert& alert, QWidget* parent);

} // namespace quorbi
