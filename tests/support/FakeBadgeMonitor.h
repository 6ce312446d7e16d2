#pragma once

#include "services/BadgeMonitorDelegate.h"
#include "services/BadgeMonitoring.h"

#include <QHash>
#include <QString>

namespace quorbi {

// A badge monitor that counts what it is asked and reports the badges a test hands it.
class FakeBadgeMonitor final : public BadgeMonitoring {
public:
    void checkBadges() override { ++checkCount; }
    void stopMonitoring() override { ++stopCount; }
    void setDelegate(BadgeMonitorDelegate* newDelegate) override { delegate = newDelegate; }

    // Hands the badges to the delegate, as a finished check does.
    void report(const QHash<QString, BadgeInfo>& badges)
    {
        if (delegate)
            delegate->didReceiveBadgeUpdate(badges);
    }

    int checkCount = 0;
    int stopCount = 0;
    BadgeMonitorDelegate* delegate = nullptr;
};

} // namespace quorbi
