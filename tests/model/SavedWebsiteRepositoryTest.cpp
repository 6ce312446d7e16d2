// The web-site catalogue over a real store file, with the shortcut repository it keeps in step.
#include "model/SavedWebsiteRepository.h"
#include "model/ProgramNotifications.h"
#include "model/ShortcutRepository.h"
#include "services/IconCache.h"

#include "QtPrinters.h"
#include "RepositoryFixture.h"

using namespace quorbi;

namespace {

// Checks that the web-site repository stores its records and passes icon changes on to the
// shortcuts that open the same address. An edit goes through updateWebsite(), which finds the
// stored record by id, saves it, then updates the matching shortcuts and announces the change. The
// tests seed web sites and shortcuts, make one edit, and compare the icons in the file, the count
// of posted notifications and the database log. The order matters: when the web site cannot be
// saved, no shortcut may change and nothing may be posted.
std::shared_ptr<SavedWebsite> makeWebsite(const QString& name, const QString& url,
                                          std::optional<QByteArray> icon = std::nullopt)
{
    return SavedWebsite::create({.id = QUuid::createUuid(),
                                 .name = name,
                                 .url = url,
                                 .preferredBrowser = {},
                                 .iconData = icon,
                                 .iconType = QStringLiteral("favicon"),
                                 .emojiText = {}});
}

// Each shortcut starts with the same "old icon" bytes, so any other value found later was put
// there by the code under test. Without a url the shortcut has no address and must not match a web
// site.
std::shared_ptr<Shortcut> makeShortcut(const QString& name, std::optional<QString> url, std::int64_t position,
                                       std::optional<QUuid> menuId = std::nullopt)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = name;
    values.websiteURL = url;
    values.iconData = QByteArray("old icon");
    values.ringIndex = 1;
    values.positionInRing = position;
    values.menuId = menuId;
    return Shortcut::create(values);
}

// name -> icon of every stored shortcut, read from the file.
std::map<QString, QVariant> iconsInFile(StoreFile& file)
{
    std::map<QString, QVariant> icons;
    // Rows are probed by primary key, and keys without a row are skipped. Keys above 20 are not
    // read, so shortcuts checked through this helper must have keys from 1 to 20. The map is keyed
    // by name, so two shortcuts with one name would collapse into a single entry.
    for (int pk = 1; pk <= 20; ++pk) {
        const auto row = file.row(QStringLiteral("ZSHORTCUT"), pk);
        if (!row.empty())
            icons[row.at(QStringLiteral("ZNAME")).toString()] = row.at(QStringLiteral("ZICONDATA"));
    }
    return icons;
}

class SavedWebsiteRepositoryTest : public RepositoryTest {
protected:
    // The order of declaration is the order of construction: the shortcut repository takes the
    // cache, and the web-site repository takes the shortcut repository.
    IconCache icons;
    ShortcutRepository shortcuts{context(), icons};
    SavedWebsiteRepository repository{context(), shortcuts};
};

} // namespace

TEST_F(SavedWebsiteRepositoryTest, ListsOldestFirstWhateverTheNames)
{
    auto zebra = makeWebsite("Zebra", "https://z.example");
    auto apple = makeWebsite("Apple", "https://a.example");
    auto mango = makeWebsite("Mango", "https://m.example");
    zebra->setCreatedAt(store::StoreDate{100.0});
    apple->setCreatedAt(store::StoreDate{300.0});
    mango->setCreatedAt(store::StoreDate{200.0});
    // Saved as Apple, Zebra, Mango with dates 300, 100, 200, so the expected Zebra, Mango, Apple
    // follows neither the saving order nor the alphabet.
    for (const auto& website : {apple, zebra, mango})
        EXPECT_TRUE(repository.save(website));

    QStringList names;
    for (const auto& website : repository.fetchSavedWebsites())
        names << website->name();
    EXPECT_EQ(names, (QStringList{"Zebra", "Mango", "Apple"}));

    // Three web sites are stored, yet the list comes back empty once the table is hidden, and the
    // failed read is not logged.
    HiddenTable hidden(file(), QStringLiteral("ZSAVEDWEBSITE"));
    EXPECT_TRUE(repository.fetchSavedWebsites().empty());
    EXPECT_TRUE(databaseLog().isEmpty());
}

