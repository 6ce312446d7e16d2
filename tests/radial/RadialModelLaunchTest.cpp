// Launching from the ring: the launcher operation chosen by kind, the ring hidden first, the
// selection remembered and the launch marker's timeline.
#include "RadialModelFixture.h"

using namespace quorbi;
using std::chrono::milliseconds;

namespace {

// Each row fills the fields of one shortcut, sets the launcher's answer and names the single
// operation, argument and log expected. The fields are optional because an unset field and an
// empty one behave differently: an empty command still runs as a command, while an unset one lets
// the folder, file or application be tried.
struct DispatchCase {
    const char* name;
    std::optional<QString> terminalCommand;
    std::optional<QString> folderPath;
    std::optional<QString> filePath;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> websiteURL;
    // Copied to the launcher before the launch. It changes only which message follows, not which
    // operation is chosen.
    bool succeeds;
    QString operation;
    // The command or path for the terminal, folder and file operations. For launchApp the rows
    // expect the shortcut's name, not its identifier or address.
    QString argument;
    QStringList log; // after "Launching shortcut: Target"
};

class LaunchDispatchTest : public RadialModelTest, public ::testing::WithParamInterface<DispatchCase> { };

// The shortcut is built in memory and never added to the store, so the launch has to work from the
// object it is given. Each row then checks three things: the one operation chosen, that the close
// callback ran before it, and the exact log.
TEST_P(LaunchDispatchTest, FirstMatchingKindWins)
{
    const DispatchCase& c = GetParam();
    auto& model = makeModel();
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = QStringLiteral("Target");
    values.terminalCommand = c.terminalCommand;
    // Set for every row, including those without a command, so the rows also show that a terminal
    // program alone does not select the terminal operation.
    values.terminalApp = QStringLiteral("xterm");
    values.folderPath = c.folderPath;
    values.filePath = c.filePath;
    values.bundleIdentifier = c.bundleIdentifier;
    values.websiteURL = c.websiteURL;
    const auto shortcut = Shortcut::create(values);
    launcher.succeeds = c.succeeds;
    // A value the close counter cannot have, so "the launcher was never called" stays distinct
    // from "called before closing" (0) and "called after closing" (1).
    int closedBeforeLaunch = -1;
    // The counter has to be read inside the call. Read after launchShortcut returns, it would be 1
    // whichever of the two came first.
    launcher.onCall = [&](const FakeAppLauncher::Call&) { closedBeforeLaunch = closeCount; };

    model.launchShortcut(*shortcut);

    // Asserted rather than expected because the lines below take the first call, which is not
    // allowed on an empty list. The exact count also rules out falling through to a second
    // operation.
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls.first().operation, c.operation);
    EXPECT_EQ(launcher.calls.first().argument, c.argument);
    if (c.operation == QStringLiteral("runTerminalCommand")) {
        EXPECT_EQ(launcher.calls.first().terminalApp, QStringLiteral("xterm"));
    }
    EXPECT_EQ(closedBeforeLaunch, 1) << "the ring is hidden before anything is launched";
    // The whole list is compared, so one extra message in the model's category fails the row, even
    // one logged while the model was made. For the website row c.log is empty and the opening
    // message must stand alone.
    EXPECT_EQ(modelLog(), QStringList{"Launching shortcut: Target"} + c.log);
}

// Rows with two fields set fix the precedence. With a command and "org.example.Editor" both
// present the command runs; with "/srv/folder" and "/srv/file.txt" the folder opens. The empty
// command beside "/tmp" still chooses the terminal, so the choice goes by presence and not by
// length. The website and application rows share launchApp. The row names become test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, LaunchDispatchTest,
                         ::testing::Values(DispatchCase{"terminalCommandBeforeApplication",
                                                        "ls -l",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        "org.example.Editor",
                                                        std::nullopt,
                                                        true,
                                                        "runTerminalCommand",
                                                        "ls -l",
                                                        {"Successfully ran terminal command: Target"}},
                                           DispatchCase{"emptyTerminalCommandStillRuns",
                                                        "",
                                                        "/tmp",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        std::nullopt,
                                                        false,
                                                        "runTerminalCommand",
                                                        "",
                                                        {"Failed to run terminal command: Target"}},
                                           DispatchCase{"folderBeforeFile",
                                                        std::nullopt,
                                                        "/srv/folder",
                                                        "/srv/file.txt",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        true,
                                                        "openFolder",
                                                        "/srv/folder",
                                                        {"Successfully revealed folder: Target"}},
                                           DispatchCase{"folderFailure",
                                                        std::nullopt,
                                                        "/srv/folder",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        std::nullopt,
                                                        false,
                                                        "openFolder",
                                                        "/srv/folder",
                                                        {"Failed to reveal folder: Target"}},
                                           DispatchCase{"file",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        "/srv/file.txt",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        true,
                                                        "openFile",
                                                        "/srv/file.txt",
                                                        {"Successfully opened file: Target"}},
                                           DispatchCase{"fileFailure",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        "/srv/file.txt",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        false,
                                                        "openFile",
                                                        "/srv/file.txt",
                                                        {"Failed to open file: Target"}},
                                           DispatchCase{"websiteGoesToTheLauncherQuietly",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        std::nullopt,
                                                        std::nullopt,
                                                        "https://example.org",
                                                        true,
                                                        "launchApp",
                                                        "Target",
                                                        {}},
                                           DispatchCase{"applicationFailure",
                                                        std::nullopt,
                                                        std::nullopt,
                                                        std::nullopt,
                                                        "org.example.Editor",
                                                        std::nullopt,
                                                        false,
                                                        "launchApp",
                                                        "Target",
                                                        {"Failed to launch: Target"}}),
                         caseName<DispatchCase>);

