/*
 * Splits a badge check into a request and a queued finish, tied together by a generation number.
 * The finish reads the detector, keys the records by identifier and emits when the outcome differs
 * from the stored map or a stop has asked for a report.
 */
#include "services/BadgeMonitorManager.h"

#include "services/BadgeDetecting.h"

#include <QMetaObject>

namespace quorbi {

BadgeMonitorManager::BadgeMonitorManager(BadgeDetecting& detection, log::Logger logger, QObject* parent)
    : BadgeMonitoring(parent)
    , m_detection(detection)
    , m_logger(std::move(logger))
{
}

void BadgeMonitorManager::checkBadges()
{
    const std::uint64_t generation = ++m_generation;
    m_activeCheck = generation;
    // With this object as the context, Qt drops the queued call if the monitor is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, generation] { finishCheck(generation); }, Qt::QueuedConnection);
}

void BadgeMonitorManager::stopMonitoring()
{
    // Moving the number on makes a finish already in the queue fail its comparison.
    ++m_generation;
    m_activeCheck.reset();
    m_currentBadges.clear();
    m_reportNextResult = true;
}

void BadgeMonitorManager::finishCheck(std::uint64_t generation)
{
    // A newer check or a stop came in meanwhile: this result is dropped.
    if (generation != m_generation)
        return;
    m_activeCheck.reset();
    const QList<BadgeInfo> found = m_detection.detectBadges();
    QHash<QString, BadgeInfo> badges;
    badges.reserve(found.size());
    // A later insert replaces an earlier one: counts "3" then "5" for one identifier leave "5".
    for (const BadgeInfo& badge : found)
        badges.insert(badge.bundleIdentifier, badge);

    const bool mustReport = m_reportNextResult;
    m_reportNextResult = false;
    if (!mustReport && badges == m_currentBadges)
        return;
    m_currentBadges = std::move(badges);
    emit badgesUpdated(m_currentBadges);
}

} // namespace quorbi
