#pragma once

#include "platform/log/Logger.h"
#include "services/BadgeDetecting.h"

#include <QPointer>

namespace quorbi {

namespace desktop {
class LauncherEntryBadges;
}

// The badges of running applications, read from the launcher-entry counts they publish on the
// session bus. Programs that publish nothing have no badge; a count published before the
// listener started shows at that program's next update. GUI thread.
class BadgeDetectionService : public BadgeDetecting {
public:
    // `launcherEntries` may be null (no session bus at all): then nothing is ever found. It must
    // outlive the service or be a QObject that goes first.
    BadgeDetectionService(log::Logger logger, desktop::LauncherEntryBadges* launcherEntries);

    // Starts listening for launcher-entry updates; only the first call does anything. Without a
    // session bus it says so on the badge logger and detection keeps answering an empty list.
    void loadPrivateAPI();

    // For each entry whose count is visible and present: a badge of its identifier and the
    // decimal count, in the order of the entries' latest updates.
    QList<BadgeInfo> detectBadges() override;

    // The badge labels of other programs' windows are not readable here.
    static constexpr bool hasAccessibilityPermission() { return false; }

    const log::Logger& logger() const { return m_logger; }

private:
    log::Logger m_logger;
    QPointer<desktop::LauncherEntryBadges> m_launcherEntries;
    bool m_loaded = false;
};

} // namespace quorbi
