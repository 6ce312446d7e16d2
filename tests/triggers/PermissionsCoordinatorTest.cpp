/*
 * Exercises the permission checks, the two alerts and the polling monitor against a fixture that
 * answers in place of the system. The coordinator puts its questions to a PermissionState, which
 * calls the fixture's functions and keeps a granted answer in QSettings. That stored key outlives
 * a process, so the fixture removes it as each test begins. Tests call monitoringTick() themselves
 * instead of waiting for the timer, then run processEvents() so that a queued callback can arrive.
 */
#include "triggers/PermissionsCoordinator.h"
#include "triggers/PermissionState.h"

#include "LogLines.h"
#include "PermissionFixture.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace quorbi;
using namespace quorbi::triggers;

namespace {

// The topic the accessibility alert hands to openSettings; the automation alert hands over
// "terminal control" instead.
const QString accessibilityLink = QStringLiteral("global input access");

class PermissionsTest : public ::testing::Test {
protected:
    // Reads the key through a QSettings of its own, so a test sees what was stored and not what
    // the state remembers. An absent key gives nullopt, which keeps it apart from a stored false.
    std::optional<bool> cachedKeyValue() const
    {
        const QSettings defaults(QStringLiteral("quorbi"), QStringLiteral("quorbi"));
        if (!defaults.contains(PermissionFixture::cachedKey()))
            return std::nullopt;
        return defaults.value(PermissionFixture::cachedKey()).toBool();
    }

    LogLines log;
    // Declared before `permissions` and `coordinator`, which are initialised from its state. The
    // state's functions hold the fixture's address, so the fixture has to outlive their use.
    PermissionFixture system;
    PermissionState& permissions = *system.state;
    PermissionsCoordinator coordinator{system.state};
    int granted = 0;
    std::function<void()> onGranted = [this] { ++granted; };
};

// The stored true stands for a grant left by an earlier run. The first check asks all the same (1
// question) and the second is answered from the cache. After the revocation a plain check still
// says true; the refresh asks (2) and removes the key, so the next check has to ask again (3).
TEST_F(PermissionsTest, TheFirstCheckOfAProcessAsksTheSystemThenACachedTrueIsBelieved)
{
    QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).setValue(PermissionFixture::cachedKey(), true);
    EXPECT_EQ(cachedAccessibilityPermission(), true);
    EXPECT_TRUE(permissions.checkAccessibilityPermission());
    EXPECT_EQ(system.systemQuestions, 1);
    EXPECT_TRUE(permissions.hasCheckedAccessibility());
    EXPECT_TRUE(permissions.checkAccessibilityPermission());
    EXPECT_EQ(system.systemQuestions, 1);
    // A revoked permission is seen only when the system is asked again.
    system.trusted = false;
    EXPECT_TRUE(permissions.checkAccessibilityPermission());
    EXPECT_FALSE(permissions.refreshAccessibilityPermission());
    EXPECT_EQ(cachedKeyValue(), std::nullopt);
    EXPECT_FALSE(permissions.checkAccessibilityPermission());
    EXPECT_EQ(system.systemQuestions, 3);
}

// The settings file is replaced whole on every write; a check that finds what is cached must not
// write it again.
TEST_F(PermissionsTest, ARefreshThatChangesNothingLeavesTheSettingsFileAsItWas)
{
    const QString file = QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).fileName();
    // QSettings writes a new file and renames it over the old one, so a rewrite shows up as
    // another inode even when the contents are the same.
    const auto identity = [&file] {
        struct stat status { };
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? std::optional<ino_t>(status.st_ino)
                                                                         : std::nullopt;
    };
    // The granted pass comes first so that the refused one has a stored key to remove. In each
    // pass the first refresh may write and the second must not.
    for (const bool trusted : {true, false}) {
        system.trusted = trusted;
        EXPECT_EQ(permissions.refreshAccessibilityPermission(), trusted);
        const std::optional<ino_t> written = identity();
        // Without a file, both calls of identity() would give nullopt and the comparison below
        // would pass without testing anything.
        ASSERT_TRUE(written.has_value()) << "trusted " << trusted;
        EXPECT_EQ(permissions.refreshAccessibilityPermission(), trusted);
        EXPECT_EQ(identity(), written) << "trusted " << trusted;
        EXPECT_EQ(cachedKeyValue(), trusted ? std::optional<bool>(true) : std::nullopt);
    }
}

// A refusal is not remembered: two checks make two questions. This is what lets a plain check
// notice a grant without a refresh.
TEST_F(PermissionsTest, WhileNotTrustedEveryCheckAsksAndNothingIsCached)
{
    system.trusted = false;
    EXPECT_FALSE(permissions.checkAccessibilityPermission());
    EXPECT_FALSE(permissions.checkAccessibilityPermission());
    EXPECT_EQ(system.systemQuestions, 2);
    EXPECT_EQ(cachedAccessibilityPermission(), std::nullopt);
    system.trusted = true;
    EXPECT_TRUE(permissions.checkAccessibilityPermission());
    EXPECT_EQ(cachedKeyValue(), true);
}

