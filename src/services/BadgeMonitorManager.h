#pragma once

#include "platform/log/Logger.h"
#include "services/BadgeMonitoring.h"
#include "shared/workspace/BadgeInfo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorbi {

class BadgeDetecting;

// Runs one badge check when asked and tells its delegate when the set of badges differs from
// the one it last reported. No polling: the ring's model asks each time it opens.
//
// A check returns at once; its result takes effect on a later turn of the event loop. Every
// check and every stop moves a generation counter on, so only the newest check's result ever
// lands. The first result that lands after a stop is reported even when it equals what the
// monitor holds, because the delegate still shows what it was last told. GUI thread.
class BadgeMonitorManager : public QObject, public BadgeMonitoring {
    Q_OBJECT
public:
    // `detection` must outlive the monitor.
    BadgeMonitorManager(BadgeDetecting& detection, log::Logger logger, QObject* parent = nullptr);

    void checkBadges() override;
    void stopMonitoring() override;
    // A delegate that is also a QObject is skipped once it is destroyed.
    void setDelegate(BadgeMonitorDelegate* delegate) override;

    BadgeMonitorDelegate* delegate() const;
    const QHash<QString, BadgeInfo>& currentBadges() const { return m_currentBadges; }
    // Whether a check's result is still to land.
    bool hasActiveCheck() const { return m_activeCheck.has_value(); }
    const log::Logger& logger() const { return m_logger; }

private:
    void finishCheck(std::uint64_t generation);

    BadgeDetecting& m_detection;
    log::Logger m_logger;
    BadgeMonitorDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QHash<QString, BadgeInfo> m_currentBadges;
    std::uint64_t m_generation = 0;
    std::optional<std::uint64_t> m_activeCheck;
    bool m_reportNextResult = false;
};

} // namespace quorbi
