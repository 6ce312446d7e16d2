#pragma once

#include "base/Result.h"
#include "base/WallClock.h"
#include "components/Alert.h"
#include "components/AlertPresenting.h"
#include "platform/store/ModelContainer.h"
#include "services/DataBackupServiceProtocol.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorbi {

// Opens the store the whole program shares, before the event loop runs. A store that will not
// open is repaired, opened again without and with the migration plan, and as a last resort
// rescued: its records are read (read-only) into a JSON snapshot, the user is asked, the store
// is copied aside (write-ahead log included) and reset, and the snapshot is read back.
//
// Every container of the ladder is closed before the next rung and before any file is copied,
// moved or removed. Nothing is removed that has not been copied first: when the copy fails, the
// store and its companions are moved to the copy's name instead. A store stamped by a newer
// program is never changed before the user agrees to the reset.
class StartupLadder {
public:
    using BackupServiceFactory = std::function<std::unique_ptr<DataBackupServiceProtocol>()>;

    // What start-up still has to tell the user once the event loop runs.
    enum class DeferredAlert {
        none,
        dataRestored,
        restoreFailed,
    };

    // `makeBackupService` builds the snapshot service when the ladder needs one (the real
    // DataBackupService when empty).
    StartupLadder(QString storePath, AlertPresenting& alerts,
                  const base::WallClock& clock = base::SystemWallClock::shared(),
                  BackupServiceFactory makeBackupService = {});

    // The store to use, or the message of an orderly stop (see OrderlyStop).
    base::Result<std::unique_ptr<store::ModelContainer>, QString> createModelContainer();

    // One rung: opens with the migration plan or with the current schema alone, then proves
    // the store can be read. Nothing when either fails (both are logged); `openError` receives
    // why the open itself failed, when it did.
    std::unique_ptr<store::ModelContainer>
    openModelContainer(bool useMigrationPlan, std::optional<store::StoreError>* openError = nullptr) const;
    // Whether a settings record and a shortcut can be fetched, through a context of its own.
    static bool probeStoreHealth(store::ModelContainer& container);
    // Copies the store (write-ahead log included) to a free "quorbi-backup-<time>.sqlite" beside
    // it; when the copy fails, moves the store and its "-wal" and "-shm" to that name instead.
    // The path of the copy, or nothing when the store was not copied.
    std::optional<QString> createDatabaseBackup();

    const QString& storePath() const { return m_storePath; }
    bool storeExisted() const { return m_storeExisted; }
    const std::optional<QString>& snapshotPath() const { return m_snapshotPath; }
    DeferredAlert deferredAlert() const { return m_deferredAlert; }

    // Shows the deferred alert, if any, once `context`'s event loop turns (without waiting for
    // its answer). Call once, after createModelContainer succeeded.
    void showDeferredAlert(QObject* context);

    static Alert recoveryRequiredAlert(const QString& snapshotPath);
    static Alert migrationFailedAlert();
    static Alert creationFailedAlert();
    static Alert dataRestoredAlert();
    static Alert restoreFailedAlert(const QString& snapshotPath);

private:
    std::optional<QString> writeSnapshot();
    void removeStoreFiles() const;
    void removeCompanionsLeftByReading(bool walExisted, bool shmExisted) const;
    bool moveStoreAside(const QString& destination) const;
    QString freeBackupPath() const;
    std::unique_ptr<DataBackupServiceProtocol> makeBackupService() const;

    QString m_storePath;
    AlertPresenting& m_alerts;
    const base::WallClock& m_clock;
    BackupServiceFactory m_makeBackupService;
    bool m_storeExisted = false;
    std::optional<QString> m_snapshotPath;
    DeferredAlert m_deferredAlert = DeferredAlert::none;
};

} // namespace quorbi
