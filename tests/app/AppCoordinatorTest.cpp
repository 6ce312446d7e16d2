/*
 * Drives the coordinator through the objects of the shared fixture. A test calls the coordinator
 * or emits a manager's signal, then reads what reached the window, how many registrations a
 * hot-key identifier has, or which lines were logged. Settings are changed and saved before the
 * call that has to read them. Where an effect arrives through the event loop, settle() has to run
 * before the check, and delays pass only when the test advances the fixture's scheduler.
 */
#include "CoordinatorFixture.h"

#include "QtPrinters.h"

#include "platform/notify/NotificationCenter.h"

#include <QFile>
#include <QSignalSpy>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t opt = triggers::CarbonModifier::option;
constexpr std::uint32_t ctrl = triggers::CarbonModifier::control;
// Together with option this is the main hot key the tests expect, written ⌥Space in the log texts.
constexpr std::uint32_t spaceKey = 49;

// What one hot-key identifier does, and what it leaves in the log.
struct DispatchCase {
    const char* name;
    // 1, 2 and 3 are the main, filter and menu-cycle keys. A menu's key is 100 plus the menu's
    // index, so 101 belongs to index 1 and 107 to index 7. 200 is used for a launch key.
    std::uint32_t identifier;
    bool ringVisible;
    QStringList calls;
    // Lines of the "hotkey" category only, each written as category, level and text with bars
    // between them.
    QStringList log;
};

