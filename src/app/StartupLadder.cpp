/*
 * Gets the program a readable store, trying the gentlest way first. createModelContainer() drives
 * everything: it opens the store, repairs it and opens it again, then takes a snapshot, asks the
 * user, puts the old files aside, opens an empty store and imports the snapshot. Each attempt goes
 * through openModelContainer(), which also probes the store by reading from it. m_storeExisted and
 * m_snapshotPath choose the alert and the later steps, and m_deferredAlert keeps the outcome until
 * showDeferredAlert() can show it in a running event loop.
 */
#include "app/StartupLadder.h"

#include "model/AppMigrationPlan.h"
#include "model/AppSettings.h"
#include "model/CurrentSchema.h"
#include "model/Shortcut.h"
#include "model/StoreSchemaRepair.h"
#include "platform/store/StoreFiles.h"
#include "services/DataBackupService.h"
#include "shared/AppLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace quorbi {

namespace {

const QString walSuffix = QStringLiteral("-wal");
const QString shmSuffix = QStringLiteral("-shm");

// The link test makes a dangling link count as taken too, although there is no file behind it.
bool isTaken(const QString& path)
{
    return store::StoreFiles::kindOf(path) != store::StoreFiles::Kind::missing || QFileInfo(path).isSymLink();
}

} // namespace

// The alerts and the clock are kept by reference and must outlive the ladder.
StartupLadder::StartupLadder(QString storePath, AlertPresenting& alerts, const base::WallClock& clock,
                             BackupServiceFactory makeBackupService)
    : m_storePath(std::move(storePath))
    , m_alerts(alerts)
    , m_clock(clock)
    , m_makeBackupService(std::move(makeBackupService))
{
}

// Called once for the export and again for the import, so the two may use different objects. A
// factory that is set must return a service, as both callers use it at once.
std::unique_ptr<DataBackupServiceProtocol> StartupLadder::makeBackupService() const
{
    if (m_makeBackupService)
        return m_makeBackupService();
    // The snapshots go to "Backups" beside the store (the program's data folder).
    return std::make_unique<DataBackupService>(
        m_clock, QFileInfo(m_storePath).absoluteDir().filePath(QStringLiteral("Backups")));
}

base::Result<std::unique_ptr<store::ModelContainer>, QString> StartupLadder::createModelContainer()
{
    // A folder that cannot be made shows in the open's own error.
    store::StoreFiles::makePrivateFolder(QFileInfo(m_storePath).absolutePath());
    // These three are recorded before the first open, because opening can create the files and
    // would hide what was there before.
    m_storeExisted = isTaken(m_storePath);
    const bool walExisted = isTaken(m_storePath + walSuffix);
    const bool shmExisted = isTaken(m_storePath + shmSuffix);
    m_snapshotPath.reset();
    m_deferredAlert = DeferredAlert::none;

    // Stays empty when the store opened but failed the health probe; such a store does not count
    // as newer and gets the repair.
    std::optional<store::StoreError> firstError;
    if (auto container = openModelContainer(true, &firstError))
        return container;

    if (m_storeExisted) {
        // The column repair would add columns to a store that a newer program wrote, and every
        // open refuses such a store anyway: it goes straight to the rescue.
        const bool newer = firstError && firstError->kind == store::StoreError::Kind::NewerThanProgram;
        if (!newer) {
            StoreSchemaRepair::repairMissingColumns(m_storePath);
            if (auto container = openModelContainer(false))
                return container;
            // The migration plan gets a second try, now on a store whose missing columns may have
            // been added.
            if (auto container = openModelContainer(true))
                return container;
        }
        m_snapshotPath = writeSnapshot();
        // Must follow writeSnapshot(), whose read-only container is closed by the time it returns,
        // and precede the alert, since the user may decline.
        removeCompanionsLeftByReading(walExisted, shmExisted);
    }

    // A snapshot promises a restore, an existing store without one can only be reset, and with no
    // store at all it is the creation that failed.
    Alert alert;
    if (m_snapshotPath)
        alert = recoveryRequiredAlert(*m_snapshotPath);
    else if (m_storeExisted)
        alert = migrationFailedAlert();
    else
        alert = creationFailedAlert();
    // Answer 0 is the first button, which in all three alerts means going on; any other answer
    // leaves the store as it is.
    if (m_alerts.runModal(alert) != 0)
        return QStringLiteral("Database recovery declined by user");

    // Three cases: copied goes on; not copied but moved aside leaves both names free and goes on
    // too; neither stops here with the files in place.
    if (m_storeExisted) {
        // Not copied, and the store or its log not moved aside either: resetting now would
        // lose the only copy. (The index file holds nothing the log does not.)
        if (!createDatabaseBackup() && (isTaken(m_storePath) || isTaken(m_storePath + walSuffix))) {
            return QStringLiteral("Could not create fresh ModelContainer: ")
                + QStringLiteral("the store at %1 could not be copied or moved aside").arg(m_storePath);
        }
    }
    // After a successful copy the old store is still at its path, and the open below would find it
    // instead of starting empty.
    removeStoreFiles();

    // A new store has nothing to migrate, so the current schema is enough.
    auto fresh = store::ModelContainer::open(m_storePath, CurrentSchema::schema());
    if (!fresh)
        return QStringLiteral("Could not create fresh ModelContainer: ") + fresh.error().localizedDescription();

    // A failed import does not stop the start: the empty store is used, and m_snapshotPath stays
    // set so that the alert can name the file.
    if (m_snapshotPath) {
        auto service = makeBackupService();
        if (service->importData(*m_snapshotPath, fresh.value()->mainContext())) {
            m_deferredAlert = DeferredAlert::dataRestored;
        } else {
            AppLogger::database().error("Failed to restore data from JSON backup");
            m_deferredAlert = DeferredAlert::restoreFailed;
        }
    }
    return std::move(fresh.value());
}

