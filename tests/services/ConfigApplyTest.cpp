// Applying a configuration document to a real store: the replace passes, identity by id, the
// empty-collection guard, round trips through the file, and that a failing apply leaves the
// store and the records in memory exactly as they were.
#include "ConfigServiceFixture.h"

#include "QtPrinters.h"

#include "model/ConfigDataBuilder.h"
#include "model/ExportRecordConversion.h"
#include "platform/log/LogStore.h"

#include <QFile>

#include <map>

using namespace quorbi;

namespace {

// Applies configuration documents to a real store and compares the store's contents before and
// after. A test seeds records, builds a document from the current settings, fills in the
// collections it is about, applies it through the service and mostly reopens the store, so that
// the comparison reads what was written and not what is still in memory. Absent collections leave
// their records alone, empty ones are refused with a logged error, and filled ones replace their
// kind, matched by id. The failure tests block the save or hide a table, then check that neither
// the file nor the records already held have changed.
class ConfigApplyTest : public ConfigServiceTest {
protected:
    // A document with the settings of the store and no collections.
    ConfigData settingsOnly()
    {
        // The builder turns the empty lists into absent collections, not empty ones: applying this
        // document logs no message about skipping. Tests then set just the fields they are about.
        return ConfigDataBuilder::build(*settings(), {}, {}, {}, {}, {}, {}, QStringLiteral("manual"));
    }

    template <typename T> std::vector<std::shared_ptr<T>> all()
    {
        // A failed fetch marks the test as failed but does not stop it; the caller gets an empty
        // vector. Calling front() on the result therefore needs records of that kind in the store.
        auto fetched = context().fetch<T>();
        EXPECT_TRUE(fetched.ok());
        return fetched.ok() ? fetched.value() : std::vector<std::shared_ptr<T>>();
    }

    // Every record of the store as text, one line per record, sorted, dates left out.
    QStringList storeContents()
    {
        // Only the fields printed here are compared, so a difference in an icon, for example,
        // would not show. An unset hotkey prints as - and an unset menu id as the null id, which
        // makes an unset menu id and a null one look alike.
        QStringList lines;
        for (const auto& r : all<Menu>())
            lines << QStringLiteral("menu %1 %2 %3 %4 %5")
                         .arg(r->id().toString(), r->name())
                         .arg(r->index())
                         .arg(r->isActive())
                         .arg(r->hotkey().value_or("-"));
        for (const auto& r : all<Ring>())
            lines << QStringLiteral("ring %1 %2 %3 %4 %5")
                         .arg(r->id().toString())
                         .arg(r->index())
                         .arg(r->radius())
                         .arg(r->menuId().value_or(QUuid()).toString())
                         .arg(r->isAutoCreated().value_or(false));
        for (const auto& r : all<Shortcut>())
            lines << QStringLiteral("shortcut %1 %2 %3 %4 %5 %6")
                         .arg(r->id().toString(), r->name())
                         .arg(r->ringIndex())
                         .arg(r->positionInRing())
                         .arg(r->hotkey().value_or("-"), r->menuId().value_or(QUuid()).toString());
        for (const auto& r : all<SavedWebsite>())
            lines << QStringLiteral("website %1 %2 %3").arg(r->id().toString(), r->name(), r->url());
        for (const auto& r : all<SavedTerminalCommand>())
            lines << QStringLiteral("command %1 %2 %3 %4")
                         .arg(r->id().toString(), r->name(), r->command(), r->terminalApp().value_or("-"));
        for (const auto& r : all<SavedFile>())
            lines << QStringLiteral("file %1 %2 %3").arg(r->id().toString(), r->name(), r->path());
        // Sorting makes the text independent of the order in which records are fetched, which may
        // differ once they have been deleted and created again.
        lines.sort();
        return lines;
    }

    // Two menus, two rings, two shortcuts and one each of website, command and file: nine records,
    // which the round trip checks by number. The asserted save matters because later reopening
    // reads from the file. A failed assertion here leaves only this helper, not the calling test.
    void seedEveryKind()
    {
        auto main = menu("Main Menu", 0, true, QStringLiteral("⌘1"));
        auto work = menu("Work", 1, false, QStringLiteral("⌘2"));
        auto s1 = shortcut("docs", 1, 0, main->id());
        s1->setHotkey(QStringLiteral("D"));
        auto s2 = shortcut("mail", 2, 3, work->id());
        seed({main, work, ring(1, main->id()), ring(2, work->id()), s1, s2,
              SavedWebsite::create({QUuid::createUuid(), "Site", "https://example.org", std::nullopt, std::nullopt,
                                    std::nullopt, std::nullopt}),
              SavedTerminalCommand::create({QUuid::createUuid(), "top", "top", QStringLiteral("kitty"), std::nullopt}),
              SavedFile::create({QUuid::createUuid(), "notes", "/home/u/notes.txt", std::nullopt})});
        settings()->setMenuCycleHotkey(QStringLiteral("Q"));
        ASSERT_TRUE(context().save().ok());
    }

