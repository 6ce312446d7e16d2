#pragma once

#include "shared/workspace/BadgeInfo.h"

#include <QHash>
#include <QString>

namespace quorbi {

// Told when the badges of the running applications change, keyed by application identifier.
class BadgeMonitorDelegate {
public:
    virtual ~BadgeMonitorDelegate() = default;

    virtual void didReceiveBadgeUpdate(const QHash<QString, BadgeInfo>& badges) = 0;
};

} // namespace quorbi
