// The menus model over a real store: the main menu made on demand, the one-time attaching of
// records older than menus, and adding, renaming and deleting menus with their hot keys.
#include "services/ConfigServiceFixture.h"

#include "QtPrinters.h"

#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "viewmodels/MenusViewModel.h"

#include <QSettings>

using namespace quorbi;

namespace {

// Every test gets a model that works on the repositories of the base fixture, and one list,
// events, in which observed notifications and hot key callbacks land in the order they happen.
// Comparing the whole list therefore checks the order and also that nothing else was reported.
class MenusViewModelTest : public ConfigServiceTest {
protected:
    MenusViewModelTest()
    {
        // The flag for the one-time attaching is kept in QSettings, outside the store, so it
        // outlasts a test. Left set by an earlier test, it would make loadMenus skip the attaching
        // that later tests expect.
        QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).remove(MenusViewModel::legacyMigrationKey);
        for (const QString& name :
             {ProgramNotifications::ringConfigurationChanged, ProgramNotifications::activeMenuChanged}) {
            // The name is captured by copy because the loop's reference is gone when the
            // notification arrives. Only the part after the last dot is recorded, which gives
            // entries such as "activeMenuChanged".
            notify::NotificationCenter::shared().observe(name, &m_observer,
                                                         [this, name] { events << name.section('.', -1); });
        }
        // An absent key is written as "none", so releasing the key of the menu with index 4 reads
        // "menuHotkey:4:none".
        model.onMenuHotkeyChanged = [this](std::int64_t index, const std::optional<QString>& key) {
            events << QStringLiteral("menuHotkey:%1:%2").arg(index).arg(key.value_or("none"));
        };
        model.onMenuCycleHotkeyChanged = [this](const QString& key) { events << "cycle:" + key; };
    }

    // Reads the flag through a new QSettings object, apart from the model, and counts a missing
    // value as not yet done.
    static bool migrated()
    {
        return QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi"))
            .value(MenusViewModel::legacyMigrationKey, false)
            .toBool();
    }
    // Lists the model's menus in the model's own order as name@index, for example "Menu 3@2", so
    // one comparison covers names, indexes and order.
    QStringList listedNames() const
    {
        QStringList names;
        for (const auto& m : model.menus())
            names << QStringLiteral("%1@%2").arg(m->name()).arg(m->index());
        return names;
    }

    MenusViewModel model{*menuRepository, *ringRepository, *shortcutRepository, *settingsRepository};
    QStringList events;

private:
    QObject m_observer;
};

TEST_F(MenusViewModelTest, AStoreWithoutMenusGetsAMainMenuHoldingEverything)
{
    // This id belongs to no stored menu. Ring 2 and shortcut b point to it, so the test covers
    // records with a dangling menu as well as records with none.
    const QUuid elsewhere = QUuid::createUuid();
    seed({ring(1), ring(2, elsewhere), ring(3, std::nullopt, true), shortcut("a", 1, 0),
          shortcut("b", 2, 0, elsewhere)});
    // With no key stored, the model shows its initial "Z" until the load, and the load then falls
    // back to "z". The two checks differ only in case.
    settingsRepository->getSettings()->setMenuCycleHotkey(std::nullopt);
    ASSERT_TRUE(settingsRepository->saveSettings());
    EXPECT_EQ(model.menuCycleHotkey(), "Z");

    model.loadMenus();

    ASSERT_EQ(model.menus().size(), 1u);
    const auto main = model.menus()[0];
    EXPECT_EQ(main->name(), "Main Menu");
    EXPECT_EQ(main->index(), 0);
    EXPECT_TRUE(main->isActive());
    // The new main menu takes every ring, including ring 3, which is auto-created. The attaching
    // to an existing menu leaves such rings alone.
    for (const auto& r : ringRepository->fetchRings())
        EXPECT_EQ(r->menuId(), main->id());
    for (const auto& s : shortcutRepository->fetchAllShortcuts())
        EXPECT_EQ(s->menuId(), main->id());
    // Making the main menu does not mark the attaching as done. The second load finds a menu in
    // place and sets the flag, although no record is left to attach.
    EXPECT_FALSE(migrated());
    EXPECT_EQ(model.menuCycleHotkey(), "z");

    model.loadMenus();
    EXPECT_TRUE(migrated());
}

