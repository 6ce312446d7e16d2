/*
 * Moves the whole configuration between the store and a JSON file in the home directory. Exports
 * read the store, copy an existing file into the backup folder and then write atomically. An
 * import is two calls: importConfig reads and checks a file without touching the store, and
 * applyConfig carries the resulting document into the context and saves or rolls back. The
 * hot-keys-only export patches the existing file's JSON in place of building a new document. The
 * helpers at the top hold the matching by id, the duplicate checks and the patching.
 */
#include "services/DefaultConfigurationService.h"

#include "base/WorkerTask.h"

#include "model/ConfigDataBuilder.h"
#include "model/ExportRecordConversion.h"
#include "model/MainThread.h"
#include "platform/json/JsonDecoder.h"
#include "platform/json/JsonTextForm.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriter.h"
#include "services/AtomicFileWriter.h"
#include "services/OrderedFetch.h"
#include "shared/AppLogger.h"
#include "shared/config/ConfigDecodeFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quorbi {

namespace {

// Handed to ConfigDataBuilder::build with each full export.
const QString exportSource = QStringLiteral("manual");

// Whether anything, a dangling link too, has this name.
bool pathTaken(const QString& path)
{
    // exists() follows a link to its target and is false when the target is gone, so links are
    // asked for separately.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// ---- applying a document -------------------------------------------------------------------

template <typename Record> struct PassOutcome {
    // Holds the records the pass made. Those it updated or removed are not reported.
    std::vector<std::shared_ptr<Record>> inserted;
};

// One kind's replace pass, in the context only: stored records the document names are updated,
// the others it lists are made and inserted, and stored records it does not list are removed.
// Matching is by `id` alone; of stored records sharing an id the first receives the update.
template <typename Record, typename Data, typename Update, typename Make>
store::StoreResult<PassOutcome<Record>> replaceRecords(store::ModelContext& context, const QList<Data>& documentRecords,
                                                       OrderedFetch::Records<Record> storedRecords, Update update,
                                                       Make make)
{
    if (!storedRecords)
        return storedRecords.error();
    const std::vector<std::shared_ptr<Record>>& stored = storedRecords.value();

    // The first stored record with an id wins the lookup entry. A later one with the same id gets
    // no update, but is not removed either as long as the document lists that id.
    QHash<QUuid, std::shared_ptr<Record>> lookup;
    lookup.reserve(static_cast<qsizetype>(stored.size()));
    for (const std::shared_ptr<Record>& record : stored) {
        if (!lookup.contains(record->id()))
            lookup.insert(record->id(), record);
    }

    PassOutcome<Record> outcome;
    // Collects the ids the document names, whether they led to an update or an insert; the removal
    // loop below spares stored records with these ids. With A and B stored and B and C in the
    // document, B is updated, C inserted and A removed.
    QSet<QUuid> listed;
    for (const Data& data : documentRecords) {
        listed.insert(data.id);
        if (const auto found = lookup.constFind(data.id); found != lookup.constEnd()) {
            update(data, **found);
            continue;
        }
        // A new record is not added to the lookup, so an id listed twice with no stored match
        // would be inserted twice. importConfig refuses such documents before they get here.
        std::shared_ptr<Record> record = make(data);
        // A refused insert stops the pass halfway, with earlier updates and inserts still in the
        // context. applyConfig rolls these back.
        if (!context.insert(record)) {
            return store::StoreError{store::StoreError::Kind::InvalidSchema,
                                     QStringLiteral("A record of the document cannot be added to this store")};
        }
        outcome.inserted.push_back(std::move(record));
    }
    // Walks the records fetched before the pass began, so records inserted above are not
    // considered for removal.
    for (const std::shared_ptr<Record>& record : stored) {
        if (!listed.contains(record->id()))
            context.remove(record);
    }
    return outcome;
}

// What an apply changed, for the evictions that follow a successful save.
struct AppliedChanges {
    // The bundle identifiers of shortcuts the apply inserted, without those that have none.
    QStringList insertedApplications;
};

// Runs one pass when the document carries the collection; an empty collection is logged and
// skipped so that a hand-edited empty list never wipes a kind.
template <typename Record, typename Data, typename Fetch, typename Update, typename Make>
std::optional<store::StoreError> runPass(store::ModelContext& context, const std::optional<QList<Data>>& collection,
                                         const char* emptyText, Fetch fetch, Update update, Make make,
                                         std::vector<std::shared_ptr<Record>>* inserted = nullptr)
{
    // A document without the collection says nothing about this kind, so its stored records stay
    // as they are. This is not a failure and is not logged.
    if (!collection)
        return std::nullopt;
    if (collection->isEmpty()) {
        AppLogger::config().error(emptyText);
        return std::nullopt;
    }
    // The fetch happens here, after both early returns, so a skipped kind is not read from the
    // store at all. Its error comes back as the pass's error.
    auto outcome = replaceRecords<Record>(context, *collection, fetch(context), update, make);
    if (!outcome)
        return outcome.error();
    if (inserted)
        *inserted = std::move(outcome.value().inserted);
    return std::nullopt;
}

// Edits the settings record and then runs one pass per kind, without saving. It stops at the first
// failing pass and leaves the changes made so far in the context, so the caller must roll back on
// an error and save on success.
base::Result<AppliedChanges, store::StoreError> applyToContext(store::ModelContext& context, const ConfigData& config,
                                                               AppSettings& settings,
                                                               const WorkspaceIconProvider& icons)
{
    AppliedChanges changes;
    ConfigDataBuilder::apply(config, settings, icons);

    // ExportRecordConversion::apply takes several kinds of record, so its bare name would not tell
    // the template which one is meant. The lambda's parameter types settle that.
    const auto applyRing = [](const RingData& data, Ring& ring) { ExportRecordConversion::apply(data, ring); };
    if (auto failed = runPass<Ring>(context, config.rings,
                                    "Config rings array is empty; skipping to avoid deleting existing rings",
                                    OrderedFetch::rings, applyRing, ExportRecordConversion::makeRing))
        return *failed;

    // Shortcuts are the one kind whose new records are collected, because their applications'
    // cached icons have to be evicted after the save.
    std::vector<std::shared_ptr<Shortcut>> newShortcuts;
    const auto applyShortcut = [&icons](const ShortcutData& data, Shortcut& shortcut) {
        ExportRecordConversion::apply(data, shortcut, icons);
    };
    const auto makeShortcut = [&icons](const ShortcutData& data) {
        return ExportRecordConversion::makeShortcut(data, icons);
    };
    if (auto failed = runPass<Shortcut>(
            context, config.shortcuts, "Config shortcuts array is empty; skipping to avoid deleting existing shortcuts",
            OrderedFetch::shortcuts, applyShortcut, makeShortcut, &newShortcuts))
        return *failed;
    // A shortcut without a bundle identifier adds nothing to the list, as there is no application
    // to evict an icon for.
    for (const auto& shortcut : newShortcuts) {
        if (const auto identifier = shortcut->bundleIdentifier())
            changes.insertedApplications << *identifier;
    }

    const auto applyWebsite = [](const SavedWebsiteData& data, SavedWebsite& website) {
        ExportRecordConversion::apply(data, website);
    };
    if (auto failed =
            runPass<SavedWebsite>(context, config.savedWebsites,
                                  "Config websites array is empty; skipping to avoid deleting existing websites",
                                  OrderedFetch::savedWebsites, applyWebsite, ExportRecordConversion::makeSavedWebsite))
        return *failed;

    const auto applyMenu = [](const MenuData& data, Menu& menu) { ExportRecordConversion::apply(data, menu); };
    if (auto failed = runPass<Menu>(context, config.menus,
                                    "Config menus array is empty; skipping to avoid deleting existing menus",
                                    OrderedFetch::menus, applyMenu, ExportRecordConversion::makeMenu))
        return *failed;

    // A saved command has no update date; its id and creation date stay.
    const auto applyCommand = [](const SavedTerminalCommandData& data, SavedTerminalCommand& command) {
        command.setName(data.name);
        command.setCommand(data.command);
        command.setTerminalApp(data.terminalApp);
        command.setIconData(data.iconData);
    };
    if (auto failed = runPass<SavedTerminalCommand>(
            context, config.savedTerminalCommands,
            "Config terminal commands array is empty; skipping to avoid deleting existing commands",
            OrderedFetch::savedTerminalCommands, applyCommand, ExportRecordConversion::makeSavedTerminalCommand))
        return *failed;

    const auto applyFile = [](const SavedFileData& data, SavedFile& file) {
        ExportRecordConversion::apply(data, file);
    };
    if (auto failed = runPass<SavedFile>(context, config.savedFiles,
                                         "Config files array is empty; skipping to avoid deleting existing files",
                                         OrderedFetch::savedFiles, applyFile, ExportRecordConversion::makeSavedFile))
        return *failed;

    return changes;
}

// ---- validation ----------------------------------------------------------------------------

QString menuIdText(const std::optional<QUuid>& menuId)
{
    // Rings and shortcuts without a menu share the text "nil", so the duplicate checks treat them
    // as one group of their own.
    return menuId ? json::JsonTextForm::uuidText(*menuId) : QStringLiteral("nil");
}

// Groups by a key in the order the keys first appear, and tells which groups hold a repeat.
class DuplicateFinder {
public:
    // Adds a value to its key's group and marks the group when the value was already there. After
    // ("A", 1), ("B", 1) and ("A", 1) group A is marked and B is not, since equal values in
    // different groups do not clash.
    void add(const QString& groupKey, qint64 value)
    {
        auto found = m_groupByKey.constFind(groupKey);
        if (found == m_groupByKey.constEnd()) {
            // The map stores a position in m_groups, not a pointer, because the vector may move
            // its groups when it grows.
            found = m_groupByKey.insert(groupKey, static_cast<int>(m_groups.size()));
            m_groups.push_back({groupKey, {}, false});
        }
        Group& group = m_groups[static_cast<std::size_t>(*found)];
        if (group.values.contains(value))
            group.repeated = true;
        group.values.insert(value);
    }

    // The keys of the groups with a repeated value, in order of first appearance.
    QStringList repeatedGroups() const
    {
        QStringList keys;
        for (const Group& group : m_groups) {
            if (group.repeated)
                keys << group.key;
        }
        return keys;
    }

private:
    // One key with the distinct values seen for it. Once repeated is set it stays set, so a key is
    // reported once however many repeats it has.
    struct Group {
        QString key;
        QSet<qint64> values;
        bool repeated;
    };
    QHash<QString, int> m_groupByKey;
    // Keeps the order of first appearance, which the hash above does not have; the issues are
    // listed in this order.
    std::vector<Group> m_groups;
};

// One issue per id that the collection lists more than once, in the order the repeats appear.
template <typename Data>
void addRepeatedIds(QStringList& issues, const std::optional<QList<Data>>& collection, const char* kind)
{
    if (!collection)
        return;
    // Two sets keep an id from being reported again at its third and later appearance: the ids X,
    // X, X, Y, Y give two issues, one for X and one for Y.
    QSet<QUuid> seen;
    QSet<QUuid> reported;
    for (const Data& data : *collection) {
        if (!seen.contains(data.id)) {
            seen.insert(data.id);
        } else if (!reported.contains(data.id)) {
            reported.insert(data.id);
            issues << QStringLiteral("Duplicate %1 id found: %2")
                          .arg(QLatin1String(kind), json::JsonTextForm::uuidText(data.id));
        }
    }
}

// Records are matched by id when a document is applied, so an id listed twice would leave two
// records sharing it, and every later apply would add to them.
QStringList repeatedIdIssues(const ConfigData& config)
{
    QStringList issues;
    addRepeatedIds(issues, config.rings, "ring");
    addRepeatedIds(issues, config.shortcuts, "shortcut");
    addRepeatedIds(issues, config.savedWebsites, "website");
    addRepeatedIds(issues, config.menus, "menu");
    addRepeatedIds(issues, config.savedTerminalCommands, "terminal command");
    addRepeatedIds(issues, config.savedFiles, "file");
    return issues;
}

// ---- the hot-keys-only patch ---------------------------------------------------------------

template <typename T> void setOrRemove(json::JsonValue& object, const QString& key, const std::optional<T>& value)
{
    // Removing the member matters as much as setting it: a value left from an earlier export would
    // otherwise come back with the next import.
    if (value)
        object.set(key, json::JsonValue(*value));
    else
        object.remove(key);
}

// Sets or removes "hotkey" of every element of the list under `listKey` whose "id" text names a
// stored record. Left alone when the value is not a list of objects.
// How many elements of a patched list carry a text id, and how many of those name a stored record.
struct PatchedIds {
    // exportHotkeysOnly adds up both counts over shortcuts and menus to tell whether the file
    // still describes the stored records.
    int listed = 0;
    int matched = 0;
};

PatchedIds patchHotkeys(json::JsonValue& document, const QString& listKey,
                        const QHash<QString, std::optional<QString>>& hotkeyById)
{
    PatchedIds ids;
    json::JsonValue* list = document.member(listKey);
    if (!list || !list->isArray())
        return ids;
    // Looks at the whole list before changing any of it, so a list with one element that is not an
    // object is left entirely as it was. Its counts then stay at zero.
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (!list->at(i).isObject())
            return ids;
    }
    const QString idKey = QStringLiteral("id");
    const QString hotkeyKey = QStringLiteral("hotkey");
    for (qsizetype i = 0; i < list->size(); ++i) {
        json::JsonValue& element = list->at(i);
        // Elements with no id, or with an id that is not text, are passed over and not counted.
        const json::JsonValue* id = element.member(idKey);
        if (!id || id->type() != json::JsonValue::Type::string)
            continue;
        ++ids.listed;
        // The lookup compares text exactly, so an id in the file must be spelled as
        // JsonTextForm::uuidText spells it to match.
        const auto found = hotkeyById.constFind(id->toString());
        if (found == hotkeyById.constEnd())
            continue;
        ++ids.matched;
        // The map's value is itself optional: a stored record without a hot key is found here and
        // has its "hotkey" removed, while an element that names no stored record was skipped above
        // and keeps its own.
        setOrRemove(element, hotkeyKey, *found);
    }
    return ids;
}

// Maps each record's id text to its hot key, and keeps records without one as entries with an
// empty optional. When ids repeat the first record counts, as it does in replaceRecords.
template <typename Record>
QHash<QString, std::optional<QString>> hotkeysById(const std::vector<std::shared_ptr<Record>>& records)
{
    QHash<QString, std::optional<QString>> map;
    for (const auto& record : records) {
        const QString id = json::JsonTextForm::uuidText(record->id());
        if (!map.contains(id))
            map.insert(id, record->hotkey());
    }
    return map;
}

} // namespace