// Failure output shows just the case's name. It has to stand in the same namespace as DispatchCase
// for GoogleTest to find it.
void PrintTo(const DispatchCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HotkeyDispatch : public CoordinatorTest, public ::testing::WithParamInterface<DispatchCase> { };

TEST_P(HotkeyDispatch, ActsOnTheIdentifier)
{
    const DispatchCase& c = GetParam();
    // Indexes 0 and 1 exist and no others, which is what makes 101 find "Work" and 107 find
    // nothing.
    addMenu(QStringLiteral("Main Menu"), 0, std::nullopt, true);
    addMenu(QStringLiteral("Work"), 1, QStringLiteral("⌃1"));
    window.menuVisible = c.ringVisible;
    // The log is compared as a whole below, so lines left by the set-up must be gone before the
    // key is pressed.
    log::LogStore::shared().clear();

    coordinator->hotkeyPressed(c.identifier);

    EXPECT_EQ(window.calls, c.calls);
    EXPECT_EQ(loggedIn(QStringLiteral("hotkey")), c.log);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, HotkeyDispatch, ::testing::Values(
    DispatchCase{"main key shows a hidden ring", 1, false, {"show standard"}, {}},
    DispatchCase{"main key hides a shown ring", 1, true, {"hide"}, {}},
    // Without the ring's model the filter and menu-cycle keys have nothing to act on.
    DispatchCase{"filter without a ring model", 2, true, {}, {}},
    DispatchCase{"menu cycle without a ring model", 3, true, {}, {}},
    DispatchCase{"menu key shows the ring", 101, false, {"show standard"},
                 {"hotkey|info|Menu hotkey pressed for index 1", "hotkey|info|Activated and showed menu: Work"}},
    DispatchCase{"menu key shows a shown ring again", 101, true, {"show standard"},
                 {"hotkey|info|Menu hotkey pressed for index 1", "hotkey|info|Activated and showed menu: Work"}},
    DispatchCase{"menu key of a deleted menu", 107, false, {},
                 {"hotkey|info|Menu hotkey pressed for index 7", "hotkey|error|No menu found for index 7"}},
    DispatchCase{"launch key without a slot", 200, true, {},
                 {"hotkey|error|Item hotkey 200 pressed but no shortcut mapped"}},
    DispatchCase{"identifier 0", 0, false, {}, {"hotkey|error|Unknown hotkey ID received: 0"}},
    DispatchCase{"identifier 4", 4, false, {}, {"hotkey|error|Unknown hotkey ID received: 4"}},
    DispatchCase{"identifier 99", 99, true, {}, {"hotkey|error|Unknown hotkey ID received: 99"}}));
// clang-format on

TEST_F(CoordinatorTest, AMenuKeyMakesItsMenuTheActiveOne)
{
    // "Main Menu" starts as the active one, so finding "Work" active afterwards can only come from
    // the key press.
    const auto main = addMenu(QStringLiteral("Main Menu"), 0, std::nullopt, true);
    const auto work = addMenu(QStringLiteral("Work"), 1, QStringLiteral("⌃1"));
    std::vector<QString> posted;
    QObject observer;
    notify::NotificationCenter::shared().observe(ProgramNotifications::activeMenuChanged, &observer,
                                                 [&] { posted.push_back(QStringLiteral("activeMenuChanged")); });

    coordinator->hotkeyPressed(101);

    ASSERT_TRUE(menuRepository->fetchActiveMenu());
    EXPECT_EQ(menuRepository->fetchActiveMenu()->id(), work->id());
    // One press posts the change exactly once.
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(CoordinatorTest, TheOtherTriggersToggleTheRingWithTheirSource)
{
    // Each call flips the ring: the chord shows it, the chord hides it, the double tap shows it,
    // the gesture hides it. Only a showing records its source, so the gesture leaves just "hide".
    coordinator->mouseShortcutTriggered();
    coordinator->mouseShortcutTriggered();
    coordinator->modifierDoubleTapDetected();
    coordinator->trackpadGestureDetected();
    EXPECT_EQ(window.calls, (QStringList{"show mouseChord", "hide", "show standard", "hide"}));
}

TEST_F(CoordinatorTest, RegisteredTriggersReachTheCoordinatorThroughTheirManagers)
{
    addMenu(QStringLiteral("Main Menu"), 0, QStringLiteral("⌃0"), true);
    addMenu(QStringLiteral("Work"), 1, QStringLiteral("⌃1"));
    // setupManagers connects the managers' signals to the coordinator and registerAllTriggers puts
    // the keys in place; a press needs both to get through.
    coordinator->setupManagers();
    coordinator->registerAllTriggers();

    ASSERT_TRUE(grabber.press(spaceKey, opt));
    // The press reaches the coordinator by way of the event loop, so the window has no call to
    // show before this.
    settle();
    EXPECT_EQ(window.calls, QStringList{"show standard"});

    // The menu with index 0 gets no key at start-up; the others do.
    EXPECT_EQ(registrationsOf(100), 0);
    EXPECT_EQ(registrationsOf(101), 1);
    ASSERT_TRUE(grabber.pressCharacter(U'1', ctrl));
    settle();
    // The key of a menu does more than show the ring: it has also made its menu the active one.
    EXPECT_EQ(menuRepository->fetchActiveMenu()->name(), QStringLiteral("Work"));

    // Setting it from the settings window registers it, index 0 included.
    coordinator->updateMenuHotkey(0, QStringLiteral("⌃0"));
    EXPECT_EQ(registrationsOf(100), 1);
    EXPECT_EQ(loggedIn(QStringLiteral("hotkey")).last(),
              QStringLiteral("hotkey|info|Menu hotkey updated for index 0: ⌃0"));
}

TEST_F(CoordinatorTest, RegisterAllTriggersReadsEveryTriggerFromTheSettings)
{
    settings()->setGlobalMouseShortcut(QStringLiteral("RightHold+Left"));
    settings()->setModifierDoubleTapKey(QStringLiteral("Command"));
    settings()->setTrackpadGestureTrigger(QStringLiteral("ThreeFingerTap"));
    saveSettings();

    coordinator->registerAllTriggers();

    // Identifier 1 is the main hot key, which this test leaves at the setting it starts with.
    EXPECT_EQ(registrationsOf(1), 1);
    EXPECT_TRUE(mouse.registeredPattern());
    EXPECT_TRUE(doubleTap.registeredFlag());
    EXPECT_TRUE(trackpad.registeredGesture());

    // An empty chord leaves the registered one; no double tap or gesture removes theirs.
    settings()->setGlobalMouseShortcut(QString());
    // The double tap is removed here by an unset value and the gesture by an empty text, while the
    // empty chord above removes nothing on this path. updateMouseShortcut does clear the chord
    // when given an empty text.
    settings()->setModifierDoubleTapKey(std::nullopt);
    settings()->setTrackpadGestureTrigger(QString());
    saveSettings();
    coordinator->registerAllTriggers();
    EXPECT_TRUE(mouse.registeredPattern());
    EXPECT_FALSE(doubleTap.registeredFlag());
    EXPECT_FALSE(trackpad.registeredGesture());
}

TEST_F(CoordinatorTest, RegistrationFailuresAreLoggedWithTheirTexts)
{
    addMenu(QStringLiteral("Work"), 1, QStringLiteral("⌃1"));
    // Fails because it cannot be read as a chord, so unlike the two keys below it needs no refusal
    // from the grabber.
    settings()->setGlobalMouseShortcut(QStringLiteral("not a chord"));
    saveSettings();
    // Refusals have to be in place before the triggers are registered, as the grab is attempted
    // during that call.
    grabber.refuse(spaceKey, opt, x11::HotKeyStatus::heldByAnotherClient);
    grabber.refuseCharacter(U'1', ctrl, x11::HotKeyStatus::heldByAnotherClient);

    coordinator->registerAllTriggers();
    // The same refused keys are tried again through the update calls, which log their own wording:
    // "Failed to update" where the start-up path says "Failed to register".
    coordinator->updateHotkey(QStringLiteral("⌥Space"));
    coordinator->updateMenuHotkey(1, QStringLiteral("⌃1"));

    const QStringList log = logged();
    // Each line is looked for on its own, so neither the order nor other log lines matter.
    for (const char* line : {
             "hotkey|error|Failed to register global hotkey '⌥Space' (likely already in use by another app)",
             "mouse|error|Failed to register mouse shortcut (invalid pattern): not a chord",
             "hotkey|error|Failed to register menu hotkey for 'Work': ⌃1",
             "hotkey|error|Failed to update hotkey '⌥Space' (already in use by another app)",
             "hotkey|error|Failed to update menu hotkey for index 1: ⌃1",
         })
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
}

TEST_F(CoordinatorTest, UpdatesReplaceOrClearEachTrigger)
{
    // With input access granted, an update starts the event tap as well as recording the trigger,
    // and no alert comes up.
    permissions.trusted = true;
    coordinator->updateMouseShortcut(QStringLiteral("RightHold+Left"));
    EXPECT_TRUE(mouse.registeredPattern());
    EXPECT_TRUE(mouse.hasEventTap());
    coordinator->updateMouseShortcut(QString());
    EXPECT_FALSE(mouse.registeredPattern());

    coordinator->updateModifierDoubleTap(QStringLiteral("Option"));
    EXPECT_TRUE(doubleTap.registeredFlag());
    EXPECT_TRUE(doubleTap.hasEventTap());
    coordinator->updateModifierDoubleTap(QString());
    EXPECT_FALSE(doubleTap.registeredFlag());

    coordinator->updateTrackpadGesture(QStringLiteral("ThreeFingerTap"));
    EXPECT_TRUE(trackpad.isListening());
    // Counts the starts of the touchpad listener, so a restart shows up as a second one even
    // though isListening stays true.
    EXPECT_EQ(touchpadStarts, 1);
    coordinator->updateTrackpadGesture(QStringLiteral("ThreeFingerDoubleTap"));
    EXPECT_EQ(touchpadStarts, 2) << "an accepted gesture restarts the listener";
    coordinator->updateTrackpadGesture(QString());
    EXPECT_FALSE(trackpad.isListening());
    EXPECT_FALSE(trackpad.registeredGesture());

    // None of the three texts names a known trigger. Each is refused with a log line, in contrast
    // to the empty texts above, which clear a trigger and are not errors.
    coordinator->updateMouseShortcut(QStringLiteral("nonsense"));
    coordinator->updateModifierDoubleTap(QStringLiteral("Hyper"));
    coordinator->updateTrackpadGesture(QStringLiteral("Wave"));
    const QStringList log = logged();
    for (const char* line : {"mouse|error|Failed to update mouse shortcut (invalid pattern): nonsense",
                             "hotkey|error|Failed to update modifier double-tap key: Hyper",
                             "hotkey|error|Failed to update trackpad gesture trigger: Wave"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(trackpad.isListening()) << "a refused gesture changes nothing";
}

TEST_F(CoordinatorTest, ATriggerThatNeedsInputWithoutItAsksAndQuitsWhenTheUserDoes)
{
    permissions.trusted = false;
    // The answer is the index of the alert's button, as in the alert presenter.
    permissions.alertAnswer = 1; // "Quit"
    coordinator->updateMouseShortcut(QStringLiteral("RightHold+Left"));

    EXPECT_EQ(permissions.alerts, 1);
    EXPECT_EQ(terminations, 1);
    // The missing access keeps the tap from being started at all.
    EXPECT_FALSE(mouse.hasEventTap());
    const QStringList log = logged();
    const auto asked = log.indexOf("mouse|error|Mouse shortcut requires accessibility permissions, prompting user");
    const auto explained =
        log.indexOf("app|error|Feature failed due to missing accessibility permissions, showing dialog");
    EXPECT_GE(asked, 0) << log.join(u'\n').toStdString();
    // Checks presence and order together. indexOf gives -1 for a missing line, so with the first
    // line at 4 the second must be at 5 or later, and -1 fails as well.
    EXPECT_GT(explained, asked);
}

TEST_F(CoordinatorTest, InputGrantedLaterRegistersEverythingAndStartsTheListenersASecondAfter)
{
    permissions.trusted = false;
    permissions.alertAnswer = 0; // the user goes to the settings
    settings()->setTrackpadGestureTrigger(QStringLiteral("ThreeFingerTap"));
    saveSettings();
    // Without access this raises the alert. Answer 0 keeps the program running, and no hot key is
    // registered yet.
    coordinator->updateModifierDoubleTap(QStringLiteral("Shift"));
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(registrationsOf(1), 0);

    permissions.trusted = true;
    // One step of the permission watch, called by hand so that the test does not have to wait for
    // it to notice the change.
    coordinator->permissionsCoordinator().monitoringTick();
    settle();
    EXPECT_EQ(registrationsOf(1), 1) << "the triggers are registered at once";
    EXPECT_FALSE(doubleTap.hasEventTap());

    // Stops one millisecond short, then takes the last one, which pins the delay at exactly 1000
    // ms after the access was noticed.
    scheduler.advance(999ms);
    EXPECT_FALSE(doubleTap.hasEventTap());
    scheduler.advance(1ms);
    EXPECT_TRUE(doubleTap.hasEventTap());
    EXPECT_TRUE(mouse.hasEventTap());
    EXPECT_TRUE(trackpad.isListening());
}

TEST_F(CoordinatorTest, UnregisterAllTriggersLeavesTheGestureAndTheLaunchKeys)
{
    addMenu(QStringLiteral("Work"), 1, QStringLiteral("⌃1"));
    settings()->setGlobalMouseShortcut(QStringLiteral("RightHold+Left"));
    settings()->setModifierDoubleTapKey(QStringLiteral("Command"));
    settings()->setTrackpadGestureTrigger(QStringLiteral("ThreeFingerTap"));
    saveSettings();
    coordinator->registerAllTriggers();
    // These three are registered straight with the manager, so that identifiers 2, 3 and 200 are
    // taken before everything is removed.
    hotkeys.registerFilterHotkey(QStringLiteral("Space"));
    hotkeys.registerMenuCycleHotkey(QStringLiteral("Z"));
    hotkeys.registerItemHotkey(QStringLiteral("A"), 200);

    coordinator->unregisterAllTriggers();

    // The main, filter and menu-cycle keys and the key of menu index 1 all go, while the launch
    // key 200 stays.
    for (const std::uint32_t identifier : {1u, 2u, 3u, 101u})
        EXPECT_EQ(registrationsOf(identifier), 0) << identifier;
    EXPECT_EQ(registrationsOf(200), 1);
    EXPECT_FALSE(mouse.registeredPattern());
    EXPECT_FALSE(doubleTap.registeredFlag());
    EXPECT_TRUE(trackpad.registeredGesture());

    coordinator->registerAllTriggers();
    // registerAllTriggers has already registered the menu keys, so this is a second pass over
    // them. A count of 2 would mean that the old registration had been left behind.
    coordinator->registerMenuHotkeys();
    EXPECT_EQ(registrationsOf(1), 1);
    EXPECT_EQ(registrationsOf(101), 1) << "the second pass replaces the first";
}

TEST_F(CoordinatorTest, TheMenuCycleKeyIsRegisteredOnlyWhileTheRingIsShownOverAClosedSettingsWindow)
{
    // The same key is offered in three states: ring hidden, ring shown with the settings window
    // open, and ring shown with it closed. Only the last registers identifier 3.
    coordinator->updateMenuCycleHotkey(QStringLiteral("X"));
    EXPECT_EQ(registrationsOf(3), 0);

    window.menuVisible = true;
    window.settingsWindowOpen = true;
    coordinator->updateMenuCycleHotkey(QStringLiteral("X"));
    EXPECT_EQ(registrationsOf(3), 0);

    window.settingsWindowOpen = false;
    coordinator->updateMenuCycleHotkey(QStringLiteral("X"));
    EXPECT_EQ(registrationsOf(3), 1);

    // An empty text removes the key even while the ring is still shown.
    coordinator->updateMenuCycleHotkey(QString());
    EXPECT_EQ(registrationsOf(3), 0);
}

TEST_F(CoordinatorTest, ClearingAMenuKeyIsLogged)
{
    hotkeys.registerMenuHotkey(QStringLiteral("⌃2"), 2);
    // Index 2 has a key and index 3 never had one; an unset value and an empty text count alike as
    // clearing, and both are logged.
    coordinator->updateMenuHotkey(2, std::nullopt);
    coordinator->updateMenuHotkey(3, QString());
    EXPECT_EQ(registrationsOf(102), 0);
    EXPECT_EQ(
        loggedIn(QStringLiteral("hotkey")),
        (QStringList{"hotkey|info|Menu hotkey cleared for index 2", "hotkey|info|Menu hotkey cleared for index 3"}));
}

TEST_F(CoordinatorTest, TheActivationPolicyCountsTheSettingAndTheSettingsWindow)
{
    coordinator->setupManagers();
    // With the icon switched off, only an open settings window can make the policy regular, so the
    // checks below depend on the window alone.
    settings()->setShowDockIcon(false);
    saveSettings();

    window.settingsWindowOpen = true;
    coordinator->settingsWindowOpenChanged();
    QSignalSpy set(&policy, &ActivationPolicy::policySet);
    EXPECT_EQ(set.count(), 0) << "the policy follows on the next turn";
    settle();
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::regular);

    window.settingsWindowOpen = false;
    coordinator->settingsWindowOpenChanged();
    settle();
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::accessory);

    // A saved setting is followed at once.
    settings()->setShowDockIcon(true);
    saveSettings();
    // The notification is handled during the post itself, which is why no settle() comes before
    // the next check.
    notify::NotificationCenter::shared().post(ProgramNotifications::settingsChanged);
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::regular);
    // Opened and closed again within one turn. The setting is now on, so the policy stays regular
    // without the window.
    window.settingsWindowOpen = true;
    coordinator->settingsWindowOpenChanged();
    window.settingsWindowOpen = false;
    coordinator->settingsWindowOpenChanged();
    settle();
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::regular);
}

