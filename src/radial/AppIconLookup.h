#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quorbi {

// The PNG icon of an installed application by identifier; nothing when none can be made.
using AppIconLookup = std::function<std::optional<QByteArray>(const QString& bundleIdentifier)>;

} // namespace quorbi
