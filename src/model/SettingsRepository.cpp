/*
 * Hands out the one AppSettings record from the store's main context and stores edits to it by
 * saving that whole context. getSettings reads the rows anew on each call, creates one when there
 * is none, drops surplus ones, and notes in m_handedOutFallback whether its answer came from the
 * store. saveSettings reads that flag, so its result depends on the getSettings call before it.
 * The flag has no lock and relies on main-thread use.
 */
#include "model/SettingsRepository.h"

#include "model/MainThread.h"
#include "model/SettingsDefaults.h"
#include "shared/AppLogger.h"

namespace quorbi {

SettingsRepository::SettingsRepository(store::ModelContext& context)
    : m_context(context)
{
}

std::shared_ptr<AppSettings> SettingsRepository::getSettings()
{
    assertMainThread();
    store::FetchDescriptor<AppSettings> descriptor;
    // Oldest first, so front() is the record to keep and everything from index 1 on is a
    // duplicate.
    descriptor.sortBy = {{QStringLiteral("createdAt"), store::SortOrder::Forward}};
    auto fetched = m_context.fetch<AppSettings>(descriptor);
    if (!fetched) {
        AppLogger::database().error("Failed to fetch settings, returning transient default (not persisted): %s",
                                    fetched.error().localizedDescription());
        m_handedOutFallback = true;
        return SettingsDefaults::makeRecord();
    }
    // A failed save further down does not set the flag again: the record returned then belongs to
    // the context, unlike the fallback.
    m_handedOutFallback = false;

    auto& records = fetched.value();
    if (records.empty()) {
        auto created = SettingsDefaults::makeRecord();
        m_context.insert(created);
        if (const auto saved = m_context.save(); !saved)
            AppLogger::database().error("Failed to save default settings: %s", saved.error().localizedDescription());
        return created;
    }
    if (records.size() == 1)
        return records.front();

    AppLogger::database().error("Found %ld AppSettings rows; de-duplicating to the oldest",
                                static_cast<std::int64_t>(records.size()));
    for (std::size_t i = 1; i < records.size(); ++i)
        m_context.remove(records[i]);
    if (const auto saved = m_context.save(); !saved)
        AppLogger::database().error("Failed to remove duplicate settings rows: %s",
                                    saved.error().localizedDescription());
    return records.front();
}

store::StoreResult<void> SettingsRepository::saveSettings()
{
    assertMainThread();
    // Saved before the flag is looked at, so other pending changes are written even when the
    // settings cannot be.
    auto saved = m_context.save();
    if (!saved) {
        AppLogger::database().error("Failed to save settings: %s", saved.error().localizedDescription());
        return saved;
    }
    if (m_handedOutFallback) {
        // The caller's record is one the store never saw: whatever it changed (even back to the
        // values it started with) was not stored, and "saved" would hide that.
        const store::StoreError unstored{
            store::StoreError::Kind::SaveFailed,
            QStringLiteral("the settings could not be read, so changes to the transient record were not stored")};
        AppLogger::database().error("Failed to save settings: %s", unstored.localizedDescription());
        return unstored;
    }
    return saved;
}

store::StoreResult<void> SettingsRepository::resetToDefaults()
{
    const auto settings = getSettings();
    // On a fallback record these values reach only the transient object, and saveSettings then
    // returns the error.
    SettingsDefaults::applyResetValues(*settings);
    return saveSettings();
}

} // namespace quorbi