    void emptyTheStore()
    {
        // The rows are deleted directly in the file, past the context, so the records it holds in
        // memory are out of date until the store is reopened below. The settings are not among
        // these tables and stay.
        for (const char* table :
             {"ZMENU", "ZRING", "ZSHORTCUT", "ZSAVEDWEBSITE", "ZSAVEDTERMINALCOMMAND", "ZSAVEDFILE"})
            file().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        reopenStore();
    }
};

} // namespace

TEST_F(ConfigApplyTest, ExportImportApplyRestoresEveryRecordIntoAnEmptyStoreAndOverItself)
{
    seedEveryKind();
    const QStringList before = storeContents();
    ASSERT_EQ(before.size(), 9);
    // The export writes the document to the configuration file while the store is still full; the
    // import further down reads it back after the store has been emptied.
    ASSERT_TRUE(service().exportConfig(*settings()).ok());

    emptyTheStore();
    ASSERT_TRUE(storeContents().isEmpty());
    auto imported = service().importConfig();
    ASSERT_TRUE(imported.ok());
    ASSERT_TRUE(service().applyConfig(imported.value(), *settings()).ok());
    // Reopening drops the records in memory, so the comparison sees what the apply really saved.
    reopenStore();
    EXPECT_EQ(storeContents(), before);
    EXPECT_EQ(settings()->menuCycleHotkey(), QStringLiteral("Q"));

    // Over the store that holds it: records are updated in place, none added or lost.
    const auto rowsBefore = file().rowCount("ZSHORTCUT");
    ASSERT_TRUE(service().applyConfig(service().importConfig().value(), *settings()).ok());
    reopenStore();
    EXPECT_EQ(storeContents(), before);
    // Together with the equal contents this shows that applying a document over its own records
    // adds no second set of rows.
    EXPECT_EQ(file().rowCount("ZSHORTCUT"), rowsBefore);
    EXPECT_TRUE(logged("config").contains("Config data applied successfully"));
}

TEST_F(ConfigApplyTest, AnEmptyCollectionIsLoggedAndSkippedAndAnAbsentOneIsIgnored)
{
    seedEveryKind();
    const QStringList before = storeContents();
    const struct {
        const char* what;
        std::function<void(ConfigData&)> empty;
        QString text;
    } cases[] = {
        {"rings", [](ConfigData& c) { c.rings = QList<RingData>(); },
         "Config rings array is empty; skipping to avoid deleting existing rings"},
        {"shortcuts", [](ConfigData& c) { c.shortcuts = QList<ShortcutData>(); },
         "Config shortcuts array is empty; skipping to avoid deleting existing shortcuts"},
        {"websites", [](ConfigData& c) { c.savedWebsites = QList<SavedWebsiteData>(); },
         "Config websites array is empty; skipping to avoid deleting existing websites"},
        {"menus", [](ConfigData& c) { c.menus = QList<MenuData>(); },
         "Config menus array is empty; skipping to avoid deleting existing menus"},
        {"commands", [](ConfigData& c) { c.savedTerminalCommands = QList<SavedTerminalCommandData>(); },
         "Config terminal commands array is empty; skipping to avoid deleting existing commands"},
        {"files", [](ConfigData& c) { c.savedFiles = QList<SavedFileData>(); },
         "Config files array is empty; skipping to avoid deleting existing files"},
    };
    for (const auto& c : cases) {
        // The log is emptied in each round because the expected lines below are the complete log
        // of two applies.
        log::LogStore::shared().clear();
        ConfigData config = settingsOnly();
        ASSERT_TRUE(service().applyConfig(config, *settings()).ok()) << c.what;
        // The same document is applied twice: first with the collection absent, then with it
        // present but empty. Only the second may log an error.
        c.empty(config);
        ASSERT_TRUE(service().applyConfig(config, *settings()).ok()) << c.what;

        // The first line comes from the apply without the collection, the other two from the apply
        // with it empty. Skipping is logged as an error, yet the apply goes on and reports
        // success.
        EXPECT_EQ(loggedWithLevel("config"),
                  (QStringList{"info: Config data applied successfully", "error: " + c.text,
                               "info: Config data applied successfully"}))
            << c.what;
        EXPECT_EQ(storeContents(), before) << c.what;
    }
}

