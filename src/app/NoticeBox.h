#pragma once

#include "components/Alert.h"

namespace quorbi {

// A message box that blocks nothing: shown at once, closed by its button, gone when closed. For
// news the user need not answer, such as the outcome of an export from the tray.
class NoticeBox {
public:
    static void show(const Alert& alert);
};

} // namespace quorbi
