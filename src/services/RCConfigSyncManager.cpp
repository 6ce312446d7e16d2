#include "services/RCConfigSyncManager.h"

namespace quorbi {

RCConfigSyncManager::RCConfigSyncManager(DefaultConfigurationService& configService,
                                         SettingsRepository& settingsRepository)
    : m_configService(configService)
    , m_settingsRepository(settingsRepository)
{
}

} // namespace quorbi
