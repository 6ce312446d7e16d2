// The catalogue model over a real store: what it loads for the active menu, the application
// catalogue's filters, filling a slot, ring editing, icon scales and saved terminal commands.
#include "ViewModelFixture.h"

#include "QtPrinters.h"

#include "services/AppDiscoveryService.h"
#include "shared/drag/DraggableApp.h"
#include "support/DesktopFixture.h"

#include <QDir>
#include <QTest>

using namespace quorbi;

namespace {

// Adds the catalogue model to the settings fixture. A test normally seeds the store first and then
// calls catalogue(), because the model is built by that first call and shows what is stored by
// then.
class ConfigViewModelTest : public SettingsModelTest {
protected:
    ConfigViewModel& catalogue()
    {
        if (!m_catalogue)
            m_catalogue = makeCatalogue();
        return *m_catalogue;
    }
    // Hands out the owning pointer itself, so that a test can destroy the model while work for it
    // is still queued.
    std::unique_ptr<ConfigViewModel>& cataloguePointer() { return m_catalogue; }

    QList<std::int64_t> ringIndexes()
    {
        QList<std::int64_t> indexes;
        for (const auto& r : catalogue().rings())
            indexes << r->index();
        return indexes;
    }
    // Ring numbers repeat from menu to menu, and the repository is asked by number alone, so the
    // menu is compared here. A nullopt menuId matches just the shortcuts that belong to no menu.
    std::vector<std::shared_ptr<Shortcut>> storedInRing(std::int64_t index, const std::optional<QUuid>& menuId)
    {
        std::vector<std::shared_ptr<Shortcut>> found;
        for (const auto& s : shortcutRepository->fetchShortcutsInRing(index)) {
            if (s->menuId() == menuId)
                found.push_back(s);
        }
        return found;
    }
    // Keeps the order it is given, so a comparison with the result checks the order as well as the
    // positions.
    static QList<std::int64_t> positions(const std::vector<std::shared_ptr<Shortcut>>& shortcuts)
    {
        QList<std::int64_t> list;
        for (const auto& s : shortcuts)
            list << s->positionInRing();
        return list;
    }
    // The name runs through all four values: "x" gives the identifier org.x, a path ending in
    // org.x.desktop and the icon bytes "png of x". Any field of a filled slot therefore tells
    // which app went into it.
    static DraggableApp app(const QString& name)
    {
        return DraggableApp(name, "org." + name, "/usr/share/applications/org." + name + ".desktop",
                            QByteArray("png of ") + name.toUtf8());
    }

private:
    std::unique_ptr<ConfigViewModel> m_catalogue;
};

TEST_F(ConfigViewModelTest, WithoutAnActiveMenuEveryUserRingAndEveryShortcutIsShown)
{
    const QUuid a = QUuid::createUuid();
    // Menu a is never stored, yet its ring 1 is listed, since no menu filter applies while none is
    // active. Ring 3, made with the flag set, is left out of the rings, but its shortcut y still
    // counts, which gives two rings and two shortcuts.
    seed({ring(1, a), ring(2), ring(3, std::nullopt, true), shortcut("x", 1, 0, a), shortcut("y", 3, 0)});
    EXPECT_EQ(catalogue().activeMenu(), nullptr);
    EXPECT_EQ(ringIndexes(), QList<std::int64_t>({1, 2}));
    EXPECT_EQ(catalogue().shortcuts().size(), 2u);
}

TEST_F(ConfigViewModelTest, TheActiveMenusRingsAndShortcutsAndASelectionThatExists)
{
    const auto active = menu("Main", 0, true);
    const auto other = menu("Other", 1, false);
    // Ring 1 exists for the other menu and for no menu at all, and neither may show up. Ring 5 is
    // the active menu's own but carries the flag, so it stays out of the ring list while its
    // shortcut is kept.
    seed({active, other, ring(2, active->id()), ring(4, active->id()), ring(1, other->id()), ring(1),
          ring(5, active->id(), true), shortcut("onAuto", 5, 0, active->id()), shortcut("mine", 2, 0, active->id()),
          shortcut("theirs", 1, 0, other->id()), shortcut("loose", 1, 1)});

    EXPECT_EQ(ringIndexes(), QList<std::int64_t>({2, 4}));
    // Nothing has been selected by the test yet, and loading leaves the selection on the first
    // listed ring.
    EXPECT_EQ(catalogue().selectedRingIndex(), 2);
    QStringList names;
    for (const auto& s : catalogue().shortcuts())
        names << s->name();
    // "mine" in ring 2 comes before "onAuto" in ring 5, although it was seeded after it.
    EXPECT_EQ(names, QStringList({"mine", "onAuto"}));

    catalogue().setSelectedRingIndex(4);
    // A reload keeps a selection that still names a listed ring; it does not jump back to ring 2.
    catalogue().loadData();
    EXPECT_EQ(catalogue().selectedRingIndex(), 4);
}

TEST_F(ConfigViewModelTest, WithoutRingsTheSelectionStays)
{
    // The store has no rings, so there is no first ring to move to and the 3 must survive the
    // reload.
    catalogue().setSelectedRingIndex(3);
    catalogue().loadData();
    EXPECT_EQ(catalogue().selectedRingIndex(), 3);
}

TEST_F(ConfigViewModelTest, AnActiveMenuSwitchReloadsOnTheNextTurnAndNotAfterTheModelIsGone)
{
    const auto first = menu("First", 0, true);
    const auto second = menu("Second", 1, false);
    seed({first, second, ring(1, first->id()), ring(1, second->id()), ring(2, second->id())});
    EXPECT_EQ(catalogue().rings().size(), 1u);

    EXPECT_TRUE(menuRepository->setActiveMenu(*second));
    // Still the first menu's single ring: the switch only queues the reload, so whoever reads the
    // model straight after setActiveMenu sees the old menu's data.
    EXPECT_EQ(catalogue().rings().size(), 1u);
    runQueued();
    EXPECT_EQ(catalogue().activeMenu()->id(), second->id());
    EXPECT_EQ(catalogue().rings().size(), 2u);

    EXPECT_TRUE(menuRepository->setActiveMenu(*first));
    // The reload is already queued when its model is destroyed, so the queued work must not reach
    // for the model.
    cataloguePointer().reset();
    runQueued(); // nothing left to reload, and nothing crashes
}

TEST_F(ConfigViewModelTest, TheApplicationCatalogueFiltersByCategoryHidesUsedAndSorts)
{
    const QString system = QStringLiteral(QUORBI_VIEWMODELS_SYSTEM_DATA);
    const QString user = DesktopFixture::dataHome();
    DesktopFixture::writeEntry(system, "sys.alpha", "Type=Application\nName=alpha\nExec=true");
    DesktopFixture::writeEntry(system, "kde/sys.gamma", "Type=Application\nName=gamma\nExec=true");
    DesktopFixture::writeEntry(user, "own.Beta", "Type=Application\nName=Beta\nExec=true");
    DesktopFixture::writeEntry(user, "own.beta2", "Type=Application\nName=beta\nExec=true");
    const auto active = menu("Main", 0, true);
    const auto other = menu("Other", 1, false);
    auto used = shortcut("used", 1, 0, active->id());
    used->setBundleIdentifier("sys.alpha");
    auto elsewhere = shortcut("elsewhere", 1, 0, other->id());
    // The id of a desktop file in a subfolder joins the parts with a dash, so kde/sys.gamma is
    // known as kde-sys.gamma. This shortcut sits in the menu that is not active, so gamma must not
    // count as used.
    elsewhere->setBundleIdentifier("kde-sys.gamma");
    seed({active, other, used, elsewhere});

    catalogue().appDiscoveryService().loadApps();
    // Loading finishes later, so the test waits up to ten seconds while events are processed. It
    // stops here on a timeout, since every check below needs the full list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogue().appDiscoveryService().hasLoadedApps(); }, 10000));
    const auto names = [&] {
        QStringList list;
        for (const auto& a : catalogue().filteredApps())
            list << a.name();
        return list;
    };

    EXPECT_EQ(names(), QStringList({"alpha", "Beta", "beta", "gamma"}));
    catalogue().setSortOption(SortOption::nameReversed);
    // Not the mirror image of the list above: names are compared without regard to case, and the
    // equal pair Beta and beta keeps its order in both directions. Simply reversing the sorted
    // list would put beta first.
    EXPECT_EQ(names(), QStringList({"gamma", "Beta", "beta", "alpha"}));
    catalogue().setSortOption(SortOption::name);

    catalogue().setSelectedCategory(AppCategory::system);
    EXPECT_EQ(names(), QStringList({"alpha", "gamma"}));
    catalogue().setSelectedCategory(AppCategory::external);
    EXPECT_EQ(names(), QStringList({"Beta", "beta"}));
    catalogue().setSelectedCategory(AppCategory::all);

    catalogue().setHideUsedApps(true);
    // alpha goes because the active menu holds it; gamma stays because only the other menu does.
    EXPECT_EQ(names(), QStringList({"Beta", "beta", "gamma"}));
    // The search ignores case and works on top of the filter for used apps, so "ET" narrows the
    // three names to two.
    catalogue().setSearchText("ET");
    EXPECT_EQ(names(), QStringList({"Beta", "beta"}));
    EXPECT_EQ(catalogue().usedBundleIdentifiers(), QSet<QString>({"sys.alpha"}));
}

TEST_F(ConfigViewModelTest, AnAppFillsThePendingSlotOnce)
{
    const auto active = menu("Main", 0, true);
    const auto other = menu("Other", 1, false);
    const auto placeholder = shortcut("", 1, 0, active->id());
    // With an empty name and no web address this shortcut is a placeholder that already occupies
    // slot 0, so filling the slot must reuse it and keep its id.
    placeholder->setWebsiteURL(std::nullopt);
    auto site = shortcut("site", 1, 1, active->id());
    site->setPreferredBrowser("firefox");
    site->setHotkey("Q");
    const auto theirs = shortcut("theirs", 1, 2, other->id());
    seed({active, other, placeholder, site, theirs});
    catalogue();

    struct Case {
        const char* what;
        std::int64_t position;
        std::optional<QUuid> menuId;
    };
    // Each case asks for one slot of ring 1 and then assigns an app named after the case, so the
    // stored name shows later which case wrote it. Position 2 comes twice, once for each menu.
    for (const Case& c : std::vector<Case>{{"placeholder", 0, active->id()},
                                           {"web site with a launch key", 1, active->id()},
                                           {"empty slot", 3, active->id()},
                                           {"slot another menu holds too", 2, active->id()},
                                           {"slot of a menu not loaded", 2, other->id()}}) {
        navigation.navigateToApps(1, c.position, c.menuId);
        catalogue().assignApp(app(c.what));
        // One assignment uses up the request; otherwise the next app would land in the same slot.
        EXPECT_FALSE(navigation.pendingSlotAssignment()) << c.what;
    }
    // The last request is spent, so this app has no target and must not be stored.
    catalogue().assignApp(app("without a request"));

    reopenStore();
    std::map<QString, std::shared_ptr<Shortcut>> byName;
    for (const auto& s : shortcutRepository->fetchAllShortcuts())
        byName[s->name()] = s;
    // Three shortcuts were seeded. The placeholder, the web site and theirs are refilled in place,
    // while "empty slot" and "slot another menu holds too" are new, which makes five.
    EXPECT_EQ(byName.size(), 5u);
    EXPECT_EQ(byName.at("placeholder")->id(), placeholder->id());
    const auto filledSite = byName.at("web site with a launch key");
    EXPECT_EQ(filledSite->id(), site->id());
    // Turning a web site into an app clears the address and the browser, but the launch key
    // belongs to the slot and stays.
    EXPECT_EQ(filledSite->websiteURL(), std::nullopt);
    EXPECT_EQ(filledSite->preferredBrowser(), std::nullopt);
    EXPECT_EQ(filledSite->hotkey(), "Q");
    EXPECT_EQ(filledSite->bundleIdentifier(), "org.web site with a launch key");
    EXPECT_EQ(filledSite->iconData(), QByteArray("png of web site with a launch key"));
    const auto made = byName.at("empty slot");
    EXPECT_EQ(made->positionInRing(), 3);
    EXPECT_EQ(made->menuId(), active->id());
    // The other menu's shortcut at the same position does not make the slot taken, so the active
    // menu gets one of its own.
    EXPECT_EQ(byName.at("slot another menu holds too")->menuId(), active->id());
    // The catalogue shows the active menu only, yet the shortcut already stored for the other menu
    // is found and reused rather than doubled.
    EXPECT_EQ(byName.at("slot of a menu not loaded")->id(), theirs->id());
    EXPECT_FALSE(byName.count("without a request"));
}

TEST_F(ConfigViewModelTest, AddingRingsUpToFiveUserRings)
{
    const auto active = menu("Main", 0, true);
    seed({active, ring(1, active->id()), ring(2, active->id()), ring(7, active->id(), true)});
    events.clear();
    int ringsWhenAnnounced = -1;
    // Reads the ring count at the moment of the announcement. The expected 3 shows that the list
    // is already reloaded when observers hear of the change.
    notify::NotificationCenter::shared().observe(ProgramNotifications::ringConfigurationChanged, &catalogue(),
                                                 [&] { ringsWhenAnnounced = int(catalogue().rings().size()); });

    catalogue().addRing();

    const auto added = catalogue().rings().back();
    // The flagged ring 7 is ignored when the next number is chosen, so 3 follows 2 instead of 8
    // following 7.
    EXPECT_EQ(added->index(), 3);
    EXPECT_EQ(added->radius(), 390.0);
    EXPECT_EQ(added->maxCapacity(), 8);
    EXPECT_EQ(added->startAngle(), 0.0);
    EXPECT_EQ(added->spacing(), 1.0);
    EXPECT_EQ(added->scale(), 1.0);
    EXPECT_TRUE(added->isVisible());
    EXPECT_EQ(added->menuId(), active->id());
    EXPECT_EQ(catalogue().selectedRingIndex(), 3);
    // A new ring comes with one stored slot for each place of its capacity of 8, at positions 0 to
    // 7.
    EXPECT_EQ(positions(storedInRing(3, active->id())), QList<std::int64_t>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(events, QStringList({"ringConfigurationChanged"}));
    EXPECT_EQ(ringsWhenAnnounced, 3);

    catalogue().addRing();
    catalogue().addRing();
    EXPECT_EQ(ringIndexes(), QList<std::int64_t>({1, 2, 3, 4, 5}));
    events.clear();
    // Five user rings is the limit, and ring 7 does not count towards it. A further call changes
    // nothing and announces nothing.
    catalogue().addRing();
    EXPECT_EQ(ringIndexes(), QList<std::int64_t>({1, 2, 3, 4, 5}));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ConfigViewModelTest, TheFirstRingOfAnEmptyMenuIsRingOne)
{
    const auto active = menu("Main", 0, true);
    seed({active});
    catalogue().addRing();
    ASSERT_EQ(catalogue().rings().size(), 1u);
    EXPECT_EQ(catalogue().rings()[0]->index(), 1);
    EXPECT_EQ(catalogue().rings()[0]->radius(), 150.0);
    EXPECT_EQ(catalogue().selectedRingIndex(), 1);
}

TEST_F(ConfigViewModelTest, DeletingARingTakesOnlyItsOwnMenusSlots)
{
    const auto active = menu("Main", 0, true);
    const auto other = menu("Other", 1, false);
    const auto two = ring(2, active->id());
    // Both menus have a ring 2 with a slot at position 0, so a deletion that went by ring number
    // alone would also take "c".
    seed({active, other, ring(1, active->id()), two, ring(3, active->id()), ring(2, other->id()),
          shortcut("a", 2, 0, active->id()), shortcut("b", 2, 1, active->id()), shortcut("c", 2, 0, other->id())});
    catalogue().setSelectedRingIndex(2);

    // The first listed ring is ring 1, and asking to delete it leaves all three in place.
    catalogue().deleteRing(catalogue().rings()[0]);
    EXPECT_EQ(ringIndexes(), QList<std::int64_t>({1, 2, 3}));

    events.clear();
    catalogue().deleteRing(two);
    // The rings that remain are not renumbered: 3 stays 3, and the selection moves from the
    // deleted ring to ring 1.
    EXPECT_EQ(ringIndexes(), QList<std::int64_t>({1, 3}));
    EXPECT_EQ(catalogue().selectedRingIndex(), 1);
    EXPECT_TRUE(storedInRing(2, active->id()).empty());
    EXPECT_EQ(storedInRing(2, other->id()).size(), 1u);
    EXPECT_EQ(events, QStringList({"ringConfigurationChanged"}));
}

TEST_F(ConfigViewModelTest, CapacityChangesAddOrRemoveSlots)
{
    const auto active = menu("Main", 0, true);
    const auto r = ring(2, active->id());
    seed({active, r, shortcut("kept", 2, 9, active->id())});

    catalogue().updateRingCapacity(r, 10);
    // Growing to 10 fills just the places that were opened. Position 8 gets a new slot, 9 is
    // already held by "kept", and the missing positions 0 to 7 are not made up for.
    EXPECT_EQ(positions(storedInRing(2, active->id())), QList<std::int64_t>({8, 9}));
    EXPECT_EQ(storedInRing(2, active->id())[1]->name(), "kept");

    catalogue().updateRingCapacity(r, 6);
    // Shrinking to 6 removes what lies at position 6 or beyond, here 8 and 9, even though "kept"
    // is a named shortcut.
    EXPECT_TRUE(storedInRing(2, active->id()).empty());
    reopenStore();
    EXPECT_EQ(ringRepository->fetchRings()[0]->maxCapacity(), 6);
}

TEST_F(ConfigViewModelTest, RingOneIsMirroredIntoTheSettings)
{
    const auto active = menu("Main", 0, true);
    auto one = ring(1, active->id());
    // A ring without a spacing must reach the settings as 1.0, not as a missing value.
    one->setSpacing(std::nullopt);
    const auto two = ring(2, active->id());
    seed({active, one, two});
    events.clear();

    catalogue().updateRingStartAngle(one, 45.0);
    auto settings = storedSettings();
    EXPECT_EQ(settings->ring1StartAngle(), 45.0);
    EXPECT_EQ(settings->ring1Spacing(), 1.0);
    EXPECT_EQ(settings->ring1Radius(), one->radius());

    // Changes to ring 2 must leave the mirrored values alone, so the settings still hold the 45.0
    // of ring 1.
    catalogue().updateRingStartAngle(two, 90.0);
    catalogue().updateRingScale(two, 7.5);
    EXPECT_EQ(storedSettings()->ring1StartAngle(), 45.0);
    reopenStore();
    EXPECT_EQ(ringRepository->fetchRings()[1]->scale(), 7.5);
    // One announcement for each of the three updates. Writing the mirror does not announce a
    // settings change of its own.
    EXPECT_EQ(events.count("ringConfigurationChanged"), 3);
    EXPECT_EQ(events.count("settingsChanged"), 0);
}

TEST_F(ConfigViewModelTest, IconScalesLoadWithTheirFallbackAndAreStoredUnchanged)
{
    // The settings are changed before the first catalogue() call, because the model takes its icon
    // scales from them when it loads.
    auto settings = storedSettings();
    settings->setFolderIconScale(std::nullopt);
    settings->setWebsiteIconScale(0.5);
    ASSERT_TRUE(settingsRepository->saveSettings());

    EXPECT_EQ(catalogue().folderIconScale(), 1.0);
    EXPECT_EQ(catalogue().websiteIconScale(), 0.5);

    catalogue().updateFileIconScale(1.5);
    // The model applies no limit: 9.25 replaces 1.5 and comes back unchanged after the store is
    // reopened, without any announcement.
    catalogue().updateFileIconScale(9.25);
    EXPECT_EQ(catalogue().fileIconScale(), 9.25);
    EXPECT_TRUE(events.isEmpty());
    reopenStore();
    EXPECT_EQ(settingsRepository->getSettings()->fileIconScale(), 9.25);
}

TEST_F(ConfigViewModelTest, SavedCommandsAreListedOldestFirst)
{
    catalogue().addSavedTerminalCommand("first", "ls", std::nullopt, std::nullopt);
    catalogue().addSavedTerminalCommand("second", "top", QStringLiteral("kitty"), QByteArray("png"));
    catalogue().addSavedTerminalCommand("third", "htop", std::nullopt, std::nullopt);
    ASSERT_EQ(catalogue().savedTerminalCommands().size(), 3u);
    // A command given no terminal keeps none; no default name is filled in.
    EXPECT_EQ(catalogue().savedTerminalCommands()[0]->terminalApp(), std::nullopt);

    // Removing the oldest command refreshes the list, and the other two keep their order.
    catalogue().deleteSavedTerminalCommand(catalogue().savedTerminalCommands()[0]);
    QStringList names;
    for (const auto& command : catalogue().savedTerminalCommands())
        names << command->name();
    EXPECT_EQ(names, QStringList({"second", "third"}));
}

} // namespace