TEST_F(MenusViewModelTest, RecordsWithoutAMenuJoinTheActiveMenuOnce)
{
    // The active menu is deliberately not the one with the lowest index, so the result shows that
    // being active counts first.
    const auto first = menu("First", 0, false);
    const auto second = menu("Second", 1, true);
    const auto loose = ring(2);
    const auto autoCreated = ring(3, std::nullopt, true);
    const auto looseShortcut = shortcut("a", 2, 0);
    seed({first, second, loose, autoCreated, looseShortcut});

    model.loadMenus();

    EXPECT_EQ(loose->menuId(), second->id());
    EXPECT_EQ(autoCreated->menuId(), std::nullopt);
    EXPECT_EQ(looseShortcut->menuId(), second->id());
    EXPECT_TRUE(migrated());
    // Reading from a reopened store shows that the assignment was written and not just held in the
    // loaded objects.
    reopenStore();
    EXPECT_EQ(ringRepository->fetchRings()[0]->menuId(), second->id());

    // This shortcut becomes menuless after the flag was set. A second model is used so that
    // skipping it can only come from the stored flag, not from something the first model
    // remembers.
    const auto later = shortcut("later", 1, 0);
    seed({later});
    MenusViewModel again{*menuRepository, *ringRepository, *shortcutRepository, *settingsRepository};
    again.loadMenus();
    EXPECT_EQ(later->menuId(), std::nullopt);
}

TEST_F(MenusViewModelTest, WithoutAnActiveMenuTheLowestIndexTakesThem)
{
    // The menu with index 1 is seeded first, so taking whichever menu was stored first would give
    // the wrong result.
    const auto second = menu("Second", 1, false);
    const auto first = menu("First", 0, false);
    const auto loose = shortcut("a", 1, 0);
    seed({second, first, loose});
    model.loadMenus();
    EXPECT_EQ(loose->menuId(), first->id());
}

TEST_F(MenusViewModelTest, AnAttachingThatCouldNotBeSavedRunsAgain)
{
    const auto main = menu("Main", 0, true);
    const auto loose = shortcut("a", 1, 0);
    seed({main, loose});
    {
        // The lock lasts to the end of this block and makes the save fail. The flag must stay
        // unset then, or the unsaved assignment would be lost for good; the load after the block
        // can save and repeats the work.
        ExclusiveLock lock(file().path());
        model.loadMenus();
    }
    EXPECT_FALSE(migrated());
    EXPECT_EQ(logged("database").filter("⚠️ Error saving legacy menu assignments: ").size(), 1);

    model.loadMenus();
    EXPECT_TRUE(migrated());
    reopenStore();
    EXPECT_EQ(shortcutRepository->fetchAllShortcuts()[0]->menuId(), main->id());
}

TEST_F(MenusViewModelTest, AddingMakesTheNextMenuWithOneRingOfEmptySlots)
{
    seed({menu("Main Menu", 0, true), menu("Menu 2", 1, false)});
    model.loadMenus();
    // Drops what the load reported, so that the list compared at the end holds only what addMenu
    // caused.
    events.clear();

    model.addMenu();

    EXPECT_EQ(listedNames(), QStringList({"Main Menu@0", "Menu 2@1", "Menu 3@2"}));
    const auto added = model.menus()[2];
    EXPECT_FALSE(added->isActive());
    EXPECT_EQ(added->hotkey(), std::nullopt);
    std::vector<std::shared_ptr<Ring>> rings;
    for (const auto& r : ringRepository->fetchRings()) {
        if (r->menuId() == added->id())
            rings.push_back(r);
    }
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->index(), 1);
    EXPECT_EQ(rings[0]->radius(), 150.0);
    EXPECT_EQ(rings[0]->maxCapacity(), 8);
    // The slots must come back as 0 to 7 in order, one for each place in a ring with capacity 8.
    QList<std::int64_t> positions;
    for (const auto& s : shortcutRepository->fetchAllShortcuts()) {
        if (s->menuId() != added->id())
            continue;
        positions << s->positionInRing();
        EXPECT_TRUE(s->name().isEmpty());
        EXPECT_FALSE(s->bundleIdentifier() || s->appPath() || s->websiteURL() || s->hotkey());
    }
    EXPECT_EQ(positions, QList<std::int64_t>({0, 1, 2, 3, 4, 5, 6, 7}));
    // The added menu is not active, so no activeMenuChanged accompanies the ring notification.
    EXPECT_EQ(events, QStringList({"ringConfigurationChanged"}));
}

