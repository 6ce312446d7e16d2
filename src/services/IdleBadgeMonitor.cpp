/*
 * Each check is counted, then ends at the size comparison: the stored badges start empty and are
 * only ever replaced by an empty result.
 */
#include "services/IdleBadgeMonitor.h"

#include "services/BadgeMonitorDelegate.h"

namespace quorbi {

void IdleBadgeMonitor::checkBadges()
{
    ++m_checkCount;
    const QHash<QString, BadgeInfo> found; // nothing detects badges yet
    if (found.size() == m_currentBadges.size())
        return;
    m_currentBadges = found;
    if (m_delegate)
        m_delegate->didReceiveBadgeUpdate(m_currentBadges);
}

void IdleBadgeMonitor::stopMonitoring()
{
    // The delegate is not told of this.
    m_currentBadges.clear();
}

} // namespace quorbi
