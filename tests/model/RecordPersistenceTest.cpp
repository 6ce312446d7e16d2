// Current records saved to a real store file and read back after the store is reopened.
#include "model/AppMigrationPlan.h"
#include "model/AppSettings.h"
#include "model/Ring.h"
#include "model/Shortcut.h"
#include "platform/store/ModelContainer.h"

#include "support/StoreFile.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;
using store::ModelContainer;

namespace {

// Each call opens a separate container on the same path, which lets a test close one, call this
// again and read what reached the file. A failed open is recorded with ADD_FAILURE, which does not
// end the calling test; the null result tells the caller.
std::unique_ptr<ModelContainer> openWithPlan(const StoreFile& file)
{
    auto opened = ModelContainer::open(file.path(), AppMigrationPlan::plan());
    if (!opened) {
        ADD_FAILURE() << "open failed: " << opened.error().description.toStdString();
        return nullptr;
    }
    return std::move(opened).value();
}

// The container is local and closes on return, so the record handed back outlives the store it was
// saved through. Null means only that the open failed: a refused insert or save is reported as a
// non-fatal failure and the record is still returned.
template <typename T> std::shared_ptr<T> saveOne(const StoreFile& file, std::shared_ptr<T> record)
{
    const auto container = openWithPlan(file);
    if (!container)
        return nullptr;
    EXPECT_TRUE(container->mainContext().insert(record));
    const auto saved = container->mainContext().save();
    EXPECT_TRUE(saved) << (saved ? std::string() : saved.error().description.toStdString());
    return record;
}

// A baseline with a fresh id on each call and no value in the optional fields, so that a test sets
// only the fields it is about. The name "Slot" and ring index 1 are also the old values that
// AWriteTouchesOnlyItsOwnColumn guards against.
Shortcut::Values shortcutValues()
{
    return {.id = QUuid::createUuid(),
            .name = "Slot",
            .bundleIdentifier = std::nullopt,
            .appPath = std::nullopt,
            .folderPath = std::nullopt,
            .filePath = std::nullopt,
            .websiteURL = std::nullopt,
            .preferredBrowser = std::nullopt,
            .iconData = std::nullopt,
            .hotkey = std::nullopt,
            .ringIndex = 1,
            .positionInRing = 0,
            .isSystemAction = false,
            .actionType = std::nullopt,
            .menuId = std::nullopt,
            .terminalCommand = std::nullopt,
            .terminalApp = std::nullopt};
}

} // namespace

// Empty values take two ways into the store, through create() and through setters on a fetched
// record, and are then read by a third container. Between them the cases cover a null QString, an
// empty QString, a null QByteArray and no value.
TEST(RecordPersistence, EmptyTextAndEmptyDataStayApartFromNoValue)
{
    StoreFile file;
    Shortcut::Values values = shortcutValues();
    values.name = QString(); // a required text that is empty (and null in Qt terms)
    values.bundleIdentifier = QString(""); // empty text
    values.appPath = QString(); // null QString, still a value
    values.folderPath = std::nullopt; // no value
    values.iconData = QByteArray(""); // empty data
    values.hotkey = std::nullopt;
    values.terminalCommand = QString("");
    const auto written = saveOne(file, Shortcut::create(values));
    ASSERT_TRUE(written);
    // An empty-but-null QByteArray is empty data too.
    {
        // The record is fetched again here, so the setters work on an object built from the file
        // rather than on the one that saveOne inserted.
        const auto container = openWithPlan(file);
        auto fetched = container->mainContext().fetch<Shortcut>().value();
        ASSERT_EQ(fetched.size(), 1u);
        fetched.front()->setPreferredBrowser(QString(""));
        fetched.front()->setTerminalApp(QString());
        fetched.front()->setWebsiteURL(std::nullopt);
        auto settings = AppSettings::create(AppSettings::creationValues());
        settings->setCustomFilesData(QByteArray());
        container->mainContext().insert(settings);
        ASSERT_TRUE(container->mainContext().save());
    }

    // The container of the block above is closed by now, which means that these values come from
    // the file and not from objects still held in memory.
    const auto container = openWithPlan(file);
    const auto fetched = container->mainContext().fetch<Shortcut>().value();
    ASSERT_EQ(fetched.size(), 1u);
    const Shortcut& s = *fetched.front();
    // Qt treats QString() and QString("") as equal, so this line cannot show whether the column is
    // NULL; the raw row at the end does. The optional getters are stricter: an optional without a
    // value is never equal to one holding empty text.
    EXPECT_EQ(s.name(), QString(""));
    EXPECT_EQ(s.bundleIdentifier(), QString(""));
    EXPECT_EQ(s.appPath(), QString(""));
    EXPECT_EQ(s.folderPath(), std::nullopt);
    EXPECT_EQ(s.iconData(), QByteArray(""));
    EXPECT_EQ(s.hotkey(), std::nullopt);
    EXPECT_EQ(s.terminalCommand(), QString(""));
    EXPECT_EQ(s.preferredBrowser(), QString(""));
    EXPECT_EQ(s.terminalApp(), QString(""));
    EXPECT_EQ(s.websiteURL(), std::nullopt);
    const auto settings = container->mainContext().fetch<AppSettings>().value();
    ASSERT_EQ(settings.size(), 1u);
    // A null QByteArray was set for the files and comes back as empty data, while the folders,
    // which were never set, still have no value.
    EXPECT_EQ(settings.front()->customFilesData(), QByteArray(""));
    EXPECT_EQ(settings.front()->customFoldersData(), std::nullopt);

    // In the file itself: empty values, not NULL.
    const std::map<QString, QVariant> row = file.row("ZSHORTCUT", *s.primaryKey());
    EXPECT_EQ(row.at("ZNAME"), QVariant(QString("")));
    EXPECT_EQ(row.at("ZAPPPATH"), QVariant(QString("")));
    EXPECT_EQ(row.at("ZICONDATA"), QVariant(QByteArray("")));
    // A NULL column is expected as a default QVariant, which differs from a QVariant holding an
    // empty string or empty bytes. This line is the contrast to the three above.
    EXPECT_EQ(row.at("ZFOLDERPATH"), QVariant());
}

