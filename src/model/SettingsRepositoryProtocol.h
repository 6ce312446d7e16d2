#pragma once

#include "model/AppSettings.h"
#include "platform/store/StoreResult.h"

#include <memory>

namespace quorbi {

// Always yields the one settings record, saves it after callers changed it, and puts the
// user-facing options back to their defaults. Posts no notification.
class SettingsRepositoryProtocol {
public:
    virtual ~SettingsRepositoryProtocol() = default;

    // The settings record, never null: the stored one (the oldest, when there are several), a
    // new stored one on a store without settings, or an unsaved record with the creation values
    // when the store cannot be read.
    virtual std::shared_ptr<AppSettings> getSettings() = 0;
    // Saves every pending change of the main context; an error (after logging why) when the
    // settings were not stored.
    virtual store::StoreResult<void> saveSettings() = 0;
    // Writes the reset values into the settings record and saves.
    virtual store::StoreResult<void> resetToDefaults() = 0;
};

} // namespace quorbi