// The launcher refuses, yet identifier, ring 1 and position 4 are all kept. What is remembered is
// the slot chosen, independent of the launcher's answer.
TEST_F(RadialModelTest, ALaunchRemembersTheSlotEvenWhenItFails)
{
    addRing(RingSeed::of(1, 8));
    const auto app = addApp(QStringLiteral("org.example.Editor"), 1, 4);
    auto& model = makeModel();
    launcher.succeeds = false;

    model.launchShortcut(*app);

    EXPECT_EQ(model.lastSelectedBundleId(), QStringLiteral("org.example.Editor"));
    EXPECT_EQ(model.lastSelectedRingIndex(), 1);
    EXPECT_EQ(model.lastSelectedPositionInRing(), 4);
}

// "-" for no marker, else the name of the shortcut it marks.
QString marker(const RadialMenuViewModel& model, const QHash<QUuid, QString>& names)
{
    // An id missing from the table gives an empty string, which differs from "-", "A" and "B", so
    // a marker on an unexpected shortcut fails the comparison instead of passing as no marker.
    const auto id = model.launchingShortcutId();
    return id ? names.value(*id) : QStringLiteral("-");
}

// The marker appears 300 ms after a launch and goes 2000 ms after it appeared. A second launch
// leaves a marker already shown in place until its own is due, and the first marker's expiry must
// not take away the second one.
TEST_F(RadialModelTest, LaunchMarkerTimeline)
{
    auto& model = makeModel();
    // Replaces the callback set by makeModel with one that does nothing, which leaves the marker
    // to its own timers. Hiding the ring through prepareForPresentation(false) would clear it.
    model.setOnCloseMenu([] {});
    const auto a = addApp(QStringLiteral("A"), 1, 0);
    const auto b = addApp(QStringLiteral("B"), 1, 1);
    const QHash<QUuid, QString> names{{a->id(), QStringLiteral("A")}, {b->id(), QStringLiteral("B")}};

    // (time in ms, launch at that time, marker expected after it)
    struct Moment {
        // Counted from the start of the test, not from the row before, so the rows must be in
        // ascending order.
        int at;
        // Null means only look at the marker. The pointers do not own anything; a and b keep the
        // shortcuts alive through the loop.
        const Shortcut* launch;
        const char* expected;
    };
    // A, launched at 0, shows at 300. B, launched at 1000, takes over at 1300 and lasts until
    // 3300. The row at 2300 is where A's marker would have ended (300 + 2000), and B must survive
    // it. The pairs 299/300, 1299/1300 and 3299/3300 pin each change to the millisecond.
    const std::vector<Moment> timeline{
        {0, a.get(), "-"},    {299, nullptr, "-"},  {300, nullptr, "A"},  {1000, b.get(), "A"}, {1299, nullptr, "A"},
        {1300, nullptr, "B"}, {2300, nullptr, "B"}, {3299, nullptr, "B"}, {3300, nullptr, "-"}, {6000, nullptr, "-"},
    };
    for (const Moment& moment : timeline) {
        // Advances by the difference to the scheduler's own clock: from 299 to 300 that is 1 ms,
        // and for the first row 0. Time moves before the row's launch, so timers due by then have
        // already run.
        scheduler.advance(milliseconds(moment.at) - scheduler.elapsed());
        if (moment.launch)
            model.launchShortcut(*moment.launch);
        // Read after the launch of the same row, which is why the row at 1000 still expects A:
        // launching B does not touch the marker at once.
        EXPECT_EQ(marker(model, names), QString::fromLatin1(moment.expected)) << "at " << moment.at << " ms";
    }
}

