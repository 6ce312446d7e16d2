#pragma once

#include "base/WallClock.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreResult.h"
#include "services/BackupData.h"
#include "services/DataBackupServiceProtocol.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorbi {

// The rescue snapshot of a store that cannot be opened: export writes the settings record,
// menus, rings, shortcuts, saved web sites, saved files and saved terminal commands into one
// JSON file in "Backups" of the program's data folder, and import refills a fresh store from
// such a file. Used on the GUI thread during start-up only; nothing is thrown, failures are
// logged under "database".
class DataBackupService : public DataBackupServiceProtocol {
public:
    using AppSettingsBackup = quorbi::AppSettingsBackup;
    using BackupData = quorbi::BackupData;

    // Creates the folder; a failure to do so shows only when an export cannot write.
    explicit DataBackupService(const base::WallClock& clock = base::SystemWallClock::shared(),
                               QString backupDirectory = defaultBackupDirectory());

    // "Backups" in the program's data folder.
    static QString defaultBackupDirectory();
    const QString& backupDirectory() const { return m_backupDirectory; }

    // Writes "quorbi-backup-<yyyy-MM-dd_HH-mm-ss>.json" (local time; "-2", "-3", ... before
    // ".json" when the name is taken) atomically, and returns its path; nothing when any read,
    // the encoding or the write failed, and then no file was written.
    std::optional<QString> exportData(store::ModelContext& context) override;
    // Inserts every record of the snapshot into `context` (which should belong to an empty
    // store) and saves once. False when the file cannot be read or decoded or the save fails;
    // the context is then left without any of the snapshot's records.
    bool importData(const QString& path, store::ModelContext& context) override;

    // The collectors; each fails with the store's error.
    static store::StoreResult<std::optional<AppSettingsBackup>> makeSettingsBackup(store::ModelContext& context);
    // Every value of every record, the icons too.
    static store::StoreResult<QList<RingData>> makeRingBackups(store::ModelContext& context);
    static store::StoreResult<QList<ShortcutData>> makeShortcutBackups(store::ModelContext& context);
    // By name, case ignored and digit runs compared by value, in the user's locale (English
    // when the locale is C, whose collation has no numeric order).
    static store::StoreResult<QList<DatedBackup<SavedWebsiteData>>> makeWebsiteBackups(store::ModelContext& context);
    static store::StoreResult<QList<DatedBackup<MenuData>>> makeMenuBackups(store::ModelContext& context);
    static store::StoreResult<QList<DatedBackup<SavedFileData>>> makeFileBackups(store::ModelContext& context);
    static store::StoreResult<QList<DatedBackup<SavedTerminalCommandData>>>
    makeTerminalCommandBackups(store::ModelContext& context);

    // The restorers: each inserts one new record into `context`.
    static void restoreSettings(const AppSettingsBackup& backup, store::ModelContext& context);
    static void restoreMenu(const DatedBackup<MenuData>& backup, store::ModelContext& context);
    static void restoreRing(const RingData& backup, store::ModelContext& context);
    static void restoreShortcut(const ShortcutData& backup, store::ModelContext& context);
    static void restoreWebsite(const DatedBackup<SavedWebsiteData>& backup, store::ModelContext& context);
    static void restoreFile(const DatedBackup<SavedFileData>& backup, store::ModelContext& context);
    static void restoreTerminalCommand(const DatedBackup<SavedTerminalCommandData>& backup,
                                       store::ModelContext& context);

private:
    store::StoreResult<BackupData> collect(store::ModelContext& context) const;
    QString freeSnapshotPath() const;

    const base::WallClock& m_clock;
    QString m_backupDirectory;
};

} // namespace quorbi