TEST_F(CoordinatorTest, TheLoginItemFollowsTheSetting)
{
    // The login item starts out off, and syncing an off setting leaves it so.
    coordinator->syncLaunchAtLogin();
    EXPECT_FALSE(launchAtLogin.isEnabled());

    settings()->setLaunchAtLogin(true);
    saveSettings();
    coordinator->syncLaunchAtLogin();
    EXPECT_TRUE(launchAtLogin.isEnabled());

    settings()->setLaunchAtLogin(false);
    saveSettings();
    coordinator->syncLaunchAtLogin();
    EXPECT_FALSE(launchAtLogin.isEnabled());
    // Syncing is silent when it succeeds; only a failure writes to the "app" category.
    EXPECT_TRUE(loggedIn(QStringLiteral("app")).isEmpty());
}

TEST_F(CoordinatorTest, ALoginItemThatCannotBeWrittenIsLogged)
{
    // The autostart folder's place is taken by a file.
    QFile blocker(autostartFolder.filePath(QStringLiteral("autostart")));
    // A plain file now has the name of the folder that the login item would be written to, so the
    // entry cannot be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings()->setLaunchAtLogin(true);
    saveSettings();

    coordinator->syncLaunchAtLogin();

    EXPECT_TRUE(
        loggedIn(QStringLiteral("app")).contains(QStringLiteral("app|error|Failed to sync launch at login state")));
}

