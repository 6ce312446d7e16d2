#pragma once

#include "base/Scheduler.h"
#include "services/UpdateManaging.h"

namespace quorbi {

// The update manager until an update feed exists: a manual check logs, raises the busy flag and
// lowers it three seconds later, but finds nothing; the automatic-check switch is remembered
// for the life of the process only.
class IdleUpdateManager : public UpdateManaging {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds checkingWindow{3000};

    // `scheduler` must outlive the manager.
    explicit IdleUpdateManager(base::Scheduler& scheduler, QObject* parent = nullptr);

    bool automaticallyChecksForUpdates() const override { return m_automaticChecks; }
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    std::optional<QDateTime> lastUpdateCheckDate() const override { return std::nullopt; }
    bool isCheckingForUpdates() const override { return m_isChecking; }
    void checkForUpdates() override;

private:
    void setChecking(bool checking);

    base::Scheduler& m_scheduler;
    bool m_automaticChecks = false;
    bool m_isChecking = false;
};

} // namespace quorbi
