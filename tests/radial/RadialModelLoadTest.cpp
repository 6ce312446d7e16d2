// Loading the active menu: which rings and shortcuts the ring shows, the reload on the program's
// notifications, the running programs, and the starting selection.
#include "RadialModelFixture.h"

#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"

using namespace quorbi;

namespace {

// Test names may not contain dots, so only the part after the last dot of the notification's name
// is used; a name without a dot is taken whole. Those last parts must differ between the
// parameters, or the test names would clash.
std::string notificationName(const ::testing::TestParamInfo<QString>& info)
{
    return info.param.section(QLatin1Char('.'), -1).toStdString();
}

// Stands for a menu whose id does not exist yet: the rows are built before a test has a store, and
// the test body puts the real id in place.
enum class Owner { activeMenu, otherMenu, noMenu };

// One ring to store, described without ids. The defaults give a visible ring that was not created
// automatically, so a row names only what departs from that.
struct SeedRing {
    std::int64_t index;
    Owner owner;
    bool visible = true;
    bool autoCreated = false;
};

// Rings are told apart by their place in the list because several may share an index, as in the
// rows about one ring replacing another.
struct RingSelectionCase {
    const char* name;
    std::vector<SeedRing> rings;
    // The seeded rings shown, by their place in `rings`, in the order shown.
    std::vector<int> expected;
    // False makes the model without a menu repository, where there is no active menu to select by.
    bool withMenuRepository = true;
};

class RingSelectionTest : public RadialModelTest, public ::testing::WithParamInterface<RingSelectionCase> { };

// Stores the row's rings, loads them directly, then translates the expected places into ids and
// compares both lists, order included.
TEST_P(RingSelectionTest, ShowsTheActiveMenusVisibleRingsOnePerIndex)
{
    const auto active = addMenu(QStringLiteral("A"), 0, true);
    const auto other = addMenu(QStringLiteral("B"), 1, false);
    // Made first: a new model clears auto-created rings, and these stand for rings of its own.
    auto& model = makeModel(GetParam().withMenuRepository);
    // Kept in seeding order, so a place in `expected` can be used directly as an index here.
    std::vector<QUuid> ids;
    for (const SeedRing& seed : GetParam().rings) {
        RingSeed ring = RingSeed::of(seed.index, 8);
        ring.visible = seed.visible;
        // A ring that is not auto-created leaves the value absent instead of storing false.
        ring.autoCreated = seed.autoCreated ? std::optional<bool>(true) : std::nullopt;
        // For noMenu neither branch applies, and the seed keeps the menu it was made with.
        if (seed.owner == Owner::activeMenu)
            ring.menuId = active->id();
        else if (seed.owner == Owner::otherMenu)
            ring.menuId = other->id();
        ids.push_back(addRing(ring)->id());
    }
    model.loadData();

    // Ids are compared, not ring indexes. With two rings of index 2 only the id tells which one
    // was kept.
    std::vector<QUuid> shownIds;
    for (const auto& ring : model.rings())
        shownIds.push_back(ring->id());
    std::vector<QUuid> expectedIds;
    for (int place : GetParam().expected)
        expectedIds.push_back(ids.at(static_cast<std::size_t>(place)));
    EXPECT_EQ(shownIds, expectedIds);
}

// With a menu repository each index shows one ring. In the first row place 2, the active menu's,
// displaces place 1, which has no menu; in the second row the same pair arrives the other way
// round and the active menu's ring stays. Two rings of the active menu resolve to the later one.
// Another menu's ring appears only when auto-created. Without the repository nothing is merged, so
// places 0 and 1 both show at index 1, while hidden place 2 stays out.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingSelectionTest,
    ::testing::Values(
        RingSelectionCase{"activeMenusRingReplacesEarlierRingOfNoMenu",
                          {{1, Owner::activeMenu}, {2, Owner::noMenu}, {2, Owner::activeMenu}},
                          {0, 2}},
        RingSelectionCase{"activeMenusRingSeenFirstStays",
                          {{1, Owner::activeMenu}, {2, Owner::activeMenu}, {2, Owner::noMenu}},
                          {0, 1}},
        RingSelectionCase{
            "lastOfTheActiveMenusRingsOfOneIndexWins", {{1, Owner::activeMenu}, {1, Owner::activeMenu}}, {1}},
        RingSelectionCase{
            "autoCreatedRingOfAnotherMenuIsShown", {{1, Owner::activeMenu}, {2, Owner::otherMenu, true, true}}, {0, 1}},
        RingSelectionCase{"otherMenusRingIsNotShown", {{1, Owner::activeMenu}, {2, Owner::otherMenu}}, {0}},
        RingSelectionCase{"hiddenRingIsNeverShown",
                          {{1, Owner::activeMenu, false}, {2, Owner::noMenu, false}, {3, Owner::activeMenu}},
                          {2}},
        RingSelectionCase{
            "withoutMenusEveryVisibleRingDuplicatesKept",
            {{1, Owner::activeMenu}, {1, Owner::otherMenu}, {2, Owner::noMenu, false}, {3, Owner::noMenu}},
            {0, 1, 3},
            false}),
    caseName<RingSelectionCase>);