// The context, icon provider, icon cache and clock are kept by reference and must outlive the
// service. The home directory is a parameter, so both the file and the backup folder can be placed
// elsewhere.
DefaultConfigurationService::DefaultConfigurationService(store::ModelContext& context,
                                                         const WorkspaceIconProvider& icons,
                                                         IconDataCacheEvicting& iconCache, const base::WallClock& clock,
                                                         QString homeDirectory)
    : m_context(context)
    , m_icons(icons)
    , m_iconCache(iconCache)
    , m_clock(clock)
    , m_homeDirectory(std::move(homeDirectory))
{
}

QString DefaultConfigurationService::defaultConfigPath() const
{
    return QDir(m_homeDirectory).filePath(configFileName);
}

QString DefaultConfigurationService::backupFolderPath() const
{
    return QDir(m_homeDirectory).filePath(backupFolderName);
}

// ---- export ----------------------------------------------------------------------------------

base::Result<QString, ConfigurationError>
DefaultConfigurationService::exportConfig(const AppSettings& settings, const std::optional<QString>& destination)
{
    assertMainThread();
    const QString target = destination.value_or(defaultConfigPath());
    const auto fail = [](const QString& description) -> base::Result<QString, ConfigurationError> {
        AppLogger::config().error("Failed to export config: %@", description);
        return ConfigurationError::exportFailed(description);
    };

    // A kind that cannot be read must not be written as if the store held none of it.
    auto rings = OrderedFetch::rings(m_context);
    // Each read depends on the one before it and otherwise passes the earlier error along, so
    // files ends up with the first failure and the single test below covers all six reads.
    auto shortcuts = rings ? OrderedFetch::shortcuts(m_context) : rings.error();
    auto websites = shortcuts ? OrderedFetch::savedWebsites(m_context) : shortcuts.error();
    auto menus = websites ? OrderedFetch::menus(m_context) : websites.error();
    auto commands = menus ? OrderedFetch::savedTerminalCommands(m_context) : menus.error();
    auto files = commands ? OrderedFetch::savedFiles(m_context) : commands.error();
    if (!files)
        return fail(files.error().localizedDescription());

    const ConfigData config =
        ConfigDataBuilder::build(settings, rings.value(), shortcuts.value(), websites.value(), menus.value(),
                                 commands.value(), files.value(), exportSource, m_clock.now());

    // Issues are logged but do not stop the export, so the user can still get the data out of a
    // store with inconsistencies.
    const QStringList issues = validateConfig(config);
    if (!issues.isEmpty())
        AppLogger::config().error("Export validation found issues: %s", issues.join(QStringLiteral(", ")));

    // The copy comes before the write, and its failure ends the export with the old file
    // untouched. A first export to a new path needs no backup.
    if (pathTaken(target)) {
        if (auto backup = createConfigBackup(target); !backup)
            return fail(backup.error());
    }

    auto bytes = config.encode();
    if (!bytes)
        return fail(bytes.error().description());
    // Up to this call the target has not been changed; an encoding failure above leaves it as it
    // was, though a backup may already have been made.
    if (auto failed = AtomicFileWriter::write(target, bytes.value()))
        return fail(*failed);

    AppLogger::config().info("Config exported successfully to: %s", target);
    return target;
}