std::unique_ptr<store::ModelContainer>
StartupLadder::openModelContainer(bool useMigrationPlan, std::optional<store::StoreError>* openError) const
{
    auto opened = useMigrationPlan ? store::ModelContainer::open(m_storePath, AppMigrationPlan::plan())
                                   : store::ModelContainer::open(m_storePath, CurrentSchema::schema());
    if (!opened) {
        AppLogger::database().error("ModelContainer open failed (useMigrationPlan: %{bool}d): %s", useMigrationPlan,
                                    opened.error().localizedDescription());
        if (openError)
            *openError = opened.error();
        return nullptr;
    }
    std::unique_ptr<store::ModelContainer> container = std::move(opened.value());
    if (!probeStoreHealth(*container)) {
        AppLogger::database().error("Store opened but failed health probe (useMigrationPlan: %{bool}d)",
                                    useMigrationPlan);
        // The container is destroyed on return, which closes the store before the next rung
        // touches its files.
        return nullptr;
    }
    return container;
}

// Opening alone does not prove that the tables can be read. Only an error counts as failure: an
// empty result is healthy, and one record of each type is enough.
bool StartupLadder::probeStoreHealth(store::ModelContainer& container)
{
    std::unique_ptr<store::ModelContext> context = container.makeContext();
    std::optional<store::StoreError> failure;
    if (auto settings = context->fetch<AppSettings>({.predicate = {}, .sortBy = {}, .fetchLimit = 1}); !settings)
        failure = settings.error();
    else if (auto shortcuts = context->fetch<Shortcut>({.predicate = {}, .sortBy = {}, .fetchLimit = 1}); !shortcuts)
        failure = shortcuts.error();
    if (failure) {
        AppLogger::database().error("Store health probe failed: %s", failure->localizedDescription());
        return false;
    }
    return true;
}

// Nothing is returned when the store cannot be opened or exported, and the user then gets the
// alert without a snapshot.
std::optional<QString> StartupLadder::writeSnapshot()
{
    // Read-only: the user has not agreed to anything yet, so the store must stay as it is.
    auto opened = store::ModelContainer::openReadOnly(m_storePath, CurrentSchema::schema());
    if (!opened) {
        AppLogger::database().error("Failed to export data to JSON: %@", opened.error().localizedDescription());
        return std::nullopt;
    }
    auto service = makeBackupService();
    return service->exportData(opened.value()->mainContext());
}