TEST_F(PermissionsTest, ATrustedProcessNeverSeesTheAlertAndIsCalledBackAtOnce)
{
    QSignalSpy changed(&coordinator, &PermissionsCoordinator::hasPermissionsChanged);
    EXPECT_TRUE(coordinator.checkAndRequestPermissions(onGranted));
    // No processEvents() is needed here: with access already given, the callback runs inside the
    // request, unlike the monitor's.
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(coordinator.hasPermissions());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(system.alerts.empty());
    EXPECT_EQ(coordinator.monitoringTimer(), nullptr);
    EXPECT_TRUE(log.all().isEmpty());
}

TEST_F(PermissionsTest, ASecondCheckThatPassesNeedsNoAlert)
{
    int questions = 0;
    // The first question is answered false (1 > 1) and the later ones true (2 > 1), so access
    // turns up between the coordinator's two checks.
    system.trustAnswer = [&] { return ++questions > 1; };
    EXPECT_TRUE(coordinator.checkAndRequestPermissions(onGranted));
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(system.alerts.empty());
    EXPECT_EQ(log.all(),
              QStringList({"app|First permission check failed, verifying before showing alert...",
                           "app|Second permission check result: true",
                           "app|Second check passed - permissions are actually granted"}));
}

TEST_F(PermissionsTest, OpenSettingsStartsTheMonitorWhichCallsBackOnceGranted)
{
    system.trusted = false;
    // An answer is an index into the alert's buttons: here 0 is "Open Settings" and 1 is "Quit".
    system.answer = 0;
    // The result is true although access is still missing: it tells the caller to go on, not that
    // permission was given.
    EXPECT_TRUE(coordinator.checkAndRequestPermissions(onGranted));
    EXPECT_EQ(log.all(),
              QStringList({"app|First permission check failed, verifying before showing alert...",
                           "app|Second permission check result: false",
                           "app|Permissions verified as not granted - showing alert to user"}));
    ASSERT_EQ(system.alerts.size(), 1u);
    const PermissionAlert& alert = system.alerts.front();
    EXPECT_EQ(alert.messageText, QStringLiteral("Accessibility Permissions Required"));
    EXPECT_EQ(alert.informativeText,
              QStringLiteral("Quorbi needs global input access to monitor global hotkeys. On Linux this takes an "
                             "X11 session with the XInput 2.1 extension; a pure Wayland session offers no global "
                             "input, so choose an X11 (Xorg) session when you log in.\n\nClick \"Open Settings\" "
                             "to open your desktop's settings."));
    EXPECT_EQ(alert.buttons, QStringList({"Open Settings", "Quit"}));
    EXPECT_EQ(alert.icon.size(), QSize(64, 64));
    EXPECT_EQ(system.openedLinks, std::vector<QString>{accessibilityLink});
    EXPECT_TRUE(permissions.isAccessibilityAlertShown());

    QTimer* timer = coordinator.monitoringTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);

    // A tick that still finds no access keeps the same timer and leaves the callback alone.
    coordinator.monitoringTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(coordinator.monitoringTimer(), timer);

    system.trusted = true;
    // The tick that finds the grant drops the timer at once but leaves the callback to the event
    // loop, so `granted` changes after processEvents().
    coordinator.monitoringTick();
    EXPECT_EQ(coordinator.monitoringTimer(), nullptr);
    EXPECT_EQ(granted, 0); // finished as a separate task
    QCoreApplication::processEvents();
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(coordinator.hasPermissions());
    EXPECT_FALSE(permissions.isAccessibilityAlertShown());
    // With the monitor finished, a stray tick must not run the callback a second time.
    coordinator.monitoringTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(granted, 1);
}

TEST_F(PermissionsTest, AnAnsweredAlertIsNotShownAgainAndStartsNoSecondMonitor)
{
    system.trusted = false;
    ASSERT_TRUE(coordinator.checkAndRequestPermissions(onGranted));
    QTimer* timer = coordinator.monitoringTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(coordinator.checkAndRequestPermissions(onGranted));
    EXPECT_EQ(system.alerts.size(), 1u);
    EXPECT_EQ(coordinator.monitoringTimer(), timer);
    coordinator.startMonitoring(onGranted);
    EXPECT_EQ(coordinator.monitoringTimer(), timer);
    // monitoringTimer() shows one timer at most; counting the children would reveal a second one
    // running beside it.
    EXPECT_EQ(coordinator.findChildren<QTimer*>().size(), 1);
}

// The mark that the alert was shown belongs to the shared state, not to a coordinator. The second
// coordinator therefore goes on without an alert, and as no button was picked for it, it starts no
// monitor.
TEST_F(PermissionsTest, CoordinatorsSharingTheStateShowTheAlertOnce)
{
    system.trusted = false;
    ASSERT_TRUE(coordinator.checkAndRequestPermissions(onGranted));
    PermissionsCoordinator another(system.state);
    EXPECT_TRUE(another.checkAndRequestPermissions(onGranted));
    EXPECT_EQ(system.alerts.size(), 1u);
    EXPECT_EQ(another.monitoringTimer(), nullptr);
}

