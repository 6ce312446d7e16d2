// Showing and hiding the ring: the starting slot, the last selection, the entrance flags, the
// badge checks, and the list of badged applications no slot shows.
#include "RadialModelFixture.h"

#include <QBuffer>
#include <QImage>

using namespace quorbi;
using std::chrono::milliseconds;

namespace {

// Ring 2 exists but holds nothing, and both applications sit on ring 3, so opening has to pass
// over the empty ring and land on ring 3 at its first entry.
TEST_F(RadialModelTest, OpensOnTheFirstRingThatShowsAnything)
{
    addRing(RingSeed::of(2, 8));
    addRing(RingSeed::of(3, 8));
    addApp(QStringLiteral("a"), 3, 0);
    addApp(QStringLiteral("b"), 3, 1);
    auto& model = makeModel();

    model.prepareForPresentation(true);

    EXPECT_EQ(model.activeRingIndex(), 3);
    EXPECT_EQ(model.activeIndex(), 0);
}

// With no rings the index still needs a value. Zero is the fallback, and the log line is what
// tells it apart from a normal choice.
TEST_F(RadialModelTest, WithoutRingsOpensOnRingZeroAndSaysSo)
{
    auto& model = makeModel();
    model.prepareForPresentation(true);
    EXPECT_EQ(model.activeRingIndex(), 0);
    EXPECT_TRUE(modelLog().contains(QStringLiteral("No rings available, defaulting activeRingIndex to 0")));
}

// One row of the restore table: how the ring is set up, which slot is launched, and where the
// second opening must land.
struct RestoreCase {
    const char* name;
    bool openAtLastSelection;
    bool launchedHasBundleIdentifier;
    bool launchedIsRemoved;
    bool sameAppEarlierInRing; // a second slot of the launched application before it
    std::int64_t expectedRing;
    // Counts places in the list of filled slots, not slot positions. With slots 0, 2 and 4 filled,
    // slot 4 is index 2; filling slot 1 as well makes it index 3.
    std::int64_t expectedIndex;
    const char* expectedLog; // nullptr: neither restore message
};

class RestoreTest : public RadialModelTest, public ::testing::WithParamInterface<RestoreCase> { };

// Launches the entry in slot 4 of ring 1, then opens a second time. The remembered slot decides
// the outcome only when the setting is on, the launched entry has a bundle identifier and the slot
// still exists.
TEST_P(RestoreTest, TheLastLaunchedSlotIsWhereTheRingOpens)
{
    const RestoreCase& c = GetParam();
    addRing(RingSeed::of(1, 8));
    addRing(RingSeed::of(2, 8));
    addApp(QStringLiteral("org.example.A"), 1, 0);
    addApp(QStringLiteral("org.example.C"), 1, 2);
    // This copy carries the same bundle identifier as the launched slot. A search by identifier
    // alone would stop here at index 1 instead of the expected 3.
    if (c.sameAppEarlierInRing)
        addApp(QStringLiteral("org.example.B"), 1, 1);
    const auto launched = c.launchedHasBundleIdentifier ? addApp(QStringLiteral("org.example.B"), 1, 4)
                                                        : addShortcut(QStringLiteral("folder"), 1, 4);
    // Gives ring 2 an entry, so scrolling has somewhere to go beyond ring 1.
    addApp(QStringLiteral("org.example.D"), 2, 0);
    changeSettings([&](AppSettings& settings) { settings.setOpenAtLastSelection(c.openAtLastSelection); });
    auto& model = makeModel();
    model.prepareForPresentation(true);
    model.navigateWithScroll(1.0);
    model.navigateWithScroll(1.0);
    model.navigateWithScroll(1.0); // onto ring 2: the restore must move back
    model.launchShortcut(*launched);
    // Removal comes after the launch, so the remembered selection names a slot that the reload no
    // longer finds.
    if (c.launchedIsRemoved) {
        EXPECT_TRUE(shortcutRepository->remove(launched));
        model.loadData();
    }
    // The first opening may have logged as well; only messages from the second one are counted
    // below.
    clearLog();

    model.prepareForPresentation(true);

    EXPECT_EQ(model.activeRingIndex(), c.expectedRing);
    EXPECT_EQ(model.activeIndex(), c.expectedIndex);
    const QStringList messages = modelLog();
    // The filter is case-sensitive, and leaving off the first letter lets it match "Last
    // selection" as well as "last selection". The failure message says "last selected", which that
    // filter misses, so no expected message is counted twice.
    EXPECT_EQ(messages.filter(QStringLiteral("ast selection")).size()
                  + messages.filter(QStringLiteral("last selected")).size(),
              c.expectedLog ? 1 : 0);
    if (c.expectedLog) {
        EXPECT_TRUE(messages.contains(QString::fromUtf8(c.expectedLog))) << messages.join('\n').toStdString();
    }
}

// The last three rows expect ring 1, index 0, the ordinary starting place. Only the removed slot
// logs a message there; a disabled setting or an entry without an application stays silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreTest,
    ::testing::Values(RestoreCase{"restoresRingAndListPlace", true, true, false, false, 1, 2,
                                  "Restored last selection: 'org.example.B' (ring: 1, array index: 2)"},
                      RestoreCase{"restoresTheLaunchedOneOfTwoSlotsOfAnApplication", true, true, false, true, 1, 3,
                                  "Restored last selection: 'org.example.B' (ring: 1, array index: 3)"},
                      RestoreCase{"offWhenTheSettingIsOff", false, true, false, false, 1, 0, nullptr},
                      RestoreCase{"offForAShortcutWithoutApplication", true, false, false, false, 1, 0, nullptr},
                      RestoreCase{"defaultWhenTheSlotIsGone", true, true, true, false, 1, 0,
                                  "Could not find last selected shortcut, using default position"}),
    caseName<RestoreCase>);

