/*
 * Counts each save attempt before deciding its outcome, so tests see failed ones too; failSaves
 * turns the result into a SaveFailed error, and a file refused this way is not added to the list.
 */
#include "support/FakeCatalogueRepositories.h"

#include "model/SettingsDefaults.h"

namespace quorbi {

store::StoreResult<void> FakeSavedFileRepository::save(const std::shared_ptr<SavedFile>& file)
{
    ++saveCalls;
    if (failSaves)
        return store::StoreError{store::StoreError::Kind::SaveFailed, QStringLiteral("disk I/O error")};
    files.push_back(file);
    return {};
}

FakeSettingsRepository::FakeSettingsRepository()
    : settings(SettingsDefaults::makeRecord())
{
}

store::StoreResult<void> FakeSettingsRepository::saveSettings()
{
    ++saveCalls;
    if (failSaves)
        return store::StoreError{store::StoreError::Kind::SaveFailed, QStringLiteral("disk I/O error")};
    return {};
}

} // namespace quorbi
