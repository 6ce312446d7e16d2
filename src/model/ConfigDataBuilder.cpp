/*
 * Translates settings between the stored record and the configuration document, in both
 * directions. build() copies the table's attributes, reduces custom entries to paths, converts
 * each record collection and then adds metadata and version. apply() walks the same table twice,
 * with overload resolution deciding which pass acts on a field, then rebuilds the custom lists
 * with icons from the provider. It does not touch the document's record collections.
 */
#include "model/ConfigDataBuilder.h"

#include "model/ExportRecordConversion.h"
#include "shared/BundleInfo.h"

namespace quorbi {

namespace {

// `Data` is named by the caller because it cannot be deduced from the arguments. An empty input
// gives no value instead of an empty list, which is what leaves the key out of the document.
template <typename Data, typename Record, typename Convert>
std::optional<QList<Data>> collection(const std::vector<std::shared_ptr<Record>>& records, Convert convert)
{
    if (records.empty())
        return std::nullopt;
    QList<Data> list;
    list.reserve(static_cast<qsizetype>(records.size()));
    // Each pointer is dereferenced unchecked, so the vectors must hold no null records.
    for (const std::shared_ptr<Record>& record : records)
        list.append(convert(*record));
    return list;
}

// Icon data of custom entries stays on the machine: the document carries paths only.
template <typename Entry> std::optional<QList<Entry>> pathsOnly(const std::vector<Entry>& entries)
{
    if (entries.empty())
        return std::nullopt;
    QList<Entry> list;
    list.reserve(static_cast<qsizetype>(entries.size()));
    for (const Entry& entry : entries)
        list.append(Entry(entry.path()));
    return list;
}

// No list and an empty list both give an empty vector, so apply() then empties the record's list
// too. The entry's own icon is not read; only its path goes into the result.
template <typename Entry>
std::vector<Entry> withWorkspaceIcons(const std::optional<QList<Entry>>& entries, const WorkspaceIconProvider& icons)
{
    std::vector<Entry> result;
    if (!entries)
        return result;
    result.reserve(static_cast<std::size_t>(entries->size()));
    for (const Entry& entry : *entries)
        result.emplace_back(entry.path(), icons.iconDataForPath(entry.path()));
    return result;
}

// The two passes of apply(), picked by the field's type (std::optional exactly for an optional
// key): required keys are always assigned, optional keys only when the document has a value, so a
// key the document leaves out never clears an attribute.
template <typename Setter, typename T> void applyRequiredKey(AppSettings& settings, Setter setter, const T& value)
{
    (settings.*setter)(value);
}

// Chosen over the overload above for a std::optional field because it is the more specialised
// template. Without it the general one would match as well and pass the optional itself to the
// setter, so a missing key could clear an attribute.
template <typename Setter, typename T> void applyRequiredKey(AppSettings&, Setter, const std::optional<T>&)
{
    // an optional key: the second pass
}

template <typename Setter, typename T> void applyOptionalKey(AppSettings&, Setter, const T&)
{
    // a required key: the first pass
}

template <typename Setter, typename T>
void applyOptionalKey(AppSettings& settings, Setter setter, const std::optional<T>& value)
{
    // This tests presence, not the value inside: an optional holding false or 0 is still assigned.
    if (value)
        (settings.*setter)(*value);
}

} // namespace

ConfigData ConfigDataBuilder::build(const AppSettings& settings, const std::vector<std::shared_ptr<Ring>>& rings,
                                    const std::vector<std::shared_ptr<Shortcut>>& shortcuts,
                                    const std::vector<std::shared_ptr<SavedWebsite>>& savedWebsites,
                                    const std::vector<std::shared_ptr<Menu>>& menus,
                                    const std::vector<std::shared_ptr<SavedTerminalCommand>>& savedTerminalCommands,
                                    const std::vector<std::shared_ptr<SavedFile>>& savedFiles,
                                    const QString& exportSource, const QDateTime& now)
{
    ConfigData config;
// The document field and the record's getter share the table's name, so one row yields one
// assignment.
#define QUORBI_EXPORT_SETTING(name, ...) config.name = settings.name();
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_EXPORT_SETTING)
#undef QUORBI_EXPORT_SETTING

    config.customFolders = pathsOnly(settings.customFolders());
    config.customFiles = pathsOnly(settings.customFiles());

    config.rings = collection<RingData>(rings, ExportRecordConversion::fromRing);
    config.shortcuts = collection<ShortcutData>(shortcuts, ExportRecordConversion::fromShortcut);
    config.savedWebsites = collection<SavedWebsiteData>(savedWebsites, ExportRecordConversion::fromSavedWebsite);
    config.menus = collection<MenuData>(menus, ExportRecordConversion::fromMenu);
    config.savedTerminalCommands =
        collection<SavedTerminalCommandData>(savedTerminalCommands, ExportRecordConversion::fromSavedTerminalCommand);
    config.savedFiles = collection<SavedFileData>(savedFiles, ExportRecordConversion::fromSavedFile);

    config.exportMetadata =
        ExportMetadata::make(now, BundleInfo::shortVersion(), BundleInfo::buildNumber(), exportSource);
    // Decided from the input vectors. One saved web site and no ring gives "2.0"; three saved
    // files and nothing else gives "1.0".
    const bool hasMenuContent = !rings.empty() || !shortcuts.empty() || !savedWebsites.empty() || !menus.empty();
    config.version = hasMenuContent ? QStringLiteral("2.0") : QStringLiteral("1.0");
    return config;
}

void ConfigDataBuilder::apply(const ConfigData& config, AppSettings& settings, const WorkspaceIconProvider& icons)
{
    // Every required key first, then every optional key, each pass in the document's key order.
#define QUORBI_APPLY_REQUIRED_KEY(name, setter, ...) applyRequiredKey(settings, &AppSettings::setter, config.name);
    // Both passes expand the whole table, and each row has an effect in just one of them.
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_APPLY_REQUIRED_KEY)
#undef QUORBI_APPLY_REQUIRED_KEY
#define QUORBI_APPLY_OPTIONAL_KEY(name, setter, ...) applyOptionalKey(settings, &AppSettings::setter, config.name);
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_APPLY_OPTIONAL_KEY)
#undef QUORBI_APPLY_OPTIONAL_KEY

    settings.setCustomFolders(withWorkspaceIcons(config.customFolders, icons));
    settings.setCustomFiles(withWorkspaceIcons(config.customFiles, icons));
    // Set unconditionally, so applying a document that changes no value still moves `updatedAt`.
    settings.setUpdatedAt(store::StoreDate::now());
}

} // namespace quorbi
