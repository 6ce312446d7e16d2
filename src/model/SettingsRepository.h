#pragma once

#include "model/SettingsRepositoryProtocol.h"
#include "platform/store/ModelContext.h"

namespace quorbi {

// The settings record of the store's main context. Failures are logged under "database".
//
// When the store cannot be read, getSettings hands out an unsaved record with the creation
// values so the caller can go on. Such a record can never be stored, so while the most recent
// getSettings answered with one, saveSettings still saves the main context (other pending changes
// are written) but reports the settings save as failed and does not call back. The next
// getSettings that returns a live record ends that.
//
// Limit: only the most recent answer counts. A caller that keeps a fallback record across a later
// successful getSettings and edits it is not detected; its edits are lost without a report.
class SettingsRepository : public SettingsRepositoryProtocol {
public:
    explicit SettingsRepository(store::ModelContext& context);

    std::shared_ptr<AppSettings> getSettings() override;
    store::StoreResult<void> saveSettings() override;
    store::StoreResult<void> resetToDefaults() override;

private:
    store::ModelContext& m_context;
    // Whether the most recent getSettings answered with the unsaved fallback record.
    bool m_handedOutFallback = false;
};

} // namespace quorbi
