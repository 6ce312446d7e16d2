// The data steps of start-up on a real store: seeding, legacy custom files and the integrity pass.
#include "app/StartupDataSteps.h"

#include "model/AppSettings.h"
#include "model/CurrentSchema.h"
#include "model/MenuRepository.h"
#include "model/RingRepository.h"
#include "model/SavedFile.h"
#include "model/SavedFileRepository.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/log/LogStore.h"
#include "platform/store/ModelContainer.h"
#include "services/IconCache.h"
#include "support/FakeWallClock.h"

#include "QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Counts the saves the pass makes, passing them on to the real repository.
class CountingShortcuts : public ShortcutRepositoryProtocol {
public:
    explicit CountingShortcuts(ShortcutRepositoryProtocol& real)
        : m_real(real)
    {
    }
    std::vector<std::shared_ptr<Shortcut>> fetchShortcutsInRing(std::int64_t ringIndex) override
    {
        return m_real.fetchShortcutsInRing(ringIndex);
    }
    std::vector<std::shared_ptr<Shortcut>> fetchAllShortcuts() override { return m_real.fetchAllShortcuts(); }
    store::StoreResult<void> save(const std::shared_ptr<Shortcut>& shortcut) override
    {
        // Noted before the call is passed on, so a save that fails is counted as well.
        saved << shortcut->name();
        return m_real.save(shortcut);
    }
    store::StoreResult<void> remove(const std::shared_ptr<Shortcut>& shortcut) override
    {
        return m_real.remove(shortcut);
    }
    store::StoreResult<void> deleteAllShortcuts() override { return m_real.deleteAllShortcuts(); }

    QStringList saved;

private:
    ShortcutRepositoryProtocol& m_real;
};

// Sets no target (application, website, folder or file); each test adds the ones it needs.
std::shared_ptr<Shortcut> shortcut(const QString& name, std::int64_t position)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = name;
    values.ringIndex = 1;
    values.positionInRing = position;
    return Shortcut::create(values);
}

} // namespace

class StartupDataStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("default.store");
        open();
        // Cleared after opening, so that the log checks see nothing the opening may have written.
        log::LogStore::shared().clear();
    }

    // Also serves to reopen: called after a step, it drops everything held in memory, so the
    // checks that follow read what reached the file.
    void open()
    {
        // The repositories use the container's context and go first; the container then closes the
        // old store before the same path is opened again.
        repositories.reset();
        container.reset();
        auto opened = store::ModelContainer::open(path, CurrentSchema::schema());
        ASSERT_TRUE(opened) << opened.error().description.toStdString();
        container = std::move(opened.value());
        repositories = std::make_unique<Repositories>(container->mainContext(), iconCache);
    }

    store::ModelContext& context() { return container->mainContext(); }

    // The members are built in the order they are declared, and `files` needs `shortcuts` to exist
    // already.
    struct Repositories {
        Repositories(store::ModelContext& context, IconCache& icons)
            : settings(context)
            , shortcuts(context, icons)
            , files(context, shortcuts)
        {
        }
        SettingsRepository settings;
        ShortcutRepository shortcuts;
        SavedFileRepository files;
    };

    void setLegacyFiles(const std::vector<CustomFileData>& files)
    {
        auto settings = repositories->settings.getSettings();
        // Changes the settings object in memory; the save that follows puts the list into the
        // store, where the migration finds it.
        settings->setCustomFiles(files);
        ASSERT_TRUE(repositories->settings.saveSettings());
    }
    void saveFile(const QString& name, const QString& filePath)
    {
        ASSERT_TRUE(repositories->files.save(SavedFile::create({QUuid::createUuid(), name, filePath, std::nullopt})));
    }

    // Declared first and so destroyed last: the folder is removed after the container has closed
    // the store in it.
    QTemporaryDir dir;
    QString path;
    // The repositories are given this cache, so it has to stay declared before them.
    IconCache iconCache;
    FakeWallClock clock;
    std::unique_ptr<store::ModelContainer> container;
    std::unique_ptr<Repositories> repositories;
};

TEST_F(StartupDataStepsTest, LegacyFilesBecomeSavedFilesOnceAndTheListGoes)
{
    saveFile("kept.txt", "/home/u/kept.txt");
    // A day ahead, so that a time read from the real clock could not pass for this one. The minus
    // binds before the `%`: a time ending in 250 ms gives -250, which takes the fraction off.
    clock.set(QDateTime::currentDateTimeUtc().addDays(1).addMSecs(-QDateTime::currentMSecsSinceEpoch() % 1000));
    // One entry for each case: a path already saved, one with an icon, and one path listed twice.
    setLegacyFiles({CustomFileData("/home/u/kept.txt"), CustomFileData("/home/u/Notes/plan.md", QByteArray("PNG")),
                    CustomFileData("/home/u/twice.pdf"), CustomFileData("/home/u/twice.pdf")});

    StartupDataSteps::migrateCustomFilesToSavedFiles(repositories->settings, repositories->files, context(), clock);
    open();

    QStringList stored;
    for (const auto& file : repositories->files.fetchSavedFiles()) {
        stored << file->name() + " " + file->path() + (file->iconData() ? " icon:" + *file->iconData() : QString());
        // This file was saved by the test itself before the migration, so its creation time does
        // not come from the fake clock.
        if (file->name() != "kept.txt") {
            EXPECT_EQ(file->createdAt().toDateTime(), clock.now());
        }
    }
    // Already saved: skipped; named by the file name with its extension; a path listed twice
    // gives two files; an entry without icon gives a file without icon.
    EXPECT_EQ(stored,
              QStringList({"kept.txt /home/u/kept.txt", "plan.md /home/u/Notes/plan.md icon:PNG",
                           "twice.pdf /home/u/twice.pdf", "twice.pdf /home/u/twice.pdf"}));
    auto settings = repositories->settings.getSettings();
    // The list is emptied once its entries are saved files, so a later start finds nothing to
    // migrate and makes no duplicates.
    EXPECT_EQ(settings->customFilesData(), std::nullopt);
    EXPECT_EQ(settings->updatedAt().toDateTime(), clock.now());
}

