#pragma once

#include "services/BadgeMonitoring.h"
#include "shared/workspace/BadgeInfo.h"

#include <QHash>
#include <QPointer>
#include <QString>

namespace quorbi {

// The badge monitor until badge detection exists: every check finds no badges. It keeps the
// monitor's rule that the delegate hears only of a result that differs from the last one
// reported, so with nothing ever found the delegate is never called.
class IdleBadgeMonitor : public BadgeMonitoring {
public:
    void checkBadges() override;
    void stopMonitoring() override;
    void setDelegate(BadgeMonitorDelegate* delegate) override { m_delegate = delegate; }

    BadgeMonitorDelegate* delegate() const { return m_delegate; }
    const QHash<QString, BadgeInfo>& currentBadges() const { return m_currentBadges; }
    int checkCount() const { return m_checkCount; }

private:
    BadgeMonitorDelegate* m_delegate = nullptr;
    QHash<QString, BadgeInfo> m_currentBadges;
    int m_checkCount = 0;
};

} // namespace quorbi