TEST_F(SavedWebsiteRepositoryTest, EditingAnIconReachesExactlyTheShortcutsOfThatAddressInEveryMenu)
{
    const struct {
        const char* name;
        QString newUrl;
        std::optional<QByteArray> newIcon;
        std::map<QString, QVariant> expectedIcons;
        int expectedPosts;
    } cases[] = {
        {"a new icon",
         "https://example.com",
         QByteArray("new icon"),
         {{"exact A", QByteArray("new icon")},
          {"exact B", QByteArray("new icon")},
          {"trailing slash", QByteArray("old icon")},
          {"other case", QByteArray("old icon")},
          {"no address", QByteArray("old icon")},
          {"other site", QByteArray("old icon")}},
         1},
        {"icon removed",
         "https://example.com",
         std::nullopt,
         {{"exact A", QVariant()},
          {"exact B", QVariant()},
          {"trailing slash", QByteArray("old icon")},
          {"other case", QByteArray("old icon")},
          {"no address", QByteArray("old icon")},
          {"other site", QByteArray("old icon")}},
         1},
        {"address changed with the name: the new address gets the icon",
         "https://other.example",
         QByteArray("new icon"),
         {{"exact A", QByteArray("old icon")},
          {"exact B", QByteArray("old icon")},
          {"trailing slash", QByteArray("old icon")},
          {"other case", QByteArray("old icon")},
          {"no address", QByteArray("old icon")},
          {"other site", QByteArray("new icon")}},
         1},
        {"no shortcut opens the site",
         "https://nobody.example",
         QByteArray("new icon"),
         {{"exact A", QByteArray("old icon")},
          {"exact B", QByteArray("old icon")},
          {"trailing slash", QByteArray("old icon")},
          {"other case", QByteArray("old icon")},
          {"no address", QByteArray("old icon")},
          {"other site", QByteArray("old icon")}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& shortcut : shortcuts.fetchAllShortcuts())
            context().remove(shortcut);
        for (const auto& website : repository.fetchSavedWebsites())
            context().remove(website);
        // The records of the previous case must be gone from the file before the next seed. The
        // six shortcut names repeat in every case, and iconsInFile() would mix old rows with new
        // ones.
        ASSERT_TRUE(context().save().ok());
        const QUuid menuA = QUuid::createUuid();
        const QUuid menuB = QUuid::createUuid();
        auto website = makeWebsite("Example", "https://example.com", QByteArray("old icon"));
        // The two exact matches sit in different menus, which shows that the update is not limited
        // to one menu.
        seed({website, makeShortcut("exact A", QStringLiteral("https://example.com"), 0, menuA),
              makeShortcut("exact B", QStringLiteral("https://example.com"), 1, menuB),
              makeShortcut("trailing slash", QStringLiteral("https://example.com/"), 2, menuA),
              makeShortcut("other case", QStringLiteral("https://Example.com"), 3, menuA),
              makeShortcut("no address", std::nullopt, 4, menuA),
              makeShortcut("other site", QStringLiteral("https://other.example"), 5, menuB)});
        // The count of posts keeps growing over the cases, so only the difference is compared. Two
        // shortcuts change in the first case, but one post is expected: it is made per edit, not
        // per shortcut.
        const int postsBefore = posted(ProgramNotifications::shortcutsChanged);

        // The stored object itself is edited here and handed back. The name changes along with the
        // icon so that the check at the end of the loop can tell if it was copied to a shortcut.
        website->setName(QStringLiteral("Renamed"));
        website->setUrl(c.newUrl);
        website->setIconData(c.newIcon);
        EXPECT_TRUE(repository.updateWebsite(*website));

        EXPECT_EQ(iconsInFile(file()), c.expectedIcons);
        EXPECT_EQ(posted(ProgramNotifications::shortcutsChanged) - postsBefore, c.expectedPosts);
        // The primary key can be read because seed() has already stored the web site.
        EXPECT_EQ(file().value(QStringLiteral("ZSAVEDWEBSITE"), QStringLiteral("ZURL"), *website->primaryKey()),
                  QVariant(c.newUrl));
        // The shortcuts keep their own names and addresses.
        for (const auto& shortcut : shortcuts.fetchAllShortcuts())
            EXPECT_NE(shortcut->name(), QStringLiteral("Renamed"));
    }
}

TEST_F(SavedWebsiteRepositoryTest, AnEditedCopyIsWrittenIntoTheStoredRecordWithTheSameId)
{
    auto stored = makeWebsite("Example", "https://example.com");
    stored->setCreatedAt(store::StoreDate{500.0});
    seed({stored});
    // A separate object that shares nothing with the stored record but the id. updateWebsite() has
    // to find the record by that id and copy the edited fields into it.
    auto edited = SavedWebsite::create({.id = stored->id(),
                                        .name = "Edited",
                                        .url = "https://edited.example",
                                        .preferredBrowser = QStringLiteral("firefox-esr"),
                                        .iconData = QByteArray("emoji png"),
                                        .iconType = QStringLiteral("emoji"),
                                        .emojiText = QStringLiteral("🦊")});

    EXPECT_TRUE(repository.updateWebsite(*edited));

    reopen();
    IconCache otherIcons;
    ShortcutRepository otherShortcuts(context(), otherIcons);
    const auto websites = SavedWebsiteRepository(context(), otherShortcuts).fetchSavedWebsites();
    ASSERT_EQ(websites.size(), 1u);
    const auto& website = *websites.front();
    EXPECT_EQ(website.id(), stored->id());
    // The edited copy was never given this date, so 500 shows that the stored record was changed
    // in place and not replaced by the copy.
    EXPECT_EQ(website.createdAt(), store::StoreDate{500.0});
    EXPECT_EQ(website.name(), QStringLiteral("Edited"));
    EXPECT_EQ(website.url(), QStringLiteral("https://edited.example"));
    EXPECT_EQ(website.preferredBrowser(), QStringLiteral("firefox-esr"));
    EXPECT_EQ(website.iconData(), QByteArray("emoji png"));
    EXPECT_EQ(website.iconType(), QStringLiteral("emoji"));
    EXPECT_EQ(website.emojiText(), QStringLiteral("🦊"));
}

TEST_F(SavedWebsiteRepositoryTest, AnEditThatCannotBeStoredTouchesNoShortcutAndIsLogged)
{
    auto website = makeWebsite("Example", "https://example.com");
    seed({website, makeShortcut("exact", QStringLiteral("https://example.com"), 0)});
    // Never seeded, so no stored record has its id. It has the shortcut's address and a new icon,
    // so an update that skipped the lookup would show in the shortcut.
    auto unknown = makeWebsite("Stranger", "https://example.com", QByteArray("new icon"));
    const struct {
        const char* name;
        std::function<void()> edit;
        const char* logged;
    } cases[] = {
        {"no stored web site has the id",
         [&] {
             const auto written = repository.updateWebsite(*unknown);
             // A fatal assertion returns from the lambda only, so the common checks after the edit
             // still run.
             ASSERT_FALSE(written);
             EXPECT_EQ(written.error().kind, store::StoreError::Kind::NotFound);
         },
         "⚠️ Website to update no longer exists: "},
        {"the web sites cannot be read",
         [&] {
             // Lives until the lambda ends, so it is gone before the common checks. The copy has
             // an id of its own, but the expected message is the one for a failed save and not the
             // one for a missing web site: a failed read must not be taken for a missing record.
             HiddenTable hidden(file(), QStringLiteral("ZSAVEDWEBSITE"));
             EXPECT_FALSE(
                 repository.updateWebsite(*makeWebsite("Copy", "https://example.com", QByteArray("new icon"))));
         },
         "⚠️ Error saving website: "},
        {"the save is refused",
         [&] {
             refuseWrites(QStringLiteral("ZSAVEDWEBSITE"));
             auto edited = makeWebsite("Renamed", "https://example.com", QByteArray("new icon"));
             // With the stored id the edit gets past the lookup and fails only at the save. By
             // then the new values may already be in the stored record, so the checks on its name
             // and icon after the edit require them to be undone.
             edited->setId(website->id());
             EXPECT_FALSE(repository.updateWebsite(*edited));
             allowWrites(QStringLiteral("ZSAVEDWEBSITE"));
         },
         "⚠️ Error saving website: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = databaseLog().size();
        c.edit();
        EXPECT_EQ(iconsInFile(file()).at(QStringLiteral("exact")), QVariant(QByteArray("old icon")));
        // No subtraction is needed, as none of the cases may post at all.
        EXPECT_EQ(posted(ProgramNotifications::shortcutsChanged), 0);
        // The log carries over from case to case, so each edit is expected to add exactly one
        // entry, and the last entry is the one to compare.
        ASSERT_EQ(databaseLog().size(), before + 1);
        EXPECT_TRUE(databaseLog().last().startsWith(QString::fromUtf8(c.logged)));
        // The record every list shows keeps what the file holds.
        EXPECT_EQ(website->name(), QStringLiteral("Example"));
        EXPECT_EQ(website->iconData(), std::nullopt);
    }
}

TEST_F(SavedWebsiteRepositoryTest, AShortcutThatCannotBeSavedIsLoggedAndTheChangeStillAnnouncedOnce)
{
    auto website = makeWebsite("Example", "https://example.com");
    seed({website, makeShortcut("a", QStringLiteral("https://example.com"), 0),
          makeShortcut("b", QStringLiteral("https://example.com"), 1)});
    // Only the shortcut table refuses writes, so the web site is saved first and updateWebsite()
    // still succeeds. Each of the two shortcuts fails and is logged by itself, while the change is
    // posted once.
    refuseWrites(QStringLiteral("ZSHORTCUT"));

    website->setIconData(QByteArray("new icon"));
    EXPECT_TRUE(repository.updateWebsite(*website));

    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving shortcut: ", "⚠️ Error saving shortcut: "}));
    EXPECT_EQ(posted(ProgramNotifications::shortcutsChanged), 1);
    EXPECT_EQ(file().value(QStringLiteral("ZSAVEDWEBSITE"), QStringLiteral("ZICONDATA"), *website->primaryKey()),
              QVariant(QByteArray("new icon")));
}

TEST_F(SavedWebsiteRepositoryTest, DeletingAWebSiteLeavesItsShortcutsAndTheirIcons)
{
    auto website = makeWebsite("Example", "https://example.com");
    seed({website, makeShortcut("exact", QStringLiteral("https://example.com"), 0)});

    EXPECT_TRUE(repository.remove(website));

    EXPECT_TRUE(repository.fetchSavedWebsites().empty());
    // Deletion does not pass on to the shortcuts as an edit does: the icon stays and nothing is
    // posted.
    EXPECT_EQ(iconsInFile(file()), (std::map<QString, QVariant>{{"exact", QByteArray("old icon")}}));
    EXPECT_EQ(posted(ProgramNotifications::shortcutsChanged), 0);
}

TEST_F(SavedWebsiteRepositoryTest, FailedSavesAndDeletesAreLogged)
{
    auto kept = makeWebsite("Kept", "https://kept.example");
    seed({kept});
    // The web site is seeded while the store can still be written, so there is something to delete
    // afterwards. The repositories are then built anew from the context of the reopened store.
    reopenReadOnly();
    IconCache otherIcons;
    ShortcutRepository otherShortcuts(context(), otherIcons);
    SavedWebsiteRepository readOnly(context(), otherShortcuts);

    EXPECT_FALSE(readOnly.save(makeWebsite("New", "https://new.example")));
    ASSERT_EQ(readOnly.fetchSavedWebsites().size(), 1u); // the new one left the context again
    // The record is fetched again through the read-only repository instead of reusing the object
    // seeded before the reopening.
    EXPECT_FALSE(readOnly.remove(readOnly.fetchSavedWebsites().front()));

    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving website: ", "⚠️ Error deleting website: "}));
    // The refused new web site has left the context, but the refused deletion has not, so the
    // context still has a change while the file keeps its row.
    EXPECT_TRUE(context().hasChanges());
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSAVEDWEBSITE")), 1);
}
