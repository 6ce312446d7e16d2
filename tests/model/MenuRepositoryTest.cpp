// The menu repository over a real store file.
#include "model/MenuRepository.h"
#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"

#include "QtPrinters.h"
#include "RepositoryFixture.h"

using namespace quorbi;

namespace {

// Every call draws a fresh random id, so two menus with the same name and index are still
// different records. The menu has no hotkey and is in no store until a test passes it to seed or
// to the repository.
std::shared_ptr<Menu> makeMenu(const QString& name, std::int64_t index, bool active)
{
    return Menu::create({.id = QUuid::createUuid(), .name = name, .index = index, .isActive = active, .hotkey = {}});
}

// The order of the vector is kept, so comparing the result checks the sorting as well as which
// menus are present.
QStringList names(const std::vector<std::shared_ptr<Menu>>& menus)
{
    QStringList out;
    for (const auto& menu : menus)
        out << menu->name();
    return out;
}

// "name" of every stored menu whose flag is set, in index order, read from the file itself.
QStringList activeInFile(StoreFile& file)
{
    QStringList out;
    // The walk covers primary keys 1 to 20, so a menu stored under a higher key would be missed.
    // The cycle test puts 3 + 3 + 3 + 1 + 1 = 11 menus into one file, which fits even if the keys
    // of deleted menus are not used again.
    for (int pk = 1; pk <= 20; ++pk) {
        const auto row = file.row(QStringLiteral("ZMENU"), pk);
        // An empty row means that no menu has this key. Deleted menus can leave gaps, so the loop
        // skips such keys instead of stopping, and the test for emptiness must come before at(),
        // which throws on a missing column.
        if (!row.empty() && row.at(QStringLiteral("ZISACTIVE")).toLongLong() == 1)
            out << row.at(QStringLiteral("ZNAME")).toString();
    }
    return out;
}

class MenuRepositoryTest : public RepositoryTest {
protected:
    // The repository works on the fixture's own context, so changes a test leaves pending there
    // are visible to it. After reopen() a test has to build a new repository from context().
    MenuRepository repository{context()};
};

} // namespace

TEST_F(MenuRepositoryTest, ListsMenusByIndexAndFindsTheActiveOne)
{
    // The indexes are seeded as 2, 0, 1, so the expected order cannot come from the order of
    // insertion.
    seed({makeMenu("Third", 2, false), makeMenu("First", 0, false), makeMenu("Second", 1, true)});

    EXPECT_EQ(names(repository.fetchMenus()), (QStringList{"First", "Second", "Third"}));
    ASSERT_TRUE(repository.fetchActiveMenu());
    EXPECT_EQ(repository.fetchActiveMenu()->name(), QStringLiteral("Second"));

    // Nothing is saved after this change, so the next fetch has to take the pending flag into
    // account and not just the stored one.
    repository.fetchActiveMenu()->setIsActive(false);
    EXPECT_EQ(repository.fetchActiveMenu(), nullptr);
}

TEST_F(MenuRepositoryTest, ReadsOfAnUnreadableStoreAreEmptyAndLogNothing)
{
    seed({makeMenu("Main", 0, true)});
    // The seeded menu is active, so the empty list and the null below can only come from the
    // failed read, not from missing data. The table stays hidden until the end of the test.
    HiddenTable hidden(file(), QStringLiteral("ZMENU"));
    EXPECT_TRUE(repository.fetchMenus().empty());
    EXPECT_EQ(repository.fetchActiveMenu(), nullptr);
    EXPECT_TRUE(databaseLog().isEmpty());
}

TEST_F(MenuRepositoryTest, EnsureDefaultMenuCreatesTheMainMenuOnlyOnAStoreWithoutMenus)
{
    // A null expected name means that menus exist but none is active. In that case the repository
    // neither picks one of them nor adds another.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, bool>> stored; // name, active; index by position
        const char* expected; // the returned menu's name, or nullptr
        QStringList expectedNames;
    } cases[] = {
        {"empty store", {}, "Main Menu", {"Main Menu"}},
        {"menus, none active", {{"Work", false}, {"Play", false}}, nullptr, {"Work", "Play"}},
        {"menus, one active", {{"Work", false}, {"Play", true}}, "Play", {"Work", "Play"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One store serves all the cases. Without this removal and the save after it, the "Main
        // Menu" left by the first case would be found active in the second, where null is
        // expected.
        for (const auto& menu : repository.fetchMenus())
            context().remove(menu);
        ASSERT_TRUE(context().save().ok());
        std::int64_t index = 0;
        for (const auto& [name, active] : c.stored)
            seed({makeMenu(name, index++, active)});

        const auto menu = repository.ensureDefaultMenu();

        if (c.expected) {
            ASSERT_TRUE(menu);
            EXPECT_EQ(menu->name(), QString::fromUtf8(c.expected));
        } else {
            EXPECT_EQ(menu, nullptr);
        }
        EXPECT_EQ(names(repository.fetchMenus()), c.expectedNames);
        // ensureDefaultMenu has to save its own insert, so no pending change may remain, whether
        // it created a menu or just looked one up.
        EXPECT_FALSE(context().hasChanges());
    }
}

TEST_F(MenuRepositoryTest, TheCreatedMainMenuIsStoredActiveAtIndexZero)
{
    const auto created = repository.ensureDefaultMenu();
    ASSERT_TRUE(created);
    reopen();
    // The fixture's repository was built on the context from before the reopening. A new one on
    // the new context makes the checks below read what reached the file.
    MenuRepository reread(context());
    const auto menus = reread.fetchMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->id(), created->id());
    EXPECT_EQ(menus[0]->name(), QStringLiteral("Main Menu"));
    EXPECT_EQ(menus[0]->index(), 0);
    EXPECT_TRUE(menus[0]->isActive());
    EXPECT_EQ(menus[0]->hotkey(), std::nullopt);
    // The comparison is by id because the reopened store yields a different object for the same
    // menu.
    EXPECT_EQ(reread.ensureDefaultMenu()->id(), created->id());
}