TEST_F(ConfigApplyTest, RecordsAreMatchedByIdAloneAndUnlistedOnesAreRemoved)
{
    auto kept = ring(1);
    auto replaced = ring(2);
    auto unlisted = ring(3);
    seed({kept, replaced, unlisted});
    // Noted before the apply so that the row can be recognised afterwards: an update in place
    // keeps the primary key.
    const auto keptRow = kept->primaryKey();

    RingData moved = ExportRecordConversion::fromRing(*kept);
    // The id stays and the index changes from 1 to 7, so only matching by id can find the stored
    // ring.
    moved.index = 7;
    moved.menuId = QUuid::createUuid();
    RingData sameIndex = ExportRecordConversion::fromRing(*replaced);
    // The opposite case: index 2 is the same as the stored ring's, but the id is new, so it must
    // not be taken for that ring.
    sameIndex.id = QUuid::createUuid();
    ConfigData config = settingsOnly();
    // Ring 3 is not listed and has to go. The new id is listed twice and matches nothing in the
    // store.
    config.rings = QList<RingData>{moved, sameIndex, sameIndex};

    ASSERT_TRUE(service().applyConfig(config, *settings()).ok());
    reopenStore();

    const auto rings = all<Ring>();
    std::map<qint64, int> byIndex;
    for (const auto& r : rings)
        ++byIndex[r->index()];
    // Indexes 1, 2 and 3 become 7, 2 and 2: the first ring moved, and the two at index 2 are both
    // new records.
    EXPECT_EQ(byIndex, (std::map<qint64, int>{{2, 2}, {7, 1}})); // the repeated id made two records
    for (const auto& r : rings) {
        EXPECT_NE(r->id(), replaced->id());
        EXPECT_NE(r->id(), unlisted->id());
        if (r->id() == kept->id()) {
            // The same row was updated, not deleted and inserted again under the old id.
            EXPECT_EQ(r->primaryKey(), keptRow);
            EXPECT_EQ(r->menuId(), moved.menuId);
        }
    }
}

TEST_F(ConfigApplyTest, AMatchedTerminalCommandKeepsItsIdentityAndCreationDate)
{
    auto command = SavedTerminalCommand::create({QUuid::createUuid(), "top", "top", QStringLiteral("kitty"), "icon"});
    // A date long past, so a record created anew during the apply could not carry it by chance.
    command->setCreatedAt(store::StoreDate::fromDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC)));
    seed({command});

    // The stored command has a terminal and an icon and the document has neither. Absent fields of
    // a matched record are cleared, not left at their old values.
    SavedTerminalCommandData data{command->id(), "htop", "htop -d 5", std::nullopt, std::nullopt};
    ConfigData config = settingsOnly();
    config.savedTerminalCommands = QList<SavedTerminalCommandData>{data};
    ASSERT_TRUE(service().applyConfig(config, *settings()).ok());
    reopenStore();

    const auto commands = all<SavedTerminalCommand>();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]->id(), command->id());
    EXPECT_EQ(commands[0]->name(), QStringLiteral("htop"));
    EXPECT_EQ(commands[0]->command(), QStringLiteral("htop -d 5"));
    EXPECT_EQ(commands[0]->terminalApp(), std::nullopt);
    EXPECT_EQ(commands[0]->iconData(), std::nullopt);
    // The document type carries no creation date here, so it can only have survived on the record
    // that was updated.
    EXPECT_EQ(commands[0]->createdAt().toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
}

TEST_F(ConfigApplyTest, ASettingsOnlyDocumentChangesTheSettingsAndNothingElse)
{
    seedEveryKind();
    const QStringList before = storeContents();
    ConfigData config = settingsOnly();
    // The only difference from the stored settings; with no collection in the document, the
    // records must come through unchanged.
    config.globalHotkey = QStringLiteral("⌃⌥K");

    ASSERT_TRUE(service().applyConfig(config, *settings()).ok());
    reopenStore();

    EXPECT_EQ(settings()->globalHotkey(), QStringLiteral("⌃⌥K"));
    EXPECT_EQ(storeContents(), before);
}

TEST_F(ConfigApplyTest, IconEvictionsRunAfterTheSave)
{
    seedEveryKind();
    iconCache.setData(IconCache::applicationKey("org.gnome.Nautilus"), "stale");
    // A second key that no shortcut in the document uses, to show that eviction is limited to the
    // programs named there.
    iconCache.setData(IconCache::applicationKey("org.example.Untouched"), "keep");
    ConfigData config = settingsOnly();
    ShortcutData files;
    files.id = QUuid::createUuid();
    files.name = QStringLiteral("Files");
    files.bundleIdentifier = QStringLiteral("org.gnome.Nautilus");
    files.ringIndex = 1;
    // Both shortcuts name the same program and differ in id and position, so one cache key is
    // concerned twice.
    ShortcutData another = files;
    another.id = QUuid::createUuid();
    another.positionInRing = 1;
    config.shortcuts = QList<ShortcutData>{files, another};
    config.menus = QList<MenuData>{ExportRecordConversion::fromMenu(*all<Menu>().front())};

    ASSERT_TRUE(service().applyConfig(config, *settings()).ok());

    EXPECT_EQ(iconCache.data(IconCache::applicationKey("org.gnome.Nautilus")), std::nullopt);
    EXPECT_EQ(iconCache.data(IconCache::applicationKey("org.example.Untouched")), QByteArray("keep"));
}

