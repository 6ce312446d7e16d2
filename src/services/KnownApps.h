#pragma once

#include "platform/workspace/AppResolver.h"

#include <QMap>
#include <QString>

namespace quorbi {

// A fixed table of applications by display name (display name -> identifier). Its order has no
// meaning.
using KnownApps = QMap<QString, QString>;

// The rows of `known` whose application is installed here.
inline KnownApps installedKnownApps(const KnownApps& known, const workspace::AppResolver& resolver)
{
    KnownApps installed;
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (resolver.isInstalled(it.value()))
            installed.insert(it.key(), it.value());
    }
    return installed;
}

} // namespace quorbi
