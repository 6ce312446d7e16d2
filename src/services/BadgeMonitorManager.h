#pragma once

#include "platform/log/Logger.h"
#include "services/BadgeMonitoring.h"
#include "shared/workspace/BadgeInfo.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorbi {

class BadgeDetecting;

// Runs one badge check when asked and announces the badges when the set differs from the one
// it last reported. No polling: the ring's model asks each time it opens.
//
// A check returns at once; its result takes effect on a later turn of the event loop. Every
// check and every stop moves a generation counter on, so only the newest check's result ever
// lands. The first result that lands after a stop is reported even when it equals what the
// monitor holds, because listeners still show what they were last told. GUI thread.
class BadgeMonitorManager : public BadgeMonitoring {
    Q_OBJECT
public:
    // `detection` must outlive the monitor.
    BadgeMonitorManager(BadgeDetecting& detection, log::Logger logger, QObject* parent = nullptr);

    void checkBadges() override;
    void stopMonitoring() override;

    const QHash<QString, BadgeInfo>& currentBadges() const { return m_currentBadges; }
    // Whether a check's result is still to land.
    bool hasActiveCheck() const { return m_activeCheck.has_value(); }
    const log::Logger& logger() const { return m_logger; }

private:
    void finishCheck(std::uint64_t generation);

    BadgeDetecting& m_detection;
    log::Logger m_logger;
    QHash<QString, BadgeInfo> m_currentBadges;
    std::uint64_t m_generation = 0;
    std::optional<std::uint64_t> m_activeCheck;
    bool m_reportNextResult = false;
};

} // namespace quorbi