TEST_F(ConfigApplyTest, AFailedSaveLeavesTheStoreAndTheRecordsInMemoryAsTheyWere)
{
    seedEveryKind();
    const QStringList before = storeContents();
    auto current = settings();
    const QString hotkeyBefore = current->globalHotkey();
    // This pointer and `current` are held across the failed apply. The checks afterwards read
    // these same objects, which shows whether changes made in memory were taken back.
    auto storedRing = all<Ring>().front();
    const double radiusBefore = storedRing->radius();
    const std::size_t shortcutsBefore = all<Shortcut>().size();

    ConfigData config = settingsOnly();
    config.globalHotkey = QStringLiteral("⌃⌥K");
    RingData changed = ExportRecordConversion::fromRing(*storedRing);
    // Any value other than the stored one would do; adding to the old radius makes sure that it
    // differs.
    changed.radius = radiusBefore + 99;
    config.rings = QList<RingData>{changed};
    config.shortcuts = QList<ShortcutData>{ExportRecordConversion::fromShortcut(*all<Shortcut>().front())};
    // With a new id the document matches neither stored shortcut, so a successful apply would
    // remove two and add one. The count would then drop from 2 to 1.
    config.shortcuts->front().id = QUuid::createUuid();
    log::LogStore::shared().clear();

    {
        // Holding the store's file locked makes the save fail. The lock ends with this block, so
        // the later save and the reopening can get at the file again.
        ExclusiveLock lock(file().path());
        const auto applied = service().applyConfig(config, *current);
        ASSERT_FALSE(applied.ok());
        EXPECT_EQ(applied.error().kind, store::StoreError::Kind::SaveFailed);
    }

    EXPECT_EQ(current->globalHotkey(), hotkeyBefore);
    EXPECT_EQ(storedRing->radius(), radiusBefore);
    // Nothing of the document may stay pending, or the next save made for some other reason would
    // write it.
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(all<Shortcut>().size(), shortcutsBefore);
    EXPECT_FALSE(logged("config").contains("Config data applied successfully"));
    // A later save by anyone writes nothing of the document.
    ASSERT_TRUE(context().save().ok());
    reopenStore();
    EXPECT_EQ(storeContents(), before);
    EXPECT_EQ(settings()->globalHotkey(), hotkeyBefore);
}

TEST_F(ConfigApplyTest, AKindThatCannotBeReadFailsTheApplyAndChangesNothing)
{
    seedEveryKind();
    const QStringList before = storeContents();
    auto current = settings();
    const QString hotkeyBefore = current->globalHotkey();
    ConfigData config = settingsOnly();
    config.globalHotkey = QStringLiteral("⌃⌥K");
    config.rings = QList<RingData>{ExportRecordConversion::fromRing(*all<Ring>().front())};
    // Listing the files makes the apply read their table, the one hidden below. The new hotkey and
    // the ring are there to show that a failure with one kind leaves the others unchanged as well.
    config.savedFiles = QList<SavedFileData>{ExportRecordConversion::fromSavedFile(*all<SavedFile>().front())};

    {
        // The table is out of reach only inside this block; the comparison at the end needs to
        // read it again.
        HiddenStoreTable hidden(file(), "ZSAVEDFILE");
        const auto applied = service().applyConfig(config, *current);
        ASSERT_FALSE(applied.ok());
    }

    EXPECT_EQ(current->globalHotkey(), hotkeyBefore);
    EXPECT_FALSE(context().hasChanges());
    reopenStore();
    EXPECT_EQ(storeContents(), before);
}

TEST_F(ConfigApplyTest, EditsMadeBeforeAFailedApplyAreNotLost)
{
    seedEveryKind();
    auto current = settings();
    // Undoing a failed apply must go back to the state just before it, not to the last save, or
    // this edit would be lost.
    current->setTheme(QStringLiteral("dark")); // not saved yet
    ConfigData config = settingsOnly();

    {
        ExclusiveLock lock(file().path());
        ASSERT_FALSE(service().applyConfig(config, *current).ok());
    }

    EXPECT_EQ(current->theme(), QStringLiteral("dark"));
    // The lock is gone by now, so this save succeeds, and the theme read after reopening comes
    // from the file.
    ASSERT_TRUE(context().save().ok());
    reopenStore();
    EXPECT_EQ(settings()->theme(), QStringLiteral("dark"));
}
