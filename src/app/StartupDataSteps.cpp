/*
 * Brings the stored data into shape through four steps that run() calls one after the other. They
 * work on the repositories and the main context handed in and keep no state of their own. No step
 * reports failure to run(), so a step that fails does not keep the next from running.
 */
#include "app/StartupDataSteps.h"

#include "model/SavedFile.h"
#include "shared/AppLogger.h"

#include <QSet>
#include <QUuid>

#include <tuple>

namespace quorbi {

namespace {

// The last component of a file path; trailing slashes name no component of their own.
QString lastPathComponent(QString path)
{
    // The size check keeps the root: "/" stays "/", while "/a/doc.txt//" shrinks to "/a/doc.txt"
    // and yields "doc.txt".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return (slash < 0 || path.size() == 1) ? path : path.mid(slash + 1);
}

} // namespace

void StartupDataSteps::seed(DataSeeder& seeder, store::ModelContext& mainContext, RingRepositoryProtocol& rings,
                            MenuRepositoryProtocol* menus)
{
    if (auto seeded = seeder.seedIfNeeded(mainContext, rings, menus); !seeded)
        AppLogger::database().error("DataSeeder.seedIfNeeded failed: %@", seeded.error().localizedDescription());
}

void StartupDataSteps::migrateCustomFilesToSavedFiles(SettingsRepositoryProtocol& settingsRepository,
                                                      SavedFileRepositoryProtocol& files,
                                                      store::ModelContext& mainContext, const base::WallClock& clock)
{
    const std::shared_ptr<AppSettings> settings = settingsRepository.getSettings();
    const std::vector<CustomFileData> customFiles = settings->customFiles();
    if (customFiles.empty())
        return;

    QSet<QString> savedPaths;
    for (const auto& file : files.fetchSavedFiles())
        savedPaths.insert(file->path());

    bool added = false;
    for (const CustomFileData& custom : customFiles) {
        // Paths are compared as exact strings, so "/a/b" and "/a/b/" count as two different files.
        if (savedPaths.contains(custom.path()))
            continue;
        auto file = SavedFile::create(
            {QUuid::createUuid(), lastPathComponent(custom.path()), custom.path(), custom.iconData()});
        file->setCreatedAt(store::StoreDate::fromDateTime(clock.now()));
        mainContext.insert(file);
        added = true;
    }
    // With every path already saved there is nothing to write: the settings keep their list and
    // their update time.
    if (!added)
        return;
    // The whole list can go, skipped entries included: each path was either found among the saved
    // files or has just been inserted.
    settings->setCustomFilesData(std::nullopt);
    settings->setUpdatedAt(store::StoreDate::fromDateTime(clock.now()));
    // A failed save leaves the changes pending for the next save of any repository.
    [[maybe_unused]] const auto saved = mainContext.save();
}

StartupDataSteps::IntegrityCheckResult
StartupDataSteps::runStartupIntegrityCheck(ShortcutRepositoryProtocol& shortcuts,
                                           const ShortcutIntegrityService& integrity)
{
    IntegrityCheckResult result;
    for (const auto& shortcut : shortcuts.fetchAllShortcuts()) {
        ++result.scanned;
        if (!integrity.repairShortcut(*shortcut))
            continue;
        // Both counters rise together, before the save: 10 shortcuts with 2 changed give scanned
        // 10, conflicts 2 and repaired 2, even when a save fails.
        ++result.conflicts;
        ++result.repaired;
        // A repair that could not be stored was logged by the repository and stays pending.
        std::ignore = shortcuts.save(shortcut);
    }
    return result;
}

// The integrity pass comes last, so it reads the shortcuts as the earlier steps left them. Its
// counts are dropped here.
void StartupDataSteps::run(DataSeeder& seeder, store::ModelContext& mainContext, SettingsRepositoryProtocol& settings,
                           RingRepositoryProtocol& rings, MenuRepositoryProtocol* menus,
                           SavedFileRepositoryProtocol& files, ShortcutRepositoryProtocol& shortcuts,
                           const ShortcutIntegrityService& integrity)
{
    seed(seeder, mainContext, rings, menus);
    // Logged by the repository when it fails; the start goes on, as with every step here.
    std::ignore = rings.backfillRingSpacing();
    migrateCustomFilesToSavedFiles(settings, files, mainContext);
    runStartupIntegrityCheck(shortcuts, integrity);
}

} // namespace quorbi