// ---- import ----------------------------------------------------------------------------------

base::Result<ConfigData, ConfigurationError>
DefaultConfigurationService::importConfig(const std::optional<QString>& source)
{
    assertMainThread();
    const QString path = source.value_or(defaultConfigPath());
    const auto fail = [](const ConfigurationError& error) -> base::Result<ConfigData, ConfigurationError> {
        AppLogger::config().error("Config import failed: %@", error.errorDescription());
        return error;
    };

    // A dangling link counts as present, so it gets past this test and is reported by open as a
    // failed import, not as a missing file.
    if (!pathTaken(path))
        return fail(ConfigurationError::fileNotFound(path));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ConfigurationError::importFailed(file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns the bytes it managed to read even when it breaks off, so the error state has
    // to be asked before they are decoded.
    if (file.error() != QFileDevice::NoError)
        return fail(ConfigurationError::importFailed(file.errorString()));

    AppLogger::config().info("🔍 Starting config import from: %s", path);
    AppLogger::config().info("   File size: %ld bytes", bytes.size());

    auto decoded = ConfigData::fromJson(bytes);
    if (!decoded) {
        const json::JsonDecodeError& error = decoded.error();
        // A missing key also gets its name and its path in the document logged, since the error
        // returned to the caller is reduced to a field and a detail.
        if (error.kind == json::JsonDecodeError::Kind::keyNotFound) {
            AppLogger::config().error("❌ IMPORT FAIL - Missing key: '%s'", error.key);
            AppLogger::config().error("   Context: %s", error.pathText());
        }
        const ConfigDecodeFailure failure = ConfigDecodeFailure::fromError(error);
        return fail(ConfigurationError::decodingFailed(failure.field, failure.detail));
    }
    const ConfigData& config = decoded.value();

    // An absent collection is logged as 0, the same as an empty one.
    const auto count = [](const auto& collection) -> qint64 { return collection ? collection->size() : 0; };
    AppLogger::config().info("✅ IMPORT DECODE SUCCESS");
    AppLogger::config().info("   Version: %s", config.version.value_or(QStringLiteral("nil")));
    AppLogger::config().info("   Rings: %ld", count(config.rings));
    AppLogger::config().info("   Shortcuts: %ld", count(config.shortcuts));
    AppLogger::config().info("   Websites: %ld", count(config.savedWebsites));
    AppLogger::config().info("   Menus: %ld", count(config.menus));
    AppLogger::config().info("   Terminal Commands: %ld", count(config.savedTerminalCommands));

    // The version can be dereferenced here because an absent one counts as supported, so a refused
    // version has a text.
    if (!isSupportedConfigVersion(config.version))
        return fail(ConfigurationError::unsupportedVersion(*config.version));
    // Repeated ids are the one validation issue that blocks an import; the others in
    // validateConfig are not checked here.
    if (const QStringList repeated = repeatedIdIssues(config); !repeated.isEmpty())
        return fail(ConfigurationError::validationFailed(repeated));

    AppLogger::config().info("Config imported successfully from: %s", path);
    // Moves the document out of the result. The config reference points into it and must not be
    // used after this.
    return std::move(decoded).value();
}

// A document without a version is taken as "1.0". The comparison is by exact text, so "2" or
// "2.0.0" is not supported.
bool DefaultConfigurationService::isSupportedConfigVersion(const std::optional<QString>& version)
{
    const QString text = version.value_or(QStringLiteral("1.0"));
    return text == QStringLiteral("1.0") || text == QStringLiteral("2.0");
}

// Collects every issue it finds and returns an empty list when there is none. It changes nothing
// and leaves it to the caller to decide what an issue means; exportConfig just logs them.
QStringList DefaultConfigurationService::validateConfig(const ConfigData& config) const
{
    QStringList issues;
    if (config.globalHotkey.isEmpty())
        issues << QStringLiteral("Global hotkey is empty");

    if (config.rings) {
        if (config.rings->isEmpty())
            issues << QStringLiteral("Rings array is present but empty");
        // A ring index has to be unique within its menu, not in the whole document: index 1 in
        // menu A and again in menu B is fine, while twice in A gives one issue for A.
        DuplicateFinder indices;
        for (const RingData& ring : *config.rings)
            indices.add(menuIdText(ring.menuId), ring.index);
        for (const QString& menu : indices.repeatedGroups())
            issues << QStringLiteral("Duplicate ring indices found for menu ") + menu;
    }

    if (config.shortcuts) {
        if (config.shortcuts->isEmpty())
            issues << QStringLiteral("Shortcuts array is present but empty");
        DuplicateFinder positions;
        // Keeps the ring index and the menu text behind each combined key, so the message need not
        // take the key apart again. Inserting the same key repeatedly stores the same pair.
        QHash<QString, std::pair<qint64, QString>> groups;
        for (const ShortcutData& shortcut : *config.shortcuts) {
            const QString menu = menuIdText(shortcut.menuId);
            // A position has to be unique within one ring of one menu, so both go into the key.
            // Position 0 in ring 1 and position 0 in ring 2 of the same menu fall into different
            // groups.
            const QString key = menu + u'/' + QString::number(shortcut.ringIndex);
            groups.insert(key, {shortcut.ringIndex, menu});
            positions.add(key, shortcut.positionInRing);
        }
        for (const QString& key : positions.repeatedGroups()) {
            const auto& [ringIndex, menu] = groups.value(key);
            issues << QStringLiteral("Duplicate positions in ring %1 for menu %2").arg(ringIndex).arg(menu);
        }
    }

    if (config.menus) {
        QSet<qint64> indices;
        bool repeated = false;
        int active = 0;
        for (const MenuData& menu : *config.menus) {
            // Menu indices are compared across the whole document, and a single issue covers any
            // number of repeats.
            repeated = repeated || indices.contains(menu.index);
            indices.insert(menu.index);
            active += menu.isActive ? 1 : 0;
        }
        if (repeated)
            issues << QStringLiteral("Duplicate menu indices found");
        // No active menu at all is not reported; the check is for two or more.
        if (active > 1)
            issues << QStringLiteral("Multiple active menus found (only one should be active)");
    }
    // The same check as importConfig makes, so an export logs the repeats that would get its file
    // refused on import.
    issues << repeatedIdIssues(config);
    return issues;
}

bool DefaultConfigurationService::configFileExists() const
{
    return pathTaken(defaultConfigPath());
}

// Hands the default file's text to done, or nothing when the file is absent, cannot be read or is
// not valid UTF-8. The text is not parsed, so a file with broken JSON still comes through.
void DefaultConfigurationService::readConfigFileText(QObject* context,
                                                     std::function<void(std::optional<QString>)> done) const
{
    // Worked out before the worker starts and captured by value, so the background function uses
    // nothing of this object.
    const QString path = defaultConfigPath();
    base::runOnWorker(
        context,
        [path]() -> std::optional<QString> {
            QFile file(path);
            if (!file.exists() || !file.open(QIODevice::ReadOnly))
                return std::nullopt;
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return std::nullopt;
            QStringDecoder decoder(QStringDecoder::Utf8);
            QString text = decoder(bytes);
            // The decoding takes place when the QString is made from the decoder's result, so the
            // error can be asked only after that line. Without this test invalid bytes would turn
            // into replacement characters unnoticed.
            if (decoder.hasError())
                return std::nullopt;
            return text;
        },
        std::move(done));
}

// ---- backups ---------------------------------------------------------------------------------

base::Result<void, QString> DefaultConfigurationService::createConfigBackup(const QString& configPath)
{
    const QString folder = backupFolderPath();
    // mkpath also makes missing parent folders. It is not called when something already has the
    // folder's name.
    if (!pathTaken(folder) && !QDir().mkpath(folder))
        return QStringLiteral("Could not create the backup folder %1").arg(folder);

    // Two backups in the same second must not collide: the second takes the next free name.
    const QString stamp = QLocale::c().toString(m_clock.now().toUTC(), QStringLiteral("yyyyMMdd'T'HH-mm-ss"));
    const QString base = QDir(folder).filePath(backupPrefix + stamp);
    QString backup = base;
    // For a stamp of 20250102T03-04-05 the first backup has no suffix, the second gets "-2" and
    // the third "-3". QFile::copy does not overwrite, so a taken name would make the backup fail.
    for (int suffix = 2; pathTaken(backup); ++suffix)
        backup = base + QStringLiteral("-%1").arg(suffix);

    QFile source(configPath);
    if (!source.copy(backup))
        return QStringLiteral("Could not copy %1 to %2: %3").arg(configPath, backup, source.errorString());
    AppLogger::config().info("Created backup at: %s", backup);

    // Pruning follows the copy, so the new backup counts among those to keep, and a failed copy
    // costs no older one.
    return pruneConfigBackups(folder, backupsToKeep);
}

// Deletes all but the newest keep entries whose names begin with the backup prefix; other entries
// in the folder are left alone. The first failed deletion ends it, with the entries deleted before
// it already gone.
base::Result<void, QString> DefaultConfigurationService::pruneConfigBackups(const QString& folder, int keep)
{
    struct Backup {
        QString path;
        QString name;
        QDateTime date; // invalid when the entry has none
    };
    std::vector<Backup> backups;
    std::error_code error;
    std::filesystem::directory_iterator entries(QFile::encodeName(folder).toStdString(), error);
    if (error)
        return QStringLiteral("Could not list %1: %2").arg(folder, QString::fromStdString(error.message()));
    for (const std::filesystem::directory_entry& entry : entries) {
        const QString name = QFile::decodeName(entry.path().filename().c_str());
        if (!name.startsWith(backupPrefix))
            continue;
        const QString path = QFile::decodeName(entry.path().c_str());
        const QFileInfo info(path);
        // Not every file system records a birth time, so the modification time stands in where it
        // is missing.
        QDateTime date = info.birthTime();
        if (!date.isValid())
            date = info.lastModified();
        backups.push_back({path, name, date});
    }

    // Newest first; entries without a date count as the oldest. Ties keep the listing's order.
    std::stable_sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        // An undated entry goes before nothing, and a dated one goes before each undated one. Two
        // undated entries are thereby equal, which keeps the ordering consistent, as the sort
        // requires.
        if (!a.date.isValid())
            return false;
        return !b.date.isValid() || a.date > b.date;
    });

    // A negative keep counts as 0, which deletes all backups. With keep at 3 and five entries,
    // those at positions 3 and 4, the two oldest, are removed; with three or fewer the loop does
    // not run.
    const std::size_t kept = static_cast<std::size_t>(std::max(keep, 0));
    for (std::size_t i = kept; i < backups.size(); ++i) {
        // Removes a file or a link, or an empty folder; never a folder's contents.
        std::filesystem::remove(QFile::encodeName(backups[i].path).toStdString(), error);
        if (error) {
            return QStringLiteral("Could not delete %1: %2")
                .arg(backups[i].path, QString::fromStdString(error.message()));
        }
        AppLogger::config().info("Deleted old backup: %s", backups[i].name);
    }
    return {};
}