// A shortcut without a menu belongs to every menu, so "shared" appears beside "mine", while
// "theirs" is left out although it sits on a ring that is shown.
TEST_F(RadialModelTest, ShowsTheActiveMenusShortcutsAndThoseOfNoMenu)
{
    const auto active = addMenu(QStringLiteral("A"), 0, true);
    const auto other = addMenu(QStringLiteral("B"), 1, false);
    addRing(RingSeed::of(1, 8, active->id()));
    addShortcut(QStringLiteral("mine"), 1, 0, std::nullopt, active->id());
    addShortcut(QStringLiteral("shared"), 1, 1, std::nullopt, std::nullopt);
    addShortcut(QStringLiteral("theirs"), 1, 2, std::nullopt, other->id());

    auto& model = makeModel();

    EXPECT_EQ(names(model.shortcuts()), (QStringList{"mine@1/0", "shared@1/1"}));
    // With the filter off the shown list is the loaded one, same records in the same order.
    EXPECT_EQ(model.cachedVisibleShortcuts(), model.shortcuts());
    EXPECT_TRUE(model.isDataLoaded());
    EXPECT_TRUE(model.settings());
}

// A menu exists but is not active, so there is nothing to filter by, and both its ring and its
// shortcut appear. The model does have its menu repository here.
TEST_F(RadialModelTest, WithoutAnActiveMenuShowsEveryShortcut)
{
    const auto other = addMenu(QStringLiteral("B"), 1, false);
    addRing(RingSeed::of(1, 8, other->id()));
    addShortcut(QStringLiteral("theirs"), 1, 0, std::nullopt, other->id());
    addShortcut(QStringLiteral("shared"), 1, 1, std::nullopt, std::nullopt);

    auto& model = makeModel();

    EXPECT_EQ(names(model.shortcuts()), (QStringList{"theirs@1/0", "shared@1/1"}));
    EXPECT_EQ(model.rings().size(), 1);
}

// The file is read before the model exists and again after two loads, so writes made on creation
// count as well. No auto-created ring is seeded, since creating a model removes those.
TEST_F(RadialModelTest, LoadingWritesNothing)
{
    const auto active = addMenu(QStringLiteral("A"), 0, true);
    addRing(RingSeed::of(1, 8, active->id()));
    addApp(QStringLiteral("org.example.Editor"), 1, 0, active->id());
    const QStringList shortcutsBefore = storedShortcuts();
    const QStringList ringsBefore = storedRings();

    auto& model = makeModel();
    model.loadData();

    EXPECT_EQ(storedShortcuts(), shortcutsBefore);
    EXPECT_EQ(storedRings(), ringsBefore);
}

// Both sides are checked: the two auto-created rings are gone from the file, and the model, which
// loads on creation, does not show them either.
TEST_F(RadialModelTest, ANewModelRemovesAutoCreatedRingsLeftBehind)
{
    const auto active = addMenu(QStringLiteral("A"), 0, true);
    addRing(RingSeed::of(1, 8, active->id()));
    addRing(RingSeed::of(2, 12).autoCreatedRing());
    addRing(RingSeed::of(3, 12).autoCreatedRing());

    auto& model = makeModel();

    EXPECT_EQ(storedRings(), (QStringList{"1"}));
    EXPECT_EQ(model.rings().size(), 1);
}

class NotificationReloadTest : public RadialModelTest, public ::testing::WithParamInterface<QString> { };

