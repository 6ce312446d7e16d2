#pragma once

#include "shared/workspace/BadgeInfo.h"

#include <QList>

namespace quorbi {

// Where the badge monitor reads the running applications' badges from.
class BadgeDetecting {
public:
    virtual ~BadgeDetecting() = default;

    // The badges shown now; an application may appear more than once, the later record being
    // the newer one. Never fails: an empty list means no badges. GUI thread.
    virtual QList<BadgeInfo> detectBadges() = 0;
};

} // namespace quorbi
