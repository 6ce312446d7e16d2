/*
 * Forwards the update settings and manual checks to the updater and turns its results into signals
 * for observers. The busy flag is run by the scheduler alone and does not follow the check's
 * progress.
 */
#include "services/UpdateManager.h"

#include "base/Scheduler.h"
#include "services/UpdateUserDriverDelegate.h"
#include "shared/AppLogger.h"

namespace quorbi {

UpdateManager::UpdateManager(UpdateUserDriverDelegate& delegate, update::Updater::Options options,
                             base::Scheduler& scheduler, const base::WallClock& clock, update::Updater::Opener opener,
                             QObject* parent)
    : UpdateManaging(parent)
    , m_scheduler(scheduler)
    , m_driver(&delegate)
    , m_updater(std::move(options), m_driver, scheduler, clock, std::move(opener))
{
    // Connected before start, so a date change made while starting is passed on too.
    connect(&m_updater, &update::Updater::lastUpdateCheckDateChanged, this,
            &UpdateManaging::lastUpdateCheckDateChanged);
    m_updater.start();
}

// Members go in reverse order of declaration, so the updater is destroyed before the driver it was
// given.
UpdateManager::~UpdateManager() = default;

bool UpdateManager::automaticallyChecksForUpdates() const
{
    return m_updater.automaticallyChecksForUpdates();
}

void UpdateManager::setAutomaticallyChecksForUpdates(bool enabled)
{
    // A directly connected observer still reads the old value here; the signal at the end comes
    // once the new one is set.
    emit changed();
    m_updater.setAutomaticallyChecksForUpdates(enabled);
    AppLogger::app().info("Automatic update checks set to: %{bool}d", enabled);
    emit automaticallyChecksForUpdatesChanged();
}

std::optional<QDateTime> UpdateManager::lastUpdateCheckDate() const
{
    return m_updater.lastUpdateCheckDate();
}

void UpdateManager::checkForUpdates()
{
    AppLogger::app().info("Manual update check requested");
    setChecking(true);
    // The updater's windows raise and activate themselves; there is no program to activate.
    m_updater.checkForUpdates();
    // Each request ends its own window; a later one does not extend an earlier one.
    m_scheduler.schedule(checkingWindow, this, [this] {
        // Lowered before changed is sent, so observers that redraw read false. With requests at 0
        // and 2 seconds, the flag drops at 3 and both signals are sent again at 5.
        setChecking(false);
        emit changed();
    });
}

void UpdateManager::setChecking(bool checking)
{
    m_isChecking = checking;
    emit isCheckingForUpdatesChanged();
}

} // namespace quorbi
