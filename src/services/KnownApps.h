#pragma once

#include <QMap>
#include <QString>

namespace quorbi {

// A fixed table of applications by display name (display name -> identifier). Its order has no
// meaning.
using KnownApps = QMap<QString, QString>;

} // namespace quorbi