TEST_F(MenusViewModelTest, ANewMenuNeverRepeatsAnIndexInUse)
{
    seed({menu("Main Menu", 0, true), menu("Menu 2", 1, false), menu("Menu 3", 2, false)});
    model.loadMenus();
    // Removing index 1 leaves 0 and 2. The next index is 3, one past the highest, while the name's
    // number follows the count of menus: two are left, so the new one is again "Menu 3". Names can
    // repeat, indexes may not.
    model.deleteMenu(model.menus()[1]);
    model.addMenu();
    EXPECT_EQ(listedNames(), QStringList({"Main Menu@0", "Menu 3@2", "Menu 3@3"}));

    struct Case {
        QList<std::int64_t> indexes;
        std::int64_t next;
    };
    // Normally the result is the highest index plus one, so 0 and 98 give 99. Once 99 is taken,
    // the lowest free index is used instead: 0 and 99 give 1, and 0, 1, 2 and 99 give 3. No menus
    // at all give 0.
    for (const Case& c :
         std::vector<Case>{{{}, 0}, {{0}, 1}, {{0, 2}, 3}, {{0, 98}, 99}, {{0, 99}, 1}, {{0, 1, 2, 99}, 3}}) {
        MenuList menus;
        for (const auto index : c.indexes)
            menus.push_back(menu("m", index, false));
        EXPECT_EQ(MenusViewModel::nextMenuIndex(menus), c.next) << c.indexes.size();
    }
}

TEST_F(MenusViewModelTest, RenamingNeedsAName)
{
    seed({menu("Main Menu", 0, true)});
    model.loadMenus();
    // Only the empty text is refused. Three spaces are accepted and stored as they are, without
    // trimming.
    model.renameMenu(model.menus()[0], "");
    EXPECT_EQ(menuRepository->fetchMenus()[0]->name(), "Main Menu");
    model.renameMenu(model.menus()[0], "   ");
    reopenStore();
    EXPECT_EQ(menuRepository->fetchMenus()[0]->name(), "   ");
}

TEST_F(MenusViewModelTest, TheMainMenuAndALastMenuAreNotDeleted)
{
    seed({menu("Main Menu", 0, true)});
    model.loadMenus();
    model.deleteMenu(model.menus()[0]);
    EXPECT_TRUE(logged("app").contains("Cannot delete the main menu"));

    // Index 3 keeps the main menu's own refusal out of play. The model's list is cut to this one
    // menu while the store holds two, so the refusal depends on the model's list.
    const auto lone = menu("Lone", 3, false);
    seed({lone});
    model.setMenus({lone});
    model.deleteMenu(lone);
    EXPECT_EQ(menuRepository->fetchMenus().size(), 2u);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MenusViewModelTest, DeletingTheActiveMenuActivatesTheNextAndReleasesItsHotKey)
{
    // Work sits at position 1 of the list but has index 4, so "menuHotkey:4:none" shows that the
    // callback receives the index and not the position.
    const auto main = menu("Main Menu", 0, false);
    const auto work = menu("Work", 4, true, QStringLiteral("⌃4"));
    seed({main, work, ring(1, main->id()), ring(2, main->id()), ring(1, work->id()), ring(2, work->id()),
          shortcut("keep", 2, 0, main->id()), shortcut("gone", 2, 0, work->id())});
    model.loadMenus();
    events.clear();

    model.deleteMenu(work);

    EXPECT_EQ(listedNames(), QStringList({"Main Menu@0"}));
    EXPECT_TRUE(menuRepository->fetchMenus()[0]->isActive());
    EXPECT_EQ(ringRepository->fetchRings().size(), 2u);
    const auto shortcuts = shortcutRepository->fetchAllShortcuts();
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0]->name(), "keep");
    // The next menu is activated before the hot key of the deleted one is released, and the ring
    // notification comes last, when listeners can rebuild from the final state.
    EXPECT_EQ(events, QStringList({"activeMenuChanged", "menuHotkey:4:none", "ringConfigurationChanged"}));
}

TEST_F(MenusViewModelTest, HotKeysAreStoredAndReported)
{
    const auto main = menu("Main Menu", 0, true);
    const auto work = menu("Work", 1, false, QStringLiteral("⌃1"));
    seed({main, work});
    model.loadMenus();

    model.updateMenuHotkey(work, std::nullopt);
    // Setting and updating are separate calls, yet together they produce a single "cycle:X", and
    // the key is in the store afterwards.
    model.setMenuCycleHotkey("X");
    model.updateMenuCycleHotkey();

    EXPECT_EQ(events, QStringList({"menuHotkey:1:none", "cycle:X"}));
    reopenStore();
    EXPECT_EQ(menuRepository->fetchMenus()[1]->hotkey(), std::nullopt);
    EXPECT_EQ(settingsRepository->getSettings()->menuCycleHotkey(), "X");
}

} // namespace