TEST_F(MenuRepositoryTest, EnsureDefaultMenuWritesNothingWhenTheMenusCannotBeRead)
{
    seed({makeMenu("Work", 0, true)});
    {
        // A failed read must not be taken for a store without menus, or a second main menu would
        // be added beside "Work". The empty list from fetchMenus cannot tell the two cases apart.
        HiddenTable hidden(file(), QStringLiteral("ZMENU"));
        EXPECT_EQ(repository.ensureDefaultMenu(), nullptr);
        EXPECT_FALSE(context().hasChanges());
    }
    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving menu: "}));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZMENU")), 1);
    EXPECT_EQ(names(repository.fetchMenus()), QStringList{"Work"});
}

TEST_F(MenuRepositoryTest, EnsureDefaultMenuReturnsTheNewMenuEvenWhenItsSaveFails)
{
    // Only writing is refused. The lookup still succeeds and finds no menu, so the method gets as
    // far as creating one and fails at the save.
    refuseWrites(QStringLiteral("ZMENU"));

    const auto created = repository.ensureDefaultMenu();

    ASSERT_TRUE(created);
    EXPECT_EQ(created->name(), QStringLiteral("Main Menu"));
    EXPECT_TRUE(created->isActive());
    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving menu: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error saving menu: "), log::LogLevel::Error));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZMENU")), 0);

    // The menu waits in the context: asking again finds it instead of making a second one.
    EXPECT_EQ(repository.ensureDefaultMenu(), created);
    // Saving the context directly writes the insert that was left pending. One row afterwards
    // shows that the repeated call added no second menu.
    allowWrites(QStringLiteral("ZMENU"));
    ASSERT_TRUE(context().save().ok());
    EXPECT_EQ(file().rowCount(QStringLiteral("ZMENU")), 1);
}

TEST_F(MenuRepositoryTest, SetActiveMenuMakesOnlyThatMenuActiveTouchesEveryMenuAndAnnouncesIt)
{
    auto work = makeMenu("Work", 0, true);
    auto play = makeMenu("Play", 1, false);
    auto misc = makeMenu("Misc", 2, false);
    // The old date is set before seeding, so a later date on a menu must come from setActiveMenu.
    // "Misc" shows that even a menu whose flag stays false is touched.
    const store::StoreDate old{100.0};
    for (const auto& menu : {work, play, misc})
        menu->setUpdatedAt(old);
    seed({work, play, misc});

    EXPECT_TRUE(repository.setActiveMenu(*play));

    EXPECT_EQ(activeInFile(file()), QStringList{"Play"});
    for (const auto& menu : repository.fetchMenus())
        EXPECT_GT(menu->updatedAt(), old) << menu->name().toStdString();
    EXPECT_EQ(posted(ProgramNotifications::activeMenuChanged), 1);
}

TEST_F(MenuRepositoryTest, ActivatingAMenuThatIsNotStoredLeavesNoneActiveAndStillAnnounces)
{
    seed({makeMenu("Work", 0, true), makeMenu("Play", 1, false)});
    const auto stranger = makeMenu("Elsewhere", 5, false);

    // The result tells that the switch was saved, not that the given menu was found. "Work" still
    // loses its flag, because it is not the requested menu.
    EXPECT_TRUE(repository.setActiveMenu(*stranger));

    EXPECT_EQ(activeInFile(file()), QStringList());
    EXPECT_EQ(posted(ProgramNotifications::activeMenuChanged), 1);
}

