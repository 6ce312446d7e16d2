#pragma once

#include "model/SettingsRepositoryProtocol.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreValue.h"

#include <vector>

namespace quorbi {

// The settings record of the store's main context. Failures are logged under "database".
//
// When the store cannot be read, getSettings hands out an unsaved record with the creation
// values so the caller can go on. Such a record can never be stored, so saveSettings reports a
// failure (and does not call back) while a record handed out that way carries edits.
class SettingsRepository : public SettingsRepositoryProtocol {
public:
    explicit SettingsRepository(store::ModelContext& context);

    std::shared_ptr<AppSettings> getSettings() override;
    void saveSettings() override;
    void resetToDefaults() override;

private:
    struct HandedOutFallback {
        std::weak_ptr<AppSettings> record;
        std::vector<store::StoreValue> values; // as handed out
    };

    // Whether a fallback record that is still held somewhere was changed since it was handed out.
    bool fallbackWasEdited();
    void forgetDroppedFallbacks();

    store::ModelContext& m_context;
    std::vector<HandedOutFallback> m_fallbacks;
};

} // namespace quorbi
