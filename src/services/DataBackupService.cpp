/*
 * Turns a store's records into one JSON snapshot and puts a snapshot's records back into a store.
 * An export runs from collect, which calls the make functions one after another, through the
 * encoding to a free file name and an atomic write. An import decodes the whole file before it
 * inserts anything, hands the entries to the restore functions and saves once at the end. Between
 * calls the service holds just the clock and the folder; the make and restore functions are static
 * and work on the context they are given.
 */
#include "services/DataBackupService.h"

#include "model/MainThread.h"
#include "model/RecordDataCopy.h"
#include "services/ApplicationSupport.h"
#include "services/AtomicFileWriter.h"
#include "services/OrderedFetch.h"
#include "shared/AppLogger.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace quorbi {

namespace {

// Converts a fetch result to a list in the same order, and passes a failed fetch on with its own
// error. Backup stands first among the template parameters because it cannot be deduced: callers
// name it and leave the other two to the compiler. An empty fetch gives an empty list, not an
// error.
template <typename Backup, typename Record, typename Convert>
store::StoreResult<QList<Backup>> convertAll(const OrderedFetch::Records<Record>& records, Convert convert)
{
    if (!records)
        return records.error();
    QList<Backup> backups;
    backups.reserve(static_cast<qsizetype>(records.value().size()));
    for (const auto& record : records.value())
        backups.append(convert(*record));
    return backups;
}

// A record's values with the date it was made.
template <typename Record> auto dated(const Record& record)
{
    auto data = RecordDataCopy::dataOf(record);
    // The backup type follows from what dataOf returns, so one template serves websites, menus,
    // files and commands.
    return DatedBackup<decltype(data)>{data, record.createdAt().toDateTime()};
}

// Gives a restored record the date from its snapshot entry, or the present moment when the entry
// carries none.
store::StoreDate storeDate(const std::optional<QDateTime>& date)
{
    return date ? store::StoreDate::fromDateTime(*date) : store::StoreDate::now();
}

// Qt's collation under the C locale orders digits as characters; numeric order needs a real one.
QCollator nameCollator()
{
    // A default-constructed QLocale is the program's default locale, so the order follows the
    // user's language unless that is C.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    // With numeric mode "Site 2" sorts before "Site 10"; compared character by character, "Site
    // 10" would come first.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

// The clock is kept by reference, so it must outlive the service. mkpath also succeeds when the
// folder is already there.
DataBackupService::DataBackupService(const base::WallClock& clock, QString backupDirectory)
    : m_clock(clock)
    , m_backupDirectory(std::move(backupDirectory))
{
    QDir().mkpath(m_backupDirectory);
}

QString DataBackupService::defaultBackupDirectory()
{
    return QDir(ApplicationSupport::folder()).filePath(QStringLiteral("Backups"));
}

// A store without a settings record is a success that holds no value, which collect passes on as a
// snapshot without settings; an error here means that the read failed.
store::StoreResult<std::optional<AppSettingsBackup>> DataBackupService::makeSettingsBackup(store::ModelContext& context)
{
    // The oldest record, the one the settings repository keeps when there are several.
    auto records = OrderedFetch::settings(context);
    if (!records)
        return records.error();
    if (records.value().empty())
        return std::optional<AppSettingsBackup>();
    const AppSettings& s = *records.value().front();
    AppSettings::Values v;
    v.id = s.id();
// The attribute list expands this macro once per setting, and the body uses just the name. A
// setting added to that list is therefore copied without a change here, while the id and the two
// custom data fields have lines of their own.
#define QUORBI_COPY_SETTING(name, setter, Type, key, creationValue) v.name = s.name();
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_COPY_SETTING)
#undef QUORBI_COPY_SETTING
    v.customFoldersData = s.customFoldersData();
    v.customFilesData = s.customFilesData();
    return std::optional<AppSettingsBackup>(AppSettingsBackup{v});
}

store::StoreResult<QList<RingData>> DataBackupService::makeRingBackups(store::ModelContext& context)
{
    return convertAll<RingData>(OrderedFetch::rings(context),
                                [](const Ring& ring) { return RecordDataCopy::dataOf(ring); });
}

store::StoreResult<QList<ShortcutData>> DataBackupService::makeShortcutBackups(store::ModelContext& context)
{
    return convertAll<ShortcutData>(OrderedFetch::shortcuts(context),
                                    [](const Shortcut& shortcut) { return RecordDataCopy::dataOf(shortcut); });
}

store::StoreResult<QList<DatedBackup<SavedWebsiteData>>>
DataBackupService::makeWebsiteBackups(store::ModelContext& context)
{
    store::FetchDescriptor<SavedWebsite> unordered;
    auto records = context.fetch<SavedWebsite>(unordered);
    // A failed fetch has no records to sort; it goes to convertAll as it is, which returns its
    // error.
    if (records) {
        const QCollator collator = nameCollator();
        // The sort is stable, so names the collator finds equal, such as "News" and "news", stay
        // in the order they were fetched.
        std::stable_sort(records.value().begin(), records.value().end(), [&collator](const auto& a, const auto& b) {
            return collator.compare(a->name(), b->name()) < 0;
        });
    }
    return convertAll<DatedBackup<SavedWebsiteData>>(records, dated<SavedWebsite>);
}

store::StoreResult<QList<DatedBackup<MenuData>>> DataBackupService::makeMenuBackups(store::ModelContext& context)
{
    return convertAll<DatedBackup<MenuData>>(OrderedFetch::menus(context), dated<Menu>);
}

store::StoreResult<QList<DatedBackup<SavedFileData>>> DataBackupService::makeFileBackups(store::ModelContext& context)
{
    return convertAll<DatedBackup<SavedFileData>>(OrderedFetch::savedFiles(context), dated<SavedFile>);
}

store::StoreResult<QList<DatedBackup<SavedTerminalCommandData>>>
DataBackupService::makeTerminalCommandBackups(store::ModelContext& context)
{
    return convertAll<DatedBackup<SavedTerminalCommandData>>(OrderedFetch::savedTerminalCommands(context),
                                                             dated<SavedTerminalCommand>);
}

// Gathers all kinds before it builds the result, and the first failing read ends it with that
// error. A snapshot thus never passes off an unreadable kind as an empty one.
store::StoreResult<BackupData> DataBackupService::collect(store::ModelContext& context) const
{
    auto settings = makeSettingsBackup(context);
    if (!settings)
        return settings.error();
    auto rings = makeRingBackups(context);
    if (!rings)
        return rings.error();
    auto shortcuts = makeShortcutBackups(context);
    if (!shortcuts)
        return shortcuts.error();
    auto websites = makeWebsiteBackups(context);
    if (!websites)
        return websites.error();
    auto menus = makeMenuBackups(context);
    if (!menus)
        return menus.error();
    auto files = makeFileBackups(context);
    if (!files)
        return files.error();
    auto commands = makeTerminalCommandBackups(context);
    if (!commands)
        return commands.error();

    BackupData data;
    data.version = BackupData::currentVersion;
    data.timestamp = m_clock.now();
    data.settings = settings.value();
    data.rings = rings.value();
    data.shortcuts = shortcuts.value();
    data.websites = websites.value();
    data.menus = menus.value();
    // Left out when empty, so a snapshot without them is what it always was.
    if (!files.value().isEmpty())
        data.files = files.value();
    if (!commands.value().isEmpty())
        data.terminalCommands = commands.value();
    return data;
}

// Finds a file name that nothing in the backup folder has yet. The C locale keeps the stamp's
// digits the same whatever the user's language, and the clock is read anew here, so the name can
// be slightly later than the timestamp inside the snapshot.
QString DataBackupService::freeSnapshotPath() const
{
    const QString stamp = QLocale::c().toString(m_clock.now().toLocalTime(), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QDir folder(m_backupDirectory);
    const QString base = QStringLiteral("quorbi-backup-") + stamp;
    QString path = folder.filePath(base + QStringLiteral(".json"));
    // exists() follows links and is false for a dangling one, hence the second test. With the
    // plain name and "-2" both taken, the loop ends at "-3".
    for (int suffix = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++suffix)
        path = folder.filePath(base + QStringLiteral("-%1.json").arg(suffix));
    return path;
}

// Reads and encodes everything in memory first, so a failure in either step ends the call before a
// file name is even chosen.
std::optional<QString> DataBackupService::exportData(store::ModelContext& context)
{
    assertMainThread();
    const auto fail = [](const QString& description) -> std::optional<QString> {
        AppLogger::database().error("Failed to export data: %@", description);
        return std::nullopt;
    };
    auto data = collect(context);
    if (!data)
        return fail(data.error().localizedDescription());
    auto bytes = data.value().encode();
    if (!bytes)
        return fail(bytes.error().description());
    const QString path = freeSnapshotPath();
    if (auto failed = AtomicFileWriter::write(path, bytes.value()))
        return fail(*failed);
    AppLogger::database().info("Successfully exported data to: %s", path);
    return path;
}

// Works in two stages: reading and decoding, which leave the context untouched when they fail,
// then inserting and saving, where a failed save is rolled back.
bool DataBackupService::importData(const QString& path, store::ModelContext& context)
{
    assertMainThread();
    const auto fail = [](const QString& description) {
        AppLogger::database().error("Failed to import data: %@", description);
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll reports no failure of its own and returns whatever it got, so a read that broke off
    // shows only in the file's error state.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    auto decoded = BackupData::fromJson(bytes);
    if (!decoded)
        return fail(decoded.error().description());
    const BackupData& data = decoded.value();

    if (data.settings)
        restoreSettings(*data.settings, context);
    // Menus, files and commands may be absent from a snapshot; an absent list counts as an empty
    // one.
    for (const auto& menu : data.menus.value_or(QList<DatedBackup<MenuData>>()))
        restoreMenu(menu, context);
    for (const RingData& ring : data.rings) {
        // Rings marked as auto-created are left out of the restore. A ring without the mark counts
        // as not auto-created and is restored.
        if (!ring.isAutoCreated.value_or(false))
            restoreRing(ring, context);
    }
    for (const ShortcutData& shortcut : data.shortcuts)
        restoreShortcut(shortcut, context);
    for (const auto& website : data.websites)
        restoreWebsite(website, context);
    for (const auto& savedFile : data.files.value_or(QList<DatedBackup<SavedFileData>>()))
        restoreFile(savedFile, context);
    for (const auto& command : data.terminalCommands.value_or(QList<DatedBackup<SavedTerminalCommandData>>()))
        restoreTerminalCommand(command, context);

    // This one save covers the inserts of all the loops above, so they are stored together or not
    // at all.
    if (auto saved = context.save(); !saved) {
        // Nothing of the snapshot may linger for the next save to write.
        context.rollback();
        return fail(saved.error().localizedDescription());
    }
    AppLogger::database().info("Successfully imported data from: %s", path);
    return true;
}

// Adds a new record and does not look for a settings record that is already there, which is why
// the target store should be empty.
void DataBackupService::restoreSettings(const AppSettingsBackup& backup, store::ModelContext& context)
{
    context.insert(AppSettings::create(backup.values));
}

void DataBackupService::restoreMenu(const DatedBackup<MenuData>& backup, store::ModelContext& context)
{
    // A restored menu is dated anew.
    context.insert(Menu::create(RecordDataCopy::valuesOf(backup.data)));
}

void DataBackupService::restoreRing(const RingData& backup, store::ModelContext& context)
{
    Ring::Values values = RecordDataCopy::valuesOf(backup);
    // Fixes the flag to false even when the backup has no value for it, so a restored ring counts
    // as one the user made.
    values.isAutoCreated = false;
    context.insert(Ring::create(values));
}

void DataBackupService::restoreShortcut(const ShortcutData& backup, store::ModelContext& context)
{
    context.insert(Shortcut::create(RecordDataCopy::valuesOf(backup)));
}

void DataBackupService::restoreWebsite(const DatedBackup<SavedWebsiteData>& backup, store::ModelContext& context)
{
    auto website = SavedWebsite::create(RecordDataCopy::valuesOf(backup.data));
    // create is given no date from the backup, so the date is set separately, before the record
    // enters the context.
    website->setCreatedAt(storeDate(backup.createdAt));
    context.insert(website);
}

void DataBackupService::restoreFile(const DatedBackup<SavedFileData>& backup, store::ModelContext& context)
{
    auto savedFile = SavedFile::create(RecordDataCopy::valuesOf(backup.data));
    savedFile->setCreatedAt(storeDate(backup.createdAt));
    context.insert(savedFile);
}

void DataBackupService::restoreTerminalCommand(const DatedBackup<SavedTerminalCommandData>& backup,
                                               store::ModelContext& context)
{
    auto command = SavedTerminalCommand::create(RecordDataCopy::valuesOf(backup.data));
    command->setCreatedAt(storeDate(backup.createdAt));
    context.insert(command);
}

} // namespace quorbi