TEST_F(MenuRepositoryTest, CycleActivatesTheNextMenuAndWraps)
{
    // Menus are named after their index. From active 2 of three menus the next position is (2 + 1)
    // mod 3 = 0, so "m0" is expected; -1 leads to position 0 as well. With a single menu nothing
    // is switched, so an inactive one stays inactive and nothing is posted.
    const struct {
        const char* name;
        int menus;
        int active; // -1: none
        const char* expected; // returned menu, nullptr for none
        QStringList expectedActive;
        int expectedPosts;
    } cases[] = {
        {"first to second", 3, 0, "m1", {"m1"}, 1},
        {"last wraps to first", 3, 2, "m0", {"m0"}, 1},
        {"none active starts at the first", 3, -1, "m0", {"m0"}, 1},
        {"a single inactive menu is returned untouched", 1, -1, "m0", {}, 0},
        {"a single active menu is returned untouched", 1, 0, "m0", {"m0"}, 0},
        {"no menus", 0, -1, nullptr, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& menu : repository.fetchMenus())
            context().remove(menu);
        ASSERT_TRUE(context().save().ok());
        // Stored out of index order, so the cycle has to sort them.
        for (int i = c.menus - 1; i >= 0; --i)
            seed({makeMenu(QStringLiteral("m%1").arg(i), i, i == c.active)});
        MenuRepository cycling(context());
        // The count of notifications keeps growing over the cases, so each case checks the
        // difference from this starting value.
        const int before = posted(ProgramNotifications::activeMenuChanged);

        const auto result = cycling.cycleActiveMenu();

        if (c.expected) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->name(), QString::fromUtf8(c.expected));
        } else {
            EXPECT_EQ(result, nullptr);
        }
        EXPECT_EQ(activeInFile(file()), c.expectedActive);
        EXPECT_EQ(posted(ProgramNotifications::activeMenuChanged) - before, c.expectedPosts);
    }
}

TEST_F(MenuRepositoryTest, SwitchingWithUnreadableMenusChangesAndAnnouncesNothing)
{
    auto work = makeMenu("Work", 0, true);
    seed({work, makeMenu("Play", 1, false)});
    {
        HiddenTable hidden(file(), QStringLiteral("ZMENU"));
        EXPECT_FALSE(repository.setActiveMenu(*work));
        EXPECT_EQ(repository.cycleActiveMenu(), nullptr);
    }
    // Both calls log under the same heading, hence two equal prefixes, one for setActiveMenu and
    // one for cycleActiveMenu.
    EXPECT_TRUE(
        logStartsWith(databaseLog(), {"⚠️ Error setting active menu: ", "⚠️ Error setting active menu: "}));
    EXPECT_EQ(posted(ProgramNotifications::activeMenuChanged), 0);
    EXPECT_EQ(activeInFile(file()), QStringList{"Work"});
}

TEST_F(MenuRepositoryTest, AFailedSwitchIsLoggedNotAnnouncedAndWrittenByTheNextSave)
{
    seed({makeMenu("Work", 0, true), makeMenu("Play", 1, false)});
    {
        // The lock lasts until the end of this block. It has to be gone before the later save,
        // which is expected to succeed.
        WriteLock lock(file().path());
        repository.cycleActiveMenu(); // waits out the busy timeout once
    }
    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error setting active menu: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error setting active menu: "), log::LogLevel::Error));
    EXPECT_EQ(posted(ProgramNotifications::activeMenuChanged), 0);
    EXPECT_EQ(activeInFile(file()), QStringList{"Work"});

    // Saving an unrelated menu writes everything pending in the context, including the flags left
    // by the failed switch, so "Play" becomes the active menu in the file.
    EXPECT_TRUE(repository.save(makeMenu("Later", 2, false)));
    EXPECT_EQ(activeInFile(file()), QStringList{"Play"});
}

TEST_F(MenuRepositoryTest, FailedSavesAndDeletesAreLoggedAndStayPending)
{
    auto work = makeMenu("Work", 0, true);
    seed({work});
    refuseWrites(QStringLiteral("ZMENU"));

    // The failed insert and the failed deletion both stay pending. The context therefore shows
    // just "Play", while the file still holds its one row, "Work".
    EXPECT_FALSE(repository.save(makeMenu("Play", 1, false)));
    EXPECT_FALSE(repository.remove(work));

    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving menu: ", "⚠️ Error deleting menu: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("⚠️ Error deleting menu: "), log::LogLevel::Error));
    EXPECT_EQ(names(repository.fetchMenus()), QStringList{"Play"}); // as the context sees it
    EXPECT_EQ(file().rowCount(QStringLiteral("ZMENU")), 1);

    allowWrites(QStringLiteral("ZMENU"));
    // "Play" is already pending, so saving it again adds no duplicate. The same save also carries
    // out the waiting deletion of "Work".
    EXPECT_TRUE(repository.save(repository.fetchMenus().front()));
    reopen();
    EXPECT_EQ(names(MenuRepository(context()).fetchMenus()), QStringList{"Play"});
}