// ---- applying --------------------------------------------------------------------------------

base::Result<void, store::StoreError> DefaultConfigurationService::applyConfig(const ConfigData& config,
                                                                               AppSettings& settings)
{
    assertMainThread();
    // Edits made before the apply are written first, so that a rollback takes back only what
    // the document changed.
    if (m_context.hasChanges()) {
        // If these earlier edits cannot be saved, the apply ends before the document has changed
        // anything, and without a rollback, so the edits stay in the context.
        if (auto saved = m_context.save(); !saved)
            return saved.error();
    }

    auto applied = applyToContext(m_context, config, settings, m_icons);
    if (!applied) {
        m_context.rollback();
        return applied.error();
    }
    // A failed save leaves the document's changes pending in the context, and the next save would
    // write them; hence the rollback.
    if (auto saved = m_context.save(); !saved) {
        m_context.rollback();
        return saved.error();
    }
    AppLogger::config().info("Config data applied successfully");

    const AppliedChanges& changes = applied.value();
    // Covers newly inserted shortcuts; those that were merely updated or removed cause no eviction
    // here.
    for (const QString& application : changes.insertedApplications)
        m_iconCache.evictApplicationIcon(application);
    return {};
}

// ---- hot keys only ---------------------------------------------------------------------------

base::Result<QString, ConfigurationError> DefaultConfigurationService::exportHotkeysOnly(const AppSettings& settings)
{
    assertMainThread();
    const QString target = defaultConfigPath();
    // There is nothing to patch without a file, so the whole configuration is written to the same
    // default path.
    if (!pathTaken(target)) {
        AppLogger::config().info("No existing ~/.quorbirc — falling back to full export for hotkeys save");
        return exportConfig(settings);
    }
    const auto fail = [](const QString& description) -> base::Result<QString, ConfigurationError> {
        AppLogger::config().error("Hotkeys-only export failed: %@", description);
        return ConfigurationError::exportFailed(description);
    };

    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // Closes the file before the same path is copied and replaced further down.
    file.close();

    // Parsed as plain JSON and not as ConfigData, so members that ConfigData does not know stay in
    // the file.
    auto parsed = json::JsonDecoder::parse(bytes);
    if (!parsed)
        return fail(parsed.error().description());
    if (!parsed.value().isObject())
        return ConfigurationError::exportFailed(QStringLiteral("Existing ~/.quorbirc is not a JSON object"));

    // A store that cannot be read must not pass for one without launch keys.
    auto shortcuts = OrderedFetch::shortcuts(m_context);
    if (!shortcuts)
        return fail(shortcuts.error().localizedDescription());
    auto menus = OrderedFetch::menus(m_context);
    if (!menus)
        return fail(menus.error().localizedDescription());

    json::JsonValue document = json::JsonValue::fromQJsonValue(parsed.value().object());
    // These two are set on every save, while the optional settings below are removed from the file
    // when they have no value.
    document.set(QStringLiteral("globalHotkey"), settings.globalHotkey());
    document.set(QStringLiteral("globalMouseShortcut"), settings.globalMouseShortcut());
    setOrRemove(document, QStringLiteral("runningAppsFilterHotkey"), settings.runningAppsFilterHotkey());
    setOrRemove(document, QStringLiteral("menuCycleHotkey"), settings.menuCycleHotkey());
    setOrRemove(document, QStringLiteral("modifierDoubleTapKey"), settings.modifierDoubleTapKey());
    setOrRemove(document, QStringLiteral("trackpadGestureTrigger"), settings.trackpadGestureTrigger());
    setOrRemove(document, QStringLiteral("launchKeyBadgeScale"), settings.launchKeyBadgeScale());
    setOrRemove(document, QStringLiteral("launchKeyBadgePosition"), settings.launchKeyBadgePosition());
    setOrRemove(document, QStringLiteral("launchKeyBadgeColor"), settings.launchKeyBadgeColor());
    setOrRemove(document, QStringLiteral("launchKeyBadgeHidden"), settings.launchKeyBadgeHidden());

    const PatchedIds shortcutIds = patchHotkeys(document, QStringLiteral("shortcuts"), hotkeysById(shortcuts.value()));
    // Menu hot keys too, or a later import would bring back the ones the file still holds.
    const PatchedIds menuIds = patchHotkeys(document, QStringLiteral("menus"), hotkeysById(menus.value()));
    // A file written before the menus were made anew (restoring the defaults does that) names
    // none of them: no launch key would land in it, so the save is refused, not reported done.
    if (shortcutIds.listed + menuIds.listed > 0 && shortcutIds.matched + menuIds.matched == 0)
        return ConfigurationError::exportFailed(
            QStringLiteral("Existing ~/.quorbirc holds other menus than the current ones, so no launch key could be "
                           "saved into it. Export the whole configuration instead."));

    if (auto backup = createConfigBackup(target); !backup)
        return fail(backup.error());
    // The backup is already in place here, so a failed encoding or write still leaves a copy of
    // the file, and the target is replaced only by the atomic write.
    auto written = json::JsonWriter::write(document, json::JsonWriter::Format::pretty);
    if (!written)
        return fail(written.error().description());
    if (auto failed = AtomicFileWriter::write(target, written.value()))
        return fail(*failed);

    AppLogger::config().info("Hotkeys-only patch written to: %s", target);
    return target;
}

} // namespace quorbi