TEST_F(CoordinatorTest, TheUpdateNotificationStartsAManualCheck)
{
    coordinator->setupManagers();
    emit updateDriver.notificationTapped();
    EXPECT_TRUE(updates.isCheckingForUpdates());

    // The update driver outlives the coordinator, so a connection left behind would still be
    // called by the second tap.
    coordinator.reset();
    QSignalSpy checks(&updates, &UpdateManaging::isCheckingForUpdatesChanged);
    emit updateDriver.notificationTapped();
    EXPECT_EQ(checks.count(), 0) << "a gone coordinator is not called";
}

TEST_F(CoordinatorTest, WithoutTheRingWindowTheContentIsNotSetUp)
{
    coordinator->setupWindowContent();
    // The complete log is compared: the call reports the absent window once and does nothing else
    // that is logged.
    EXPECT_EQ(logged(), QStringList{"window|error|WindowManager not available for content setup"});
}

TEST_F(CoordinatorTest, SetupManagersRunsOnceAndAGoneCoordinatorHearsNoManager)
{
    coordinator->setupManagers();
    coordinator->setupManagers();
    // Had it listened twice, each trigger would show the ring and hide it again at once.
    emit hotkeys.hotkeyPressed(1);
    emit mouse.mouseShortcutTriggered();
    EXPECT_EQ(window.calls, (QStringList{"show standard", "hide"}));
    // The managers go on emitting after this. Every one of the four signals must find no listener,
    // so the window's calls stay at the two recorded before.
    coordinator.reset();
    emit hotkeys.hotkeyPressed(1);
    emit mouse.mouseShortcutTriggered();
    emit doubleTap.modifierDoubleTapDetected();
    emit trackpad.trackpadGestureDetected();
    EXPECT_EQ(window.calls, (QStringList{"show standard", "hide"}));
}

} // namespace
