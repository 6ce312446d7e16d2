// The running-apps filter: configured applications in place, the others placed into free slots
// and added rings, the switch and its timing, the icons one per turn, and switching back.
#include "RadialModelFixture.h"

using namespace quorbi;
using std::chrono::milliseconds;

namespace {

// Without a name, the last dot-separated part of the id is used, so org.example.Mail becomes Mail.
// Passing nullopt therefore does not give a nameless application; a test that needs one builds the
// struct itself.
x11::RunningApplication running(const QString& id, std::optional<QString> name = std::nullopt, qint64 pid = 0)
{
    return x11::RunningApplication{id, name ? name : std::optional<QString>(id.section(QLatin1Char('.'), -1)), true,
                                   pid};
}

TEST_F(RadialModelTest, FilterOffShowsTheLoadedShortcutsAndMakesNoRing)
{
    addRing(RingSeed::of(1, 8));
    addApp(QStringLiteral("org.example.A"), 1, 0);
    addShortcut(QStringLiteral("site"), 1, 1);
    runningApps.setApplications({running(QStringLiteral("org.example.Other"))});
    auto& model = makeModel();

    model.applyRunningAppsFilter();

    EXPECT_EQ(model.cachedVisibleShortcuts(), model.shortcuts());
    EXPECT_EQ(storedRings(), QStringList{"1"});
}

// No ring is seeded, so both come from the filter, which provides two even with no application to
// place.
TEST_F(RadialModelTest, FilterOnWithNothingRunningEnsuresTwoRingsAndShowsNothing)
{
    auto& model = makeModel();
    model.toggleRunningAppsFilter();
    // Icon lookups are deferred to the scheduler, so it is drained first; otherwise the check for
    // no lookups would prove nothing.
    scheduler.runAll();

    EXPECT_TRUE(model.cachedVisibleShortcuts().isEmpty());
    EXPECT_EQ(storedRings(), (QStringList{"1:auto", "2:auto"}));
    EXPECT_TRUE(iconLookups.isEmpty());
}

// The rings follow from the count divided by ten, rounded up, plus one: 10 gives 1 + 1 = 2, 11
// gives 2 + 1 = 3 and 25 gives 3 + 1 = 4. None is seeded, so each carries the :auto mark.
struct RingCountCase {
    int applications;
    QStringList rings;
};

class FilterRingCountTest : public RadialModelTest, public ::testing::WithParamInterface<RingCountCase> { };

TEST_P(FilterRingCountTest, TenApplicationsPerRingPlusOne)
{
    QList<x11::RunningApplication> apps;
    for (int i = 0; i < GetParam().applications; ++i)
        apps.append(running(QStringLiteral("org.example.App%1").arg(i, 2, 10, QLatin1Char('0'))));
    runningApps.setApplications(apps);
    auto& model = makeModel();
    model.toggleRunningAppsFilter();
    EXPECT_EQ(storedRings(), GetParam().rings);
}

INSTANTIATE_TEST_SUITE_P(Counts, FilterRingCountTest,
                         ::testing::Values(RingCountCase{10, {"1:auto", "2:auto"}},
                                           RingCountCase{11, {"1:auto", "2:auto", "3:auto"}},
                                           RingCountCase{25, {"1:auto", "2:auto", "3:auto", "4:auto"}}));

// Configured shortcuts match by bundle identifier and keep their slots, while slots of
// filtered-out shortcuts count as free. With site and Stopped gone, ring 1 can give 1, 2, 5, 6 and
// 7. The four applications left over are spread over ring 2's twelve slots in steps of 12 / 4 = 3,
// giving 0, 3, 6 and 9.
TEST_F(RadialModelTest, ConfiguredRunningApplicationsStayWhereTheyAreOthersFillFreeSlots)
{
    addRing(RingSeed::of(1, 8));
    addRing(RingSeed::of(2, 12));
    addApp(QStringLiteral("org.example.Mail"), 1, 0);
    addApp(QStringLiteral("org.example.Editor"), 1, 4);
    addApp(QStringLiteral("org.example.Stopped"), 1, 2);
    addShortcut(QStringLiteral("site"), 1, 1);
    const auto folder = addShortcut(QStringLiteral("folder"), 1, 3, QStringLiteral("org.example.Files"));
    QList<x11::RunningApplication> apps{running(QStringLiteral("org.example.Mail")),
                                        running(QStringLiteral("org.example.Editor")),
                                        running(QStringLiteral("org.example.Files"))};
    for (const char* name : {"Ink", "Chat", "Audio", "Browser", "Dial", "Film", "Game", "Hex", "Jot"})
        apps.append(running(QStringLiteral("org.example.") + QString::fromLatin1(name)));
    runningApps.setApplications(apps);
    auto& model = makeModel();

    model.toggleRunningAppsFilter();

    // Mail and Editor keep their slots, in loaded order; Files is named by a shortcut (a
    // folder's), so it is not offered again and shows at that shortcut's slot; the nine others go
    // alphabetically into ring 1's five free places, then into ring 2, spread.
    EXPECT_EQ(names(model.cachedVisibleShortcuts()),
              (QStringList{"org.example.Mail@1/0", "folder@1/3", "org.example.Editor@1/4", "Audio@1/1", "Browser@1/2",
                           "Chat@1/5", "Dial@1/6", "Film@1/7", "Game@2/0", "Hex@2/3", "Ink@2/6", "Jot@2/9"}));
    // This compares pointers: the filter shows the loaded object itself, not a copy.
    EXPECT_EQ(model.cachedVisibleShortcuts().at(1), folder);
    // Generated entries are never stored.
    EXPECT_EQ(storedShortcuts().size(), 5);
    // The three configured entries come first, so index 3 is the first generated one. Without a
    // primary key, nothing ties it to a stored row.
    const auto generated = model.cachedVisibleShortcuts().at(3);
    EXPECT_EQ(generated->bundleIdentifier(), QStringLiteral("org.example.Audio"));
    EXPECT_FALSE(generated->appPath());
    EXPECT_FALSE(generated->hotkey());
    EXPECT_FALSE(generated->menuId());
    EXPECT_FALSE(generated->primaryKey());
}

// The application counts as configured even though its ring is hidden, so it is not placed again
// in ring 1's free slots. It stays in the shown list at 2/3, but ring 2 is not among the model's
// rings, which keeps it from view.
TEST_F(RadialModelTest, ConfiguredApplicationOnAHiddenRingStaysOutOfSight)
{
    addRing(RingSeed::of(1, 8));
    addRing(RingSeed::of(2, 8).hidden());
    addApp(QStringLiteral("org.example.Hidden"), 2, 3);
    runningApps.setApplications({running(QStringLiteral("org.example.Hidden"))});
    auto& model = makeModel();
    model.toggleRunningAppsFilter();

    EXPECT_EQ(names(model.cachedVisibleShortcuts()), QStringList{"org.example.Hidden@2/3"});
    for (const auto& ring : model.rings())
        EXPECT_NE(ring->index(), 2);
}

// Sorting ignores case, as apple precedes Term. Zed has no name, so it goes ahead of the named
// ones and its entry is labelled with the bundle identifier. Four entries in eight slots are 8 / 4
// = 2 apart, at 0, 2, 4 and 6.
TEST_F(RadialModelTest, TwoInstancesGiveTwoEntriesAndNamelessOnesSortFirst)
{
    addRing(RingSeed::of(1, 8));
    runningApps.setApplications({running(QStringLiteral("org.example.Term"), QStringLiteral("Term"), 1),
                                 running(QStringLiteral("org.example.Term"), QStringLiteral("Term"), 2),
                                 x11::RunningApplication{QStringLiteral("org.example.Zed"), std::nullopt, true, 3},
                                 running(QStringLiteral("org.example.apple"), QStringLiteral("apple"), 4)});
    auto& model = makeModel();
    model.toggleRunningAppsFilter();

    EXPECT_EQ(names(model.cachedVisibleShortcuts()),
              (QStringList{"org.example.Zed@1/0", "apple@1/2", "Term@1/4", "Term@1/6"}));
    EXPECT_NE(model.cachedVisibleShortcuts().at(2)->id(), model.cachedVisibleShortcuts().at(3)->id());
}

// Only the active menu's ring takes entries, so A's two slots hold 2 of the 12 applications.
// Twelve would call for three rings, yet none is added: indices 1 to 4 are already stored, though
// 2 to 4 belong to B. The applications left over are reported in the log.
TEST_F(RadialModelTest, AppsThatDoNotFitAreReportedUnderAnActiveMenu)
{
    const auto a = addMenu(QStringLiteral("A"), 0, true);
    const auto b = addMenu(QStringLiteral("B"), 1, false);
    addRing(RingSeed::of(1, 2, a->id()));
    for (int index = 1; index <= 4; ++index)
        addRing(RingSeed::of(index, 8, b->id()));
    addRing(RingSeed::of(5, 8)); // of no menu: left out while the filter is on
    QList<x11::RunningApplication> apps;
    for (int i = 0; i < 12; ++i)
        apps.append(running(QStringLiteral("org.example.App%1").arg(i, 2, 10, QLatin1Char('0'))));
    runningApps.setApplications(apps);
    auto& model = makeModel();
    ASSERT_EQ(model.rings().size(), 2);

    model.toggleRunningAppsFilter();

    EXPECT_EQ(storedRings(), (QStringList{"1", "1", "2", "3", "4", "5"}));
    ASSERT_EQ(model.rings().size(), 1);
    EXPECT_EQ(model.cachedVisibleShortcuts().size(), 2);
    EXPECT_EQ(logged(QStringLiteral("app")),
              QStringList{
                  "Not enough available slots for all unconfigured running apps. Showing 2 of 12 unconfigured apps."});
    EXPECT_EQ(host.cachedVisibleRings, model.rings());
}

struct SwitchSelectionCase {
    const char* name;
    int firstRingEntries;
    std::int64_t expected;
};

class FilterSwitchSelectionTest : public RadialModelTest, public ::testing::WithParamInterface<SwitchSelectionCase> { };

// Although the selection is in ring 2, the entries that the filter puts in ring 1 decide the new
// index: eight lead to 6, three to 0, and none leave it at 4. The active ring stays 2 in each
// case.
TEST_P(FilterSwitchSelectionTest, TheFirstRingsEntriesChooseTheSlot)
{
    addRing(RingSeed::of(1, 8));
    addRing(RingSeed::of(2, 8));
    QList<x11::RunningApplication> apps;
    for (int i = 0; i < GetParam().firstRingEntries; ++i)
        apps.append(running(QStringLiteral("org.example.App%1").arg(i)));
    // None of these five is running, so the switch hides them. Until then they are the sole
    // entries, and one step counter-clockwise ends on the last, at position 4.
    for (int p = 0; p < 5; ++p)
        addApp(QStringLiteral("outer%1").arg(p), 2, p);
    runningApps.setApplications(apps);
    auto& model = makeModel();
    model.prepareForPresentation(true);
    model.navigateWithArrowKey(ArrowKeyDirection::counterClockwise); // ring 2, index 4
    ASSERT_EQ(model.activeIndex(), 4);

    model.toggleRunningAppsFilter();

    EXPECT_EQ(model.activeIndex(), GetParam().expected);
    EXPECT_EQ(model.activeRingIndex(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterSwitchSelectionTest,
                         ::testing::Values(SwitchSelectionCase{"eightEntries", 8, 6},
                                           SwitchSelectionCase{"threeEntries", 3, 0},
                                           SwitchSelectionCase{"noEntriesLeavesIt", 0, 4}),
                         caseName<SwitchSelectionCase>);

// A switch resizes the panel once more after 50 ms and clears its flag after 100 ms. The steps of
// 49 and 1 ms pin the first delay, and the further 50 ms complete the second.
TEST_F(RadialModelTest, SwitchingRunsWithoutAnimationForATenthOfASecond)
{
    addRing(RingSeed::of(1, 8));
    auto& model = makeModel();
    model.toggleRunningAppsFilter();
    const int resizesAtOnce = host.resizeCount;
    EXPECT_TRUE(model.isTogglingFilter());

    scheduler.advance(milliseconds(49));
    EXPECT_EQ(host.resizeCount, resizesAtOnce);
    scheduler.advance(milliseconds(1));
    EXPECT_EQ(host.resizeCount, resizesAtOnce + 1);
    EXPECT_TRUE(model.isTogglingFilter());
    scheduler.advance(milliseconds(50));
    EXPECT_FALSE(model.isTogglingFilter());

    // Two quick switches: the first one's reset already clears the flag.
    model.toggleRunningAppsFilter();
    scheduler.advance(milliseconds(30));
    model.toggleRunningAppsFilter();
    // The second switch came at 30 ms, so this reaches 100 ms, when the first reset is due. The
    // second switch does not postpone it, and the flag is clear only 70 ms after that switch.
    scheduler.advance(milliseconds(70));
    EXPECT_FALSE(model.isTogglingFilter());
}

TEST_F(RadialModelTest, IconsArriveOnePerTurnAndOnlyForCurrentEntries)
{
    addRing(RingSeed::of(1, 8));
    runningApps.setApplications({running(QStringLiteral("org.example.A")), running(QStringLiteral("org.example.B")),
                                 running(QStringLiteral("org.example.C"))});
    icons.insert(QStringLiteral("org.example.A"), QByteArray("icon-a"));
    icons.insert(QStringLiteral("org.example.C"), QByteArray("icon-c"));
    auto& model = makeModel();

    model.toggleRunningAppsFilter();
    EXPECT_TRUE(iconLookups.isEmpty()) << "the ring is filled without waiting for icons";
    QStringList seenByTheNextTask;
    // This task is queued after the first lookup but ahead of the second, which the loader queues
    // only once the first has run. It therefore sees A alone; fetching the icons in one go would
    // show all three ids here.
    scheduler.schedule(milliseconds(0), &model, [&] { seenByTheNextTask = iconLookups; });
    // A zero advance also runs zero-delay tasks queued while it is under way, so all three lookups
    // are done after it.
    scheduler.advance(milliseconds(0));
    EXPECT_EQ(seenByTheNextTask, QStringList{"org.example.A"});
    ASSERT_EQ(model.cachedVisibleShortcuts().size(), 3);
    EXPECT_EQ(model.cachedVisibleShortcuts().at(0)->iconData(), QByteArray("icon-a"));
    EXPECT_FALSE(model.cachedVisibleShortcuts().at(1)->iconData());
    EXPECT_EQ(model.cachedVisibleShortcuts().at(2)->iconData(), QByteArray("icon-c"));

    // A later run makes new entries; the earlier loader finds none of its own and sets nothing.
    iconLookups.clear();
    model.toggleRunningAppsFilter();
    model.toggleRunningAppsFilter();
    // This copy of the list keeps the replaced entries alive for inspection after loadData. The
    // loader started for them gets its turn only in runAll.
    const auto before = model.cachedVisibleShortcuts();
    model.loadData();
    scheduler.runAll();
    for (const auto& old : before)
        EXPECT_FALSE(old->iconData()) << old->name().toStdString();
    EXPECT_EQ(model.cachedVisibleShortcuts().at(2)->iconData(), QByteArray("icon-c"));
}

// Loading takes the active menu's ring and the one of no menu, but the filter leaves the latter
// out. Switching off must bring ring 2 back while B's ring 3 stays out.
TEST_F(RadialModelTest, SwitchingOffRestoresWhatLoadingShows)
{
    const auto a = addMenu(QStringLiteral("A"), 0, true);
    const auto b = addMenu(QStringLiteral("B"), 1, false);
    addRing(RingSeed::of(1, 8, a->id()));
    addRing(RingSeed::of(2, 8)); // of no menu
    addRing(RingSeed::of(3, 8, b->id()));
    addApp(QStringLiteral("org.example.Mine"), 1, 0, a->id());
    addShortcut(QStringLiteral("shared"), 2, 0);
    addShortcut(QStringLiteral("theirs"), 3, 0, std::nullopt, b->id());
    runningApps.setApplications({running(QStringLiteral("org.example.Mine"))});
    auto& model = makeModel();
    const QStringList loadedRings = [&] {
        QStringList out;
        for (const auto& ring : model.rings())
            out << QString::number(ring->index());
        return out;
    }();
    const QStringList loadedShortcuts = names(model.shortcuts());
    ASSERT_EQ(loadedRings, (QStringList{"1", "2"}));

    model.toggleRunningAppsFilter();
    ASSERT_TRUE(model.showOnlyRunningApps());
    model.toggleRunningAppsFilter();

    QStringList restoredRings;
    for (const auto& ring : model.rings())
        restoredRings << QString::number(ring->index());
    EXPECT_EQ(restoredRings, loadedRings);
    EXPECT_EQ(names(model.shortcuts()), loadedShortcuts);
    EXPECT_EQ(model.cachedVisibleShortcuts(), model.shortcuts());
    // The panel is sized for what the ring shows, not for every menu's rings.
    EXPECT_EQ(host.cachedVisibleRings, model.rings());
    EXPECT_EQ(storedRings(), (QStringList{"1", "2", "3"}));
}

// With openAtActiveApps set, presenting the ring turns the filter on by itself; without it the
// test has to switch. Both ways must reach the same stored rings before hiding.
struct FilterRingsEndCase {
    const char* name;
    bool openAtActiveApps;
};

class FilterRingsEndTest : public RadialModelTest, public ::testing::WithParamInterface<FilterRingsEndCase> { };

// Fifteen applications call for 2 + 1 = 3 rings; ring 1 exists, so 2 and 3 are added. Hiding turns
// the filter off, removes just those two and gives the host the shorter list.
TEST_P(FilterRingsEndTest, HidingTheRingWithTheFilterOnRemovesItsRings)
{
    addRing(RingSeed::of(1, 2));
    QList<x11::RunningApplication> apps;
    for (int i = 0; i < 15; ++i)
        apps.append(running(QStringLiteral("org.example.App%1").arg(i, 2, 10, QLatin1Char('0'))));
    runningApps.setApplications(apps);
    changeSettings([&](AppSettings& settings) { settings.setOpenAtActiveApps(GetParam().openAtActiveApps); });
    auto& model = makeModel();
    model.prepareForPresentation(true);
    if (!GetParam().openAtActiveApps)
        model.toggleRunningAppsFilter();
    ASSERT_EQ(storedRings(), (QStringList{"1", "2:auto", "3:auto"}));

    model.prepareForPresentation(false);

    EXPECT_FALSE(model.showOnlyRunningApps());
    EXPECT_EQ(storedRings(), QStringList{"1"});
    ASSERT_EQ(model.rings().size(), 1);
    EXPECT_EQ(host.cachedVisibleRings, model.rings());
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterRingsEndTest,
                         ::testing::Values(FilterRingsEndCase{"switchedOnWithItsKey", false},
                                           FilterRingsEndCase{"openedAtRunningApps", true}),
                         caseName<FilterRingsEndCase>);

// The model has to hold its own share of the entry while launching, because hiding empties the
// shown list and a generated entry has no stored row to be loaded from again.
TEST_F(RadialModelTest, LaunchingARunningAppEntryOutlivesTheHidingThatDropsIt)
{
    addRing(RingSeed::of(1, 8));
    runningApps.setApplications({running(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"))});
    auto& model = makeModel();
    model.prepareForPresentation(true);
    model.toggleRunningAppsFilter();
    ASSERT_EQ(model.cachedVisibleShortcuts().size(), 1);

    // The close callback hides the ring, which replaces the shown list that held the entry.
    model.launchActiveShortcut();

    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls.first().operation, QStringLiteral("launchApp"));
    EXPECT_EQ(launcher.calls.first().argument, QStringLiteral("Mail"));
    EXPECT_EQ(model.lastSelectedBundleId(), QStringLiteral("org.example.Mail"));
    // No shortcut is stored, so with the filter off nothing is left to show.
    EXPECT_TRUE(model.cachedVisibleShortcuts().isEmpty());
}

} // namespace
