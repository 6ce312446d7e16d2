#pragma once

#include "base/Scheduler.h"
#include "model/SettingsRepository.h"
#include "services/DefaultConfigurationService.h"
#include "services/RCConfigSyncManaging.h"

#include <QDateTime>
#include <QFuture>

#include <optional>

namespace quorbi {

// Holds what keeping ~/.quorbirc in step with the store will need, the scheduler its debounce
// will run on included. It does nothing: building it schedules nothing and reads and writes no
// file, no record and no setting.
class RCConfigSyncManager : public RCConfigSyncManaging {
public:
    static constexpr double debounceInterval = 0.5; // seconds

    RCConfigSyncManager(DefaultConfigurationService& configService, SettingsRepository& settingsRepository,
                        base::Scheduler& scheduler);

    DefaultConfigurationService& configService() const { return m_configService; }
    SettingsRepository& settingsRepository() const { return m_settingsRepository; }
    base::Scheduler& scheduler() const { return m_scheduler; }
    const QFuture<void>& syncTask() const { return m_syncTask; }
    const std::optional<QDateTime>& lastSyncTime() const { return m_lastSyncTime; }

private:
    DefaultConfigurationService& m_configService;
    SettingsRepository& m_settingsRepository;
    base::Scheduler& m_scheduler;
    QFuture<void> m_syncTask;
    std::optional<QDateTime> m_lastSyncTime;
};

} // namespace quorbi
