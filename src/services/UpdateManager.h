#pragma once

#include "platform/update/StandardUserDriver.h"
#include "platform/update/Updater.h"
#include "services/UpdateManaging.h"

#include <chrono>

namespace quorbi::base {
class Scheduler;
class WallClock;
} // namespace quorbi::base

namespace quorbi {

class UpdateUserDriverDelegate;

// The one way into the updater: owns its windows (with the given delegate) and the updater,
// started at once, so scheduled checks run from start-up on. A manual check raises the busy
// flag for a fixed three seconds, whatever the check does meanwhile. GUI thread.
class UpdateManager : public UpdateManaging {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds checkingWindow{3000};

    // `delegate`, `scheduler` and `clock` must outlive the manager.
    UpdateManager(UpdateUserDriverDelegate& delegate, update::Updater::Options options, base::Scheduler& scheduler,
                  const base::WallClock& clock, update::Updater::Opener opener, QObject* parent = nullptr);
    ~UpdateManager() override;

    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    std::optional<QDateTime> lastUpdateCheckDate() const override;
    bool isCheckingForUpdates() const override { return m_isChecking; }
    void checkForUpdates() override;

    update::StandardUserDriver& userDriver() { return m_driver; }
    update::Updater& updater() { return m_updater; }

private:
    void setChecking(bool checking);

    base::Scheduler& m_scheduler;
    update::StandardUserDriver m_driver;
    update::Updater m_updater;
    bool m_isChecking = false;
};

} // namespace quorbi
