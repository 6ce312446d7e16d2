/*
 * Stores references to its three collaborators without owning them, so each must outlive the
 * manager.
 */
#include "services/RCConfigSyncManager.h"

namespace quorbi {

RCConfigSyncManager::RCConfigSyncManager(DefaultConfigurationService& configService,
                                         SettingsRepository& settingsRepository, base::Scheduler& scheduler)
    : m_configService(configService)
    , m_settingsRepository(settingsRepository)
    , m_scheduler(scheduler)
{
}

} // namespace quorbi