// Both edges are checked one millisecond early and then on time: animating starts at 50 ms, and
// completion comes at 50 + 549 + 1 = 600 ms. Hiding clears both flags at once, without the clock
// moving.
TEST_F(RadialModelTest, EntranceFlagsFollowTheShowing)
{
    auto& model = makeModel();
    model.prepareForPresentation(true);
    EXPECT_FALSE(model.isAnimating());
    EXPECT_FALSE(model.isMenuAnimationComplete());
    scheduler.advance(milliseconds(49));
    EXPECT_FALSE(model.isAnimating());
    scheduler.advance(milliseconds(1));
    EXPECT_TRUE(model.isAnimating());
    scheduler.advance(milliseconds(549));
    EXPECT_FALSE(model.isMenuAnimationComplete());
    scheduler.advance(milliseconds(1));
    EXPECT_TRUE(model.isMenuAnimationComplete());

    model.prepareForPresentation(false);
    EXPECT_FALSE(model.isAnimating());
    EXPECT_FALSE(model.isMenuAnimationComplete());
}

// The hide comes at 100 ms, after the animating step but before the completion step at 600 ms.
// Advancing to 700 ms still runs that pending step, so the completion flag can turn true while the
// ring is hidden.
TEST_F(RadialModelTest, EntranceStepsAreNotCancelledByAQuickHide)
{
    auto& model = makeModel();
    model.prepareForPresentation(true);
    scheduler.advance(milliseconds(100));
    model.prepareForPresentation(false);
    scheduler.advance(milliseconds(600));
    EXPECT_TRUE(model.isMenuAnimationComplete());
}