// Posting only schedules the reload. The poster gets control back with the model's lists
// unchanged, and the new data appears on the scheduler's next turn.
TEST_P(NotificationReloadTest, ReloadsOnceThePosterHasReturned)
{
    const auto active = addMenu(QStringLiteral("A"), 0, true);
    addRing(RingSeed::of(1, 8, active->id()));
    auto& model = makeModel();
    // Added after the model has loaded, so the shortcut and the second ring are in the store but
    // not yet in the model.
    addApp(QStringLiteral("org.example.Late"), 1, 0, active->id());
    addRing(RingSeed::of(2, 8, active->id()));

    notify::NotificationCenter::shared().post(GetParam());
    EXPECT_TRUE(model.cachedVisibleShortcuts().isEmpty());

    // Advancing by zero runs the work already due without moving the clock.
    scheduler.advance(std::chrono::milliseconds(0));
    EXPECT_EQ(names(model.cachedVisibleShortcuts()), (QStringList{"org.example.Late@1/0"}));
    EXPECT_EQ(model.rings().size(), 2);
}

// All four lead to the same full reload: even the settings notification has to bring in the new
// shortcut and ring.
INSTANTIATE_TEST_SUITE_P(Notifications, NotificationReloadTest,
                         ::testing::Values(ProgramNotifications::ringConfigurationChanged,
                                           ProgramNotifications::shortcutsChanged,
                                           ProgramNotifications::settingsChanged,
                                           ProgramNotifications::activeMenuChanged),
                         notificationName);

TEST_F(RadialModelTest, SettingsChangeIsReadAgainOnTheNotification)
{
    auto& model = makeModel();
    // The settings are dereferenced below, so the test stops here when there are none.
    ASSERT_TRUE(model.settings());
    changeSettings([](AppSettings& settings) { settings.setReverseScrollDirection(true); });
    notify::NotificationCenter::shared().post(ProgramNotifications::settingsChanged);
    scheduler.advance(std::chrono::milliseconds(0));
    EXPECT_TRUE(model.settings()->reverseScrollDirection());
}

// An entry needs both the regular flag and an identifier: "Tray" fails on the flag and "Anonymous"
// on the missing identifier, leaving only the editor.
TEST_F(RadialModelTest, RunningApplicationsAreTheRegularOnesWithAnIdentifier)
{
    runningApps.setApplications(
        {FakeRunningApps::app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor")),
         x11::RunningApplication{QStringLiteral("org.example.Tray"), QStringLiteral("Tray"), false, 2},
         x11::RunningApplication{std::nullopt, QStringLiteral("Anonymous"), true, 3}});
    auto& model = makeModel();
    EXPECT_EQ(model.runningAppBundleIds(), (QSet<QString>{QStringLiteral("org.example.Editor")}));

    runningApps.setApplications({FakeRunningApps::app(QStringLiteral("org.example.Viewer"), QStringLiteral("Viewer"))});
    // A change in the running programs is also taken up on the scheduler's next turn, so the old
    // set is still visible here. The new set then replaces it instead of adding to it.
    EXPECT_EQ(model.runningAppBundleIds(), (QSet<QString>{QStringLiteral("org.example.Editor")}));
    scheduler.advance(std::chrono::milliseconds(0));
    EXPECT_EQ(model.runningAppBundleIds(), (QSet<QString>{QStringLiteral("org.example.Viewer")}));
}

struct StartingSelectionCase {
    int count;
    std::int64_t expected;
};

class StartingSelectionTest : public RadialModelTest, public ::testing::WithParamInterface<StartingSelectionCase> { };

// The list is handed straight to applyShortcuts and no ring is stored, so the starting index
// follows from the list's length alone.
TEST_P(StartingSelectionTest, EightSlotsStartAtSixAnyOtherCountAtZero)
{
    auto& model = makeModel();
    ShortcutList list;
    for (int i = 0; i < GetParam().count; ++i)
        list.append(addApp(QStringLiteral("app%1").arg(i), 1, i));
    model.applyShortcuts(list);
    EXPECT_EQ(model.activeIndex(), GetParam().expected);
}

// The neighbours 7 and 9 show that the rule is exactly eight, not a threshold. Zero covers the
// empty list, where the index still has to be 0.
INSTANTIATE_TEST_SUITE_P(Counts, StartingSelectionTest,
                         ::testing::Values(StartingSelectionCase{8, 6}, StartingSelectionCase{7, 0},
                                           StartingSelectionCase{9, 0}, StartingSelectionCase{0, 0}));

} // namespace
