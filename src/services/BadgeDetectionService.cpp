/*
 * Turns launcher-entry counts into badges. loadPrivateAPI() has to start the listener first; until
 * it is listening, detection answers with an empty list.
 */
#include "services/BadgeDetectionService.h"

#include "platform/desktop/LauncherEntryBadges.h"

namespace quorbi {

BadgeDetectionService::BadgeDetectionService(log::Logger logger, desktop::LauncherEntryBadges* launcherEntries)
    : m_logger(std::move(logger))
    , m_launcherEntries(launcherEntries)
{
}

void BadgeDetectionService::loadPrivateAPI()
{
    if (m_loaded || !m_launcherEntries)
        return;
    // Set before start() is tried, so a failed start is not repeated by later calls.
    m_loaded = true;
    QString error;
    if (!m_launcherEntries->start(&error))
        m_logger.error("Launcher-entry badges unavailable: %s", error);
}

QList<BadgeInfo> BadgeDetectionService::detectBadges()
{
    QList<BadgeInfo> badges;
    if (!m_launcherEntries || !m_launcherEntries->isListening())
        return badges;
    for (const desktop::LauncherEntry& entry : m_launcherEntries->entries()) {
        // Visibility and presence are tested, not the value: a visible count of 0 gives a badge
        // reading "0".
        if (entry.countVisible && entry.count)
            badges.append(BadgeInfo::make(entry.identifier, QString::number(*entry.count)));
    }
    return badges;
}

} // namespace quorbi
