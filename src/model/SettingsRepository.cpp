#include "model/SettingsRepository.h"

#include "model/MainThread.h"
#include "model/SettingsDefaults.h"
#include "shared/AppLogger.h"

#include <algorithm>

namespace quorbi {

namespace {

std::vector<store::StoreValue> valuesOf(const AppSettings& settings)
{
    std::vector<store::StoreValue> values;
    values.reserve(settings.entity().attributes.size());
    for (const auto& attribute : settings.entity().attributes)
        values.push_back(settings.value(attribute.name));
    return values;
}

} // namespace

SettingsRepository::SettingsRepository(store::ModelContext& context)
    : m_context(context)
{
}

std::shared_ptr<AppSettings> SettingsRepository::getSettings()
{
    assertMainThread();
    store::FetchDescriptor<AppSettings> descriptor;
    descriptor.sortBy = {{QStringLiteral("createdAt"), store::SortOrder::Forward}};
    auto fetched = m_context.fetch<AppSettings>(descriptor);
    if (!fetched) {
        AppLogger::database().error("Failed to fetch settings, returning transient default (not persisted): %s",
                                    fetched.error().localizedDescription());
        auto fallback = SettingsDefaults::makeRecord();
        forgetDroppedFallbacks();
        m_fallbacks.push_back({fallback, valuesOf(*fallback)});
        return fallback;
    }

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
        AppLogger::database().error("Failed to remove duplicate settings rows: %s", saved.error().localizedDescription());
    return records.front();
}

void SettingsRepository::forgetDroppedFallbacks()
{
    m_fallbacks.erase(std::remove_if(m_fallbacks.begin(), m_fallbacks.end(),
                                     [](const HandedOutFallback& fallback) { return fallback.record.expired(); }),
                      m_fallbacks.end());
}

bool SettingsRepository::fallbackWasEdited()
{
    forgetDroppedFallbacks();
    return std::any_of(m_fallbacks.begin(), m_fallbacks.end(), [](const HandedOutFallback& fallback) {
        const auto record = fallback.record.lock();
        return record && valuesOf(*record) != fallback.values;
    });
}

void SettingsRepository::saveSettings()
{
    assertMainThread();
    const auto saved = m_context.save();
    if (!saved) {
        AppLogger::database().error("Failed to save settings: %s", saved.error().localizedDescription());
        return;
    }
    if (fallbackWasEdited()) {
        // The edits live only in a record the store never saw; saying "saved" would lose them
        // silently.
        AppLogger::database().error(
            "Failed to save settings: %s",
            QStringLiteral("The settings could not be read from the store, so changes to them were not saved"));
        return;
    }
    if (onSettingsChanged)
        onSettingsChanged();
}

void SettingsRepository::resetToDefaults()
{
    const auto settings = getSettings();
    SettingsDefaults::applyResetValues(*settings);
    saveSettings();
}

} // namespace quorbi
