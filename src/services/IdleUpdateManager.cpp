#include "services/IdleUpdateManager.h"

#include "shared/AppLogger.h"

namespace quorbi {

IdleUpdateManager::IdleUpdateManager(base::Scheduler& scheduler, QObject* parent)
    : UpdateManaging(parent)
    , m_scheduler(scheduler)
{
}

void IdleUpdateManager::setAutomaticallyChecksForUpdates(bool enabled)
{
    m_automaticChecks = enabled;
    AppLogger::app().info("Automatic update checks set to: %{bool}d", enabled);
    emit automaticallyChecksForUpdatesChanged();
}

void IdleUpdateManager::checkForUpdates()
{
    AppLogger::app().info("Manual update check requested");
    setChecking(true);
    // Each request ends its own window; a later one does not extend an earlier one.
    m_scheduler.schedule(checkingWindow, this, [this] { setChecking(false); });
}

void IdleUpdateManager::setChecking(bool checking)
{
    m_isChecking = checking;
    emit isCheckingForUpdatesChanged();
}

} // namespace quorbi
