#pragma once

#include "services/BadgeMonitoring.h"

#include <QHash>
#include <QString>

namespace quorbi {

// A badge monitor that counts what it is asked and reports the badges a test hands it.
class FakeBadgeMonitor final : public BadgeMonitoring {
public:
    void checkBadges() override { ++checkCount; }
    void stopMonitoring() override { ++stopCount; }

    // Announces the badges, as a finished check does.
    void report(const QHash<QString, BadgeInfo>& badges) { emit badgesUpdated(badges); }

    int checkCount = 0;
    int stopCount = 0;
};

} // namespace quorbi