// Here the second launch comes while the first marker is still waiting, unlike the timeline above,
// where it was already visible. The wait of the first is cancelled, and the second counts its full
// 300 ms from its own launch.
TEST_F(RadialModelTest, APendingMarkerIsDroppedByASecondLaunch)
{
    auto& model = makeModel();
    model.setOnCloseMenu([] {});
    const auto a = addApp(QStringLiteral("A"), 1, 0);
    const auto b = addApp(QStringLiteral("B"), 1, 1);

    model.launchShortcut(*a);
    scheduler.advance(milliseconds(100));
    model.launchShortcut(*b);
    // The clock is now at 350 ms. A's marker would have appeared at 300, so finding none shows it
    // was dropped; B's is not due before 100 + 300 = 400.
    scheduler.advance(milliseconds(250));
    EXPECT_EQ(model.launchingShortcutId(), std::nullopt);
    // Reaches 400 ms, exactly when B's marker is due.
    scheduler.advance(milliseconds(50));
    EXPECT_EQ(model.launchingShortcutId(), b->id());
}

TEST_F(RadialModelTest, HidingTheRingClearsAndCancelsTheMarker)
{
    auto& model = makeModel();
    model.setOnCloseMenu([] {});
    const auto a = addApp(QStringLiteral("A"), 1, 0);

    model.launchShortcut(*a);
    // Well past the 300 ms delay and short of the expiry at 2300, so the marker is up when the
    // ring is hidden.
    scheduler.advance(milliseconds(500));
    ASSERT_EQ(model.launchingShortcutId(), a->id());
    // Takes the marker away at once, without the scheduler having to run.
    model.prepareForPresentation(false);
    EXPECT_EQ(model.launchingShortcutId(), std::nullopt);

    model.launchShortcut(*a);
    model.prepareForPresentation(false);
    scheduler.advance(milliseconds(3000));
    EXPECT_EQ(model.launchingShortcutId(), std::nullopt);
}

// The selection counts the shown shortcuts, not their positions. Three shortcuts at positions 0, 3
// and 5 have indexes 0, 1 and 2, so two steps from 0 reach the one at position 5.
TEST_F(RadialModelTest, ReturnLaunchesTheSelectedSlot)
{
    addRing(RingSeed::of(1, 8));
    addApp(QStringLiteral("first"), 1, 0);
    addApp(QStringLiteral("second"), 1, 3);
    addApp(QStringLiteral("third"), 1, 5);
    auto& model = makeModel();
    // Sets the starting selection, which is 0 here because the ring does not show exactly eight
    // shortcuts.
    model.prepareForPresentation(true);
    model.navigateWithScroll(1.0);
    model.navigateWithScroll(1.0);

    model.launchActiveShortcut();

    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls.first().argument, QStringLiteral("third"));
}

// A reload can shorten a ring while the selection keeps its old index. The range is checked when
// Return is pressed: that press only resets the index to 0, and the next one launches.
TEST_F(RadialModelTest, ReturnWithASelectionPastTheRingsEndResetsIt)
{
    addRing(RingSeed::of(1, 8));
    std::vector<std::shared_ptr<Shortcut>> apps;
    for (int p = 0; p < 8; ++p)
        apps.push_back(addApp(QStringLiteral("app%1").arg(p), 1, p));
    auto& model = makeModel();
    model.prepareForPresentation(true);
    // Eight shortcuts start at index 6, so one step back gives 5, which will lie past the end once
    // three are left.
    model.navigateWithScroll(-1.0);
    ASSERT_EQ(model.activeIndex(), 5);
    // Removes app3 to app7, leaving indexes 0 to 2 valid.
    for (int p = 3; p < 8; ++p)
        EXPECT_TRUE(shortcutRepository->remove(apps.at(static_cast<std::size_t>(p))));
    // Brings the removals into the model's lists but leaves the index at 5, as the logged message
    // below confirms.
    model.loadData();

    model.launchActiveShortcut();
    EXPECT_TRUE(launcher.calls.isEmpty());
    EXPECT_EQ(model.activeIndex(), 0);
    EXPECT_EQ(modelLog().last(),
              QStringLiteral("Active index out of bounds: 5, ring has 3 shortcuts. Resetting to 0."));

    // The same press now finds index 0 in range and launches the first shortcut.
    model.launchActiveShortcut();
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls.first().argument, QStringLiteral("app0"));
}

// With nothing to select, Return reports the ring in the log and stops before the launcher is
// reached.
TEST_F(RadialModelTest, ReturnOnAnEmptyRingLaunchesNothing)
{
    addRing(RingSeed::of(1, 8));
    auto& model = makeModel();
    model.prepareForPresentation(true);
    model.launchActiveShortcut();
    EXPECT_TRUE(launcher.calls.isEmpty());
    EXPECT_EQ(modelLog().last(), QStringLiteral("No shortcuts available in ring 1"));
}

} // namespace
