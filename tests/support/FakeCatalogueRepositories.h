#pragma once

// In-memory saved-file and settings repositories for the catalogue services: what was saved,
// and a switch that makes the next saves fail the way a store does.
#include "model/SavedFileRepositoryProtocol.h"
#include "model/SettingsRepositoryProtocol.h"

#include <memory>
#include <vector>

namespace quorbi {

class FakeSavedFileRepository : public SavedFileRepositoryProtocol {
public:
    std::vector<std::shared_ptr<SavedFile>> fetchSavedFiles() override { return files; }
    store::StoreResult<void> save(const std::shared_ptr<SavedFile>& file) override;

    std::vector<std::shared_ptr<SavedFile>> files;
    bool failSaves = false;
    int saveCalls = 0;
};

class FakeSettingsRepository : public SettingsRepositoryProtocol {
public:
    FakeSettingsRepository();

    std::shared_ptr<AppSettings> getSettings() override { return settings; }
    store::StoreResult<void> saveSettings() override;
    store::StoreResult<void> resetToDefaults() override { return {}; }

    std::shared_ptr<AppSettings> settings;
    bool failSaves = false;
    int saveCalls = 0;
};

} // namespace quorbi