TEST_F(RadialModelTest, ShowingChecksBadgesAndRunningAppsLaterHidingStopsTheMonitor)
{
    auto& model = makeModel();
    runningApps.setApplications({FakeRunningApps::app(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"))});
    model.prepareForPresentation(true);
    EXPECT_EQ(badgeMonitor.checkCount, 0);
    EXPECT_TRUE(model.runningAppBundleIds().isEmpty());

    // Advancing by zero runs work that is already due. The badge check and the running application
    // list are therefore queued by the showing, not done inside the call.
    scheduler.advance(milliseconds(0));
    EXPECT_EQ(badgeMonitor.checkCount, 1);
    EXPECT_EQ(model.runningAppBundleIds(), (QSet<QString>{QStringLiteral("org.example.Mail")}));

    model.prepareForPresentation(false);
    EXPECT_EQ(badgeMonitor.stopCount, 1);
}

TEST_F(RadialModelTest, HidingLeavesEditModeAndTheFilter)
{
    addRing(RingSeed::of(1, 8));
    auto& model = makeModel();
    model.prepareForPresentation(true);
    model.enterEditMode();
    model.toggleRunningAppsFilter();
    // Proves the host was told about edit mode; without it, the host check after hiding could pass
    // on a flag that was never set.
    ASSERT_TRUE(host.isEditMode);

    model.prepareForPresentation(false);

    EXPECT_FALSE(model.isEditMode());
    EXPECT_FALSE(host.isEditMode);
    EXPECT_FALSE(model.showOnlyRunningApps());
}

// The setting is already on when the model is built, yet the stored slot is still shown. Only the
// showing swaps it for the running application, and no scheduler step is needed for the new list.
TEST_F(RadialModelTest, OpenAtActiveAppsTurnsTheFilterOnBeforeTheRingIsFilled)
{
    addRing(RingSeed::of(1, 8));
    addShortcut(QStringLiteral("site"), 1, 0);
    runningApps.setApplications({FakeRunningApps::app(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"))});
    changeSettings([](AppSettings& settings) { settings.setOpenAtActiveApps(true); });
    auto& model = makeModel();
    ASSERT_EQ(names(model.cachedVisibleShortcuts()), QStringList{"site@1/0"});

    model.prepareForPresentation(true);

    EXPECT_TRUE(model.showOnlyRunningApps());
    EXPECT_EQ(names(model.cachedVisibleShortcuts()), QStringList{"Mail@1/0"});
}

// PNG is lossless, so the colour put in here can be compared exactly after the model has decoded
// the icon.
QByteArray pngOf(QColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(RadialModelTest, BadgedApplicationsNoSlotShows)
{
    addRing(RingSeed::of(1, 8));
    addApp(QStringLiteral("org.example.Shown"), 1, 0);
    // Shown already has a slot, Nameless has no name to display, and Accessory differs from the
    // others in its false flag. The order puts beta before Alpha, so the expected list cannot
    // simply copy it.
    runningApps.setApplications({
        FakeRunningApps::app(QStringLiteral("org.example.Shown"), QStringLiteral("Shown")),
        FakeRunningApps::app(QStringLiteral("org.example.beta"), QStringLiteral("beta")),
        FakeRunningApps::app(QStringLiteral("org.example.Alpha"), QStringLiteral("Alpha")),
        x11::RunningApplication{QStringLiteral("org.example.Nameless"), std::nullopt, true, 4},
        x11::RunningApplication{QStringLiteral("org.example.Accessory"), QStringLiteral("Accessory"), false, 5},
    });
    icons.insert(QStringLiteral("org.example.Alpha"), pngOf(Qt::red));
    auto& model = makeModel();
    QHash<QString, BadgeInfo> badges;
    for (const char* id : {"org.example.Shown", "org.example.beta", "org.example.Alpha", "org.example.Nameless",
                           "org.example.Accessory", "org.example.NotRunning"})
        badges.insert(QString::fromLatin1(id), BadgeInfo{QString::fromLatin1(id), QStringLiteral("3")});

    // The report covers all five running applications and one that is not running. The model keeps
    // the whole set as its badges; the filtering applies only to the list of applications without
    // a slot.
    badgeMonitor.report(badges);

    EXPECT_EQ(model.badges(), badges);
    QStringList listed;
    for (const RunningApp& app : model.runningAppsWithBadges()) {
        listed << app.name();
        EXPECT_EQ(app.id(), app.bundleIdentifier());
        // Stops the test before the next line dereferences an empty badge.
        ASSERT_TRUE(app.badge());
        EXPECT_EQ(app.badge()->badgeText, QStringLiteral("3"));
    }
    // Sorted by displayed name, with the bundle identifier standing in for a missing one. Shown,
    // Accessory and NotRunning are left out.
    EXPECT_EQ(listed, (QStringList{"Alpha", "beta", "org.example.Nameless"}));
    ASSERT_TRUE(model.runningAppsWithBadges().first().icon());
    EXPECT_EQ(model.runningAppsWithBadges().first().icon()->pixelColor(0, 0), QColor(Qt::red));
    // Only Alpha was given icon data; beta, at index 1, is still listed but without an icon.
    EXPECT_FALSE(model.runningAppsWithBadges().at(1).icon());
}

} // namespace