TEST(RecordPersistence, OptionalBoolKeepsThreeStates)
{
    StoreFile file;
    const std::optional<bool> states[] = {std::nullopt, false, true};
    {
        const auto container = openWithPlan(file);
        for (std::size_t i = 0; i < 3; ++i) {
            // Ring indices 1, 2 and 3 carry no value, false and true, in that order, so sorting by
            // index later brings each ring back to its place in states.
            auto ring = Ring::create({.id = QUuid::createUuid(),
                                      .index = static_cast<std::int64_t>(i + 1),
                                      .radius = 150.0,
                                      .maxCapacity = 8,
                                      .isVisible = true,
                                      .startAngle = 0.0,
                                      .isAutoCreated = states[i],
                                      .menuId = std::nullopt,
                                      .spacing = std::nullopt,
                                      .scale = std::nullopt});
            container->mainContext().insert(ring);
            auto settings = AppSettings::create(AppSettings::creationValues());
            settings->setLaunchKeyBadgeHidden(states[i]);
            container->mainContext().insert(settings);
        }
        ASSERT_TRUE(container->mainContext().save());
    }

    const auto container = openWithPlan(file);
    const auto rings =
        container->mainContext().fetch<Ring>({.predicate = {}, .sortBy = {{"index"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(rings.size(), 3u);
    const auto settings = container->mainContext().fetch<AppSettings>().value();
    ASSERT_EQ(settings.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rings[i]->isAutoCreated(), states[i]) << i;
        EXPECT_EQ(settings[i]->launchKeyBadgeHidden(), states[i]) << i;
    }
    // The getters could agree with each other and still store the wrong thing, so the column is
    // read directly: NULL for no value, 0 for false and 1 for true.
    EXPECT_EQ(file.value("ZRING", "ZISAUTOCREATED", *rings[0]->primaryKey()), QVariant());
    EXPECT_EQ(file.value("ZRING", "ZISAUTOCREATED", *rings[1]->primaryKey()), QVariant(qlonglong(0)));
    EXPECT_EQ(file.value("ZRING", "ZISAUTOCREATED", *rings[2]->primaryKey()), QVariant(qlonglong(1)));
}

// One container stays open throughout. After the outside UPDATE its object still holds "Slot" and
// ring index 1 while the file holds the new name and 4, so a save that wrote the whole row would
// bring back both old values.
TEST(RecordPersistence, AWriteTouchesOnlyItsOwnColumn)
{
    StoreFile file;
    const auto container = openWithPlan(file);
    auto shortcut = Shortcut::create(shortcutValues());
    container->mainContext().insert(shortcut);
    ASSERT_TRUE(container->mainContext().save());
    // The key exists only once the record has been stored, hence after the save.
    const qint64 pk = *shortcut->primaryKey();

    // Someone else changes the name behind this context's back; writing the hot key must not
    // put the old name back.
    file.execute(
        QStringLiteral("UPDATE ZSHORTCUT SET ZNAME = 'renamed elsewhere', ZRINGINDEX = 4 WHERE Z_PK = %1").arg(pk));
    shortcut->setHotkey(QStringLiteral("K"));
    ASSERT_TRUE(container->mainContext().save());

    const std::map<QString, QVariant> row = file.row("ZSHORTCUT", pk);
    EXPECT_EQ(row.at("ZHOTKEY"), QVariant(QStringLiteral("K")));
    EXPECT_EQ(row.at("ZNAME"), QVariant(QStringLiteral("renamed elsewhere")));
    EXPECT_EQ(row.at("ZRINGINDEX"), QVariant(qlonglong(4)));
}

TEST(RecordPersistence, CustomListsRoundTripThroughTheStore)
{
    StoreFile file;
    // The paths are out of order and one occurs twice, so a list that was sorted or stripped of
    // duplicates on the way would fail. The icon bytes are given with their length, 6, and one
    // entry has no icon.
    const std::vector<CustomFolderData> folders{CustomFolderData("/home/user/b"),
                                                CustomFolderData("/home/user/a", QByteArray("\x89PNG\r\n", 6)),
                                                CustomFolderData("/home/user/b")};
    {
        auto settings = AppSettings::create(AppSettings::creationValues());
        settings->setCustomFolders(folders);
        settings->setCustomFiles({});
        ASSERT_TRUE(saveOne(file, settings));
    }
    const auto container = openWithPlan(file);
    const auto settings = container->mainContext().fetch<AppSettings>().value().front();
    const std::vector<CustomFolderData> read = settings->customFolders();
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(read.size(), folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        EXPECT_EQ(read[i].path(), folders[i].path());
        EXPECT_EQ(read[i].iconData(), folders[i].iconData());
    }
    EXPECT_TRUE(settings->customFiles().empty());
    // Setting an empty list stores the JSON text [] and not NULL, which keeps it apart from a list
    // that was never set.
    EXPECT_EQ(file.value("ZAPPSETTINGS", "ZCUSTOMFILESDATA", *settings->primaryKey()), QVariant(QByteArray("[]")));
}

TEST(RecordPersistence, MalformedListInTheStoreReadsEmptyAndSurvivesOtherWrites)
{
    StoreFile file;
    const auto settings = saveOne(file, AppSettings::create(AppSettings::creationValues()));
    ASSERT_TRUE(settings);
    const qint64 pk = *settings->primaryKey();
    // The folders get JSON that breaks off in the middle, the files get well-formed JSON that is
    // an object instead of an array. CAST stores both as blobs rather than text.
    file.execute(QStringLiteral("UPDATE ZAPPSETTINGS SET ZCUSTOMFOLDERSDATA = CAST('[{\"path\":' AS BLOB), "
                                "ZCUSTOMFILESDATA = CAST('{\"path\":\"/x\"}' AS BLOB) WHERE Z_PK = %1")
                     .arg(pk));

    {
        const auto container = openWithPlan(file);
        const auto stored = container->mainContext().fetch<AppSettings>().value().front();
        EXPECT_TRUE(stored->customFolders().empty());
        EXPECT_TRUE(stored->customFiles().empty());
        // An unrelated edit gives the save something to write. Had reading the bad lists marked
        // them as changed, this save would overwrite them.
        stored->setGlobalHotkey(QStringLiteral("⌘Space"));
        ASSERT_TRUE(container->mainContext().save());
    }
    EXPECT_EQ(file.value("ZAPPSETTINGS", "ZCUSTOMFOLDERSDATA", pk), QVariant(QByteArray("[{\"path\":")));
    EXPECT_EQ(file.value("ZAPPSETTINGS", "ZCUSTOMFILESDATA", pk), QVariant(QByteArray("{\"path\":\"/x\"}")));
    EXPECT_EQ(file.value("ZAPPSETTINGS", "ZGLOBALHOTKEY", pk), QVariant(QStringLiteral("⌘Space")));
}