TEST_F(PermissionsTest, QuitDeclinesAndLeavesTheAlertMarkedShown)
{
    system.trusted = false;
    system.answer = 1;
    EXPECT_FALSE(coordinator.checkAndRequestPermissions(onGranted));
    EXPECT_TRUE(permissions.isAccessibilityAlertShown());
    EXPECT_EQ(coordinator.monitoringTimer(), nullptr);
    EXPECT_TRUE(system.openedLinks.empty());
    // Later requests in this process go on without asking again.
    EXPECT_TRUE(coordinator.checkAndRequestPermissions(onGranted));
    EXPECT_EQ(system.alerts.size(), 1u);
    EXPECT_EQ(granted, 0);
}

// The alert asks the system once more before it appears, so a grant made just before the call
// spares the user the question.
TEST_F(PermissionsTest, TheAlertIsNotShownWhenTheSystemSaysTrustedByThen)
{
    system.trusted = true;
    EXPECT_EQ(permissions.showAccessibilityPermissionAlert(), AccessibilityAlertResult::proceed);
    EXPECT_TRUE(system.alerts.empty());
    EXPECT_FALSE(permissions.isAccessibilityAlertShown());
}

TEST_F(PermissionsTest, TheMonitorDoesNotTickInsideAModalAlert)
{
    system.trusted = false;
    coordinator.startMonitoring(onGranted);
    // A modal alert runs an event loop in which the monitor's timer can fire. Ticking from inside
    // the answer plays that moment, with access already given.
    system.alertAnswer = [&](const PermissionAlert&) {
        system.trusted = true;
        coordinator.monitoringTick();
        return 1;
    };
    permissions.showAutomationPermissionAlert(QStringLiteral("Terminal"));
    // The tick inside the alert was skipped, so the monitor is still there and the next tick
    // finishes it.
    EXPECT_NE(coordinator.monitoringTimer(), nullptr);
    coordinator.monitoringTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(granted, 1);
}

TEST_F(PermissionsTest, AMonitorGoneWithItsCoordinatorNeverCallsBack)
{
    system.trusted = false;
    auto owned = std::make_unique<PermissionsCoordinator>(system.state);
    owned->startMonitoring(onGranted);
    system.trusted = true;
    owned->monitoringTick();
    // Destroyed after the tick that queued the callback and before the turn that would deliver it:
    // the pending call must go with its coordinator.
    owned.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(granted, 0);
}

TEST_F(PermissionsTest, TheAutomationAlertNamesTheTerminalAndOpensItsPaneOnlyWhenAsked)
{
    system.answer = 1;
    permissions.showAutomationPermissionAlert(QStringLiteral("iTerm"));
    ASSERT_EQ(system.alerts.size(), 1u);
    // A reference into the vector, which the second alert's push_back may reallocate; after that
    // the test reads back() afresh.
    const PermissionAlert& alert = system.alerts.front();
    EXPECT_EQ(alert.messageText, QStringLiteral("Automation Permission Needed for iTerm"));
    EXPECT_EQ(alert.informativeText,
              QStringLiteral("Quorbi isn't allowed to control iTerm yet, so commands will open in a new iTerm window "
                             "via a script file instead.\n\nOn Linux, Quorbi cannot open commands directly in "
                             "iTerm, so every command opens this way."));
    EXPECT_EQ(alert.buttons, QStringList({"Open Settings", "Not Now"}));
    EXPECT_TRUE(alert.icon.isNull());
    EXPECT_TRUE(system.openedLinks.empty());

    system.answer = 0;
    QImage icon(16, 16, QImage::Format_ARGB32);
    permissions.showAutomationPermissionAlert(QStringLiteral("Terminal"), icon);
    EXPECT_EQ(system.alerts.back().icon.size(), QSize(16, 16));
    EXPECT_EQ(system.openedLinks, std::vector<QString>{QStringLiteral("terminal control")});
}

TEST(AccessibilityAlertIcon, IsAWhiteRaisedHandOnABlueRoundedSquare)
{
    const QImage icon = makeAccessibilityAlertIcon();
    ASSERT_EQ(icon.size(), QSize(64, 64));
    EXPECT_EQ(icon.pixelColor(32, 34), QColor(Qt::white)); // the palm, in the 38-point square at (13, 13)
    EXPECT_EQ(icon.pixelColor(58, 32), QColor(0, 122, 255)); // right of that square
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0); // outside the rounded corner
    // Near the top edge but already past the corner's curve, which limits how large the corner
    // radius may be.
    EXPECT_EQ(icon.pixelColor(14, 1), QColor(0, 122, 255));
}

} // namespace