QString StartupLadder::freeBackupPath() const
{
    // The C locale keeps the file name the same whatever language the user has set.
    const QString stamp = QLocale::c().toString(m_clock.now().toLocalTime(), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QDir folder = QFileInfo(m_storePath).absoluteDir();
    const QString base = QStringLiteral("quorbi-backup-") + stamp;
    // A name counts as taken when its companions' names are, so a moved store never lands on
    // somebody else's log.
    const auto taken = [](const QString& path) {
        return isTaken(path) || isTaken(path + walSuffix) || isTaken(path + shmSuffix);
    };
    QString path = folder.filePath(base + QStringLiteral(".sqlite"));
    // The first name has no number; if it is taken, "-2" is tried, then "-3", until one is free.
    for (int suffix = 2; taken(path); ++suffix)
        path = folder.filePath(base + QStringLiteral("-%1.sqlite").arg(suffix));
    return path;
}

std::optional<QString> StartupLadder::createDatabaseBackup()
{
    if (store::StoreFiles::kindOf(m_storePath) == store::StoreFiles::Kind::missing)
        return std::nullopt;
    const QString destination = freeBackupPath();
    const auto copied = store::ModelContainer::copyStore(m_storePath, destination);
    if (copied)
        return destination;
    AppLogger::database().error("Failed to create database backup: %@", copied.error().localizedDescription());
    // The outcome of the move is not returned; the caller finds it by checking whether the store
    // and its log are still there.
    moveStoreAside(destination);
    return std::nullopt;
}

bool StartupLadder::moveStoreAside(const QString& destination) const
{
    // The main file first: when it cannot move, its companions stay with it.
    if (!QFile::rename(m_storePath, destination)) {
        AppLogger::database().error("Failed to move the store aside to %s", destination);
        return false;
    }
    // The companions take the new name with the same suffix, because SQLite looks for the log
    // beside the main file. One that stays behind is logged, and the result is still true.
    for (const QString& suffix : {walSuffix, shmSuffix}) {
        if (isTaken(m_storePath + suffix) && !QFile::rename(m_storePath + suffix, destination + suffix))
            AppLogger::database().error("Failed to move the store aside to %s", destination + suffix);
    }
    return true;
}

void StartupLadder::removeCompanionsLeftByReading(bool walExisted, bool shmExisted) const
{
    // A read-only connection to a store in write-ahead-log mode makes an empty log and its
    // index beside the store and, unable to write, cannot take them away when it closes.
    // Declining must leave the folder as it was, so those two go again; a log with content
    // would hold data and always stays.
    const QString wal = m_storePath + walSuffix;
    if (!walExisted && store::StoreFiles::kindOf(wal) == store::StoreFiles::Kind::regularFile
        && QFileInfo(wal).size() == 0)
        QFile::remove(wal);
    // Looks at the log after the removal above: while a log remains, its index stays with it.
    if (!shmExisted && !isTaken(wal)
        && store::StoreFiles::kindOf(m_storePath + shmSuffix) == store::StoreFiles::Kind::regularFile)
        QFile::remove(m_storePath + shmSuffix);
}

void StartupLadder::removeStoreFiles() const
{
    // Failures (most often: nothing there) are of no interest.
    QFile::remove(m_storePath);
    QFile::remove(m_storePath + shmSuffix);
    QFile::remove(m_storePath + walSuffix);
}

void StartupLadder::showDeferredAlert(QObject* context)
{
    if (m_deferredAlert == DeferredAlert::none)
        return;
    // restoreFailed is set only while a snapshot path is held, so the empty fallback is just a
    // guard.
    const Alert alert = m_deferredAlert == DeferredAlert::dataRestored
        ? dataRestoredAlert()
        : restoreFailedAlert(m_snapshotPath.value_or(QString()));
    // The queued call captures this pointer and a copy of the alert, not the ladder, which may be
    // gone by then. The presenter must still exist. If the context is destroyed first, the call is
    // dropped.
    AlertPresenting* alerts = &m_alerts;
    QMetaObject::invokeMethod(
        context, [alerts, alert] { alerts->open(alert, nullptr, {}); }, Qt::QueuedConnection);
}

// The button order matters here and in the next two alerts: createModelContainer() takes index 0
// as consent.
Alert StartupLadder::recoveryRequiredAlert(const QString& snapshotPath)
{
    return {QStringLiteral("Database Recovery Required"),
            QStringLiteral("Quorbi needs to reset its database due to migration issues.\n\n✓ Your data has been "
                           "exported to:\n")
                + snapshotPath
                + QStringLiteral("\n\nYour settings and shortcuts will be restored automatically after reset."),
            Alert::Style::informational,
            {QStringLiteral("Recover Data"), QStringLiteral("Quit")}};
}

Alert StartupLadder::migrationFailedAlert()
{
    return {QStringLiteral("Database Migration Failed"),
            QStringLiteral("Quorbi could not migrate your database and was unable to export your data.\n\nYou can:\n1. "
                           "Reset and start fresh (data will be lost)\n2. Quit and contact support"),
            Alert::Style::critical,
            {QStringLiteral("Reset Database"), QStringLiteral("Quit")}};
}

// "Try Again" does not climb the ladder anew: it removes what the failed attempts left and opens
// once more.
Alert StartupLadder::creationFailedAlert()
{
    return {QStringLiteral("Database Creation Failed"),
            QStringLiteral("Quorbi could not create its database. This may indicate a file system permissions issue."),
            Alert::Style::critical,
            {QStringLiteral("Try Again"), QStringLiteral("Quit")}};
}

Alert StartupLadder::dataRestoredAlert()
{
    return {QStringLiteral("Data Restored Successfully"),
            QStringLiteral("Your settings and shortcuts have been recovered."),
            Alert::Style::informational,
            {QStringLiteral("OK")}};
}

// Names the snapshot because the ladder leaves that file in place after a failed import.
Alert StartupLadder::restoreFailedAlert(const QString& snapshotPath)
{
    return {QStringLiteral("Data Could Not Be Restored"),
            QStringLiteral("Quorbi reset its database but could not read your data back.\n\nYour data is still in:\n")
                + snapshotPath + QStringLiteral("\n\nQuorbi starts with its default settings."),
            Alert::Style::warning,
            {QStringLiteral("OK")}};
}

} // namespace quorbi