TEST_F(StartupDataStepsTest, LegacyFilesAllSavedAlreadyLeaveEverythingAsItWas)
{
    saveFile("a.txt", "/home/u/a.txt");
    setLegacyFiles({CustomFileData("/home/u/a.txt")});
    // Here no file is added, and then the list is not cleared either: it has to come back
    // unchanged after the reopen.
    const auto before = repositories->settings.getSettings()->customFilesData();

    StartupDataSteps::migrateCustomFilesToSavedFiles(repositories->settings, repositories->files, context(), clock);
    open();

    EXPECT_EQ(repositories->files.fetchSavedFiles().size(), 1u);
    EXPECT_EQ(repositories->settings.getSettings()->customFilesData(), before);
    EXPECT_TRUE(log::LogStore::shared().entries("com.quorbi.app", QDateTime()).empty());
}

TEST_F(StartupDataStepsTest, IntegrityPassSavesOnlyTheShortcutsItRepairs)
{
    // Two targets, an application and a website, make the first conflict. "Plain" has just a
    // folder and must be left alone; "FolderAndFile" has two again.
    auto mixed = shortcut("Mixed", 0);
    mixed->setBundleIdentifier(QStringLiteral("org.example.app"));
    mixed->setWebsiteURL(QStringLiteral("https://example.org/"));
    auto plain = shortcut("Plain", 1);
    plain->setFolderPath(QStringLiteral("/home/u"));
    auto folderAndFile = shortcut("FolderAndFile", 2);
    folderAndFile->setFolderPath(QStringLiteral("/home/u"));
    folderAndFile->setFilePath(QStringLiteral("/home/u/a.txt"));
    for (const auto& s : {mixed, plain, folderAndFile})
        ASSERT_TRUE(context().insert(s));
    ASSERT_TRUE(context().save());
    // Stands between the pass and the real repository, so the test sees which shortcuts are saved
    // while the repairs still reach the store.
    CountingShortcuts counting(repositories->shortcuts);

    const auto result = StartupDataSteps::runStartupIntegrityCheck(counting, ShortcutIntegrityService());
    open();

    // Three shortcuts are looked at, two of them name two targets, and both are repaired; "Plain"
    // is missing from the saves because nothing in it changed.
    EXPECT_EQ(result.scanned, 3);
    EXPECT_EQ(result.conflicts, 2);
    EXPECT_EQ(result.repaired, 2);
    EXPECT_EQ(counting.saved, QStringList({"Mixed", "FolderAndFile"}));
    // What reached the file names one target each.
    for (const auto& stored : repositories->shortcuts.fetchAllShortcuts()) {
        // Each target present counts as 1, so a repair that removed both would give 0 and fail
        // just like one that removed none.
        const int targets = int(stored->bundleIdentifier().has_value()) + int(stored->websiteURL().has_value())
            + int(stored->folderPath().has_value()) + int(stored->filePath().has_value());
        EXPECT_EQ(targets, 1) << stored->name().toStdString();
    }
    EXPECT_TRUE(log::LogStore::shared().entries("com.quorbi.app", QDateTime()).empty());
}

TEST_F(StartupDataStepsTest, SeedingFillsAnEmptyStoreAndAFailedSeedIsLoggedAndStartUpGoesOn)
{
    {
        // The first half seeds the fixture's own store, which is writable and still empty.
        RingRepository rings(context(), &repositories->settings);
        MenuRepository menus(context());
        DataSeeder seeder(iconCache);
        StartupDataSteps::seed(seeder, context(), rings, &menus);
        EXPECT_FALSE(repositories->shortcuts.fetchAllShortcuts().empty());
    }

    // A store that can be read but not written: the seed's save fails.
    QTemporaryDir other;
    const QString emptyPath = other.filePath("default.store");
    // Opening creates the file with its tables. The result is a temporary, so this container is
    // gone before the read-only one opens the store.
    ASSERT_TRUE(store::ModelContainer::open(emptyPath, CurrentSchema::schema()));
    auto readOnly = store::ModelContainer::openReadOnly(emptyPath, CurrentSchema::schema());
    ASSERT_TRUE(readOnly);
    RingRepository rings(readOnly.value()->mainContext());
    MenuRepository menus(readOnly.value()->mainContext());
    DataSeeder seeder(iconCache);

    // `seed` is not asked for a result here; reaching the next line shows that start-up goes on,
    // and the log tells of the failure.
    StartupDataSteps::seed(seeder, readOnly.value()->mainContext(), rings, &menus);

    QStringList failures;
    for (const auto& entry : log::LogStore::shared().entries("com.quorbi.app", QDateTime())) {
        // The levels are compared by rank, so entries above Error are collected too.
        if (entry.level >= log::LogLevel::Error)
            failures << entry.category + "|" + entry.message;
    }
    ASSERT_FALSE(failures.isEmpty());
    // Other errors may be logged on the way, so the last one is checked, and just its beginning,
    // since the text after the colon comes from the failure itself.
    EXPECT_TRUE(failures.last().startsWith("database|DataSeeder.seedIfNeeded failed: "))
        << failures.last().toStdString();
}
