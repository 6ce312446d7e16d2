// The update reminders on the private session bus of scripts/test-services: our launcher badge,
// one desktop notification from a fake notification server, its click, and what attention and
// the end of a session take away.
#include "services/UpdateUserDriverDelegate.h"

#include "platform/log/LogStore.h"
#include "services/ActivationPolicy.h"
#include "support/FakeNotificationServer.h"
#include "support/LauncherBadgeRecorder.h"
#include "support/TestServices.h"

#include "QtPrinters.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// The recorder's text for a raised badge; clearing it is seen as count 0 and not visible.
const QString shown = QStringLiteral("application://quorbi.desktop count=1 visible=1");
const QString hidden = QStringLiteral("application://quorbi.desktop count=0 visible=0");

// Returns every message of the `app` category whatever its level, so an empty result means that
// nothing at all was logged there.
QStringList appErrors()
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime()))
        if (entry.category == QStringLiteral("app"))
            lines << entry.message;
    return lines;
}

// Holds no notification server: tests that need one create it themselves, which leaves the bus
// without one for the test of that case.
class UpdateReminders : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORBI_REQUIRE_SERVICE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "the private session bus");
        log::LogStore::shared().clear();
        // Each test starts in the tray, so `regular` afterwards shows that the delegate brought
        // the program forward.
        policy.setPolicy(ActivationPolicy::Policy::accessory);
        QObject::connect(&delegate, &UpdateUserDriverDelegate::notificationTapped, &delegate, [this] { ++taps; });
    }

    // Lets the bus deliver what is in flight.
    static void settle() { QTest::qWait(100); }

    // Must stay above the delegate, which is constructed with it and destroyed before it.
    ActivationPolicy policy;
    UpdateUserDriverDelegate delegate{policy, QDBusConnection::sessionBus()};
    LauncherBadgeRecorder badges;
    int taps = 0;
};

TEST_F(UpdateReminders, AScheduledFindGetsTheBadgeAndOneNotificationWhoseClickChecks)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRunning());
    EXPECT_TRUE(delegate.supportsGentleScheduledUpdateReminders());
    // The second argument tells whether the user asked for the check; `false` is the scheduled
    // case, which gets the reminders.
    delegate.willShowUpdate(QStringLiteral("2.1.0"), false);
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::regular);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.notified().size() == 1; }, 10000));
    // A surplus badge update would arrive during this pause and break the exact comparison below.
    settle();
    EXPECT_EQ(badges.seen, QStringList{shown});

    // A copy: the list grows below.
    const FakeNotificationServer::Notified note = server.notified().front();
    EXPECT_EQ(note.appName, QStringLiteral("Quorbi"));
    // Zero means that this notification replaces no earlier one.
    EXPECT_EQ(note.replacesId, 0u);
    EXPECT_EQ(note.appIcon, QStringLiteral("quorbi"));
    EXPECT_EQ(note.summary, QStringLiteral("A new Quorbi update is available"));
    EXPECT_EQ(note.body, QStringLiteral("Version 2.1.0 is now available"));
    EXPECT_EQ(note.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open")}));
    // In the notification protocol, -1 leaves the display time to the server.
    EXPECT_EQ(note.expireTimeout, -1);
    // The id is assigned by the server, and the delegate needs it to recognise clicks, to close
    // the notification and to replace it later.
    EXPECT_EQ(delegate.notificationId(), note.id);

    // The server's signals reach every client: only ours, from the server, about the default
    // action, count.
    server.emitActionInvoked(note.id + 1, QStringLiteral("default"));
    // The right notification but another action, which must not count as a click.
    server.emitActionInvoked(note.id, QStringLiteral("other"));
    // Closing a notification is not a click either.
    server.emitNotificationClosed(note.id, 2);
    sendForgedActionInvoked(note.id, QStringLiteral("default"));
    settle();
    // Checked after the pause, so zero means the signals were ignored and not merely late.
    EXPECT_EQ(taps, 0);
    server.emitActionInvoked(note.id, QStringLiteral("default"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return taps == 1; }, 10000));

    // Attention withdraws both reminders: the notification is closed by its id and the badge is
    // cleared.
    delegate.didAttendToUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed() == QList<quint32>{note.id}; }, 10000));
    settle();
    EXPECT_EQ(badges.seen, (QStringList{shown, hidden}));

    delegate.willShowUpdate(QStringLiteral("2.2.0"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.notified().size() == 2; }, 10000));
    // The old id is kept even after the close and passed on here, so a server still showing the
    // first notification would replace it.
    EXPECT_EQ(server.notified().at(1).replacesId, note.id) << "at most one update notification";
    EXPECT_TRUE(appErrors().isEmpty()) << appErrors().join('\n').toStdString();
}

TEST_F(UpdateReminders, AManualFindOnlyBringsTheProgramForward)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRunning());
    // `true` marks a check the user asked for: the window is reason enough, so only the policy
    // changes.
    delegate.willShowUpdate(QStringLiteral("2.1.0"), true);
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::regular);
    // Gives an unwanted badge or notification time to show up before the lists are expected to be
    // empty.
    settle();
    EXPECT_TRUE(server.notified().isEmpty());
    EXPECT_TRUE(badges.seen.isEmpty());
}

TEST_F(UpdateReminders, TheEndOfASessionClearsTheBadgeAndReturnsToTheTrayUnlessAskedNotTo)
{
    // `shouldShowDockIcon` has not been set yet; without it the program returns to the tray.
    delegate.willFinishUpdateSession();
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::accessory);
    // Made regular again so that the next call has something to keep or to undo.
    policy.setPolicy(ActivationPolicy::Policy::regular);
    // The callback is asked at the end of each session, so a new answer takes effect on the next
    // call.
    delegate.shouldShowDockIcon = [] { return true; };
    delegate.willFinishUpdateSession();
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::regular);
    delegate.shouldShowDockIcon = [] { return false; };
    delegate.willFinishUpdateSession();
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::accessory);
    settle();
    // One clearing for each of the three calls, although no badge was raised: it is sent without
    // looking at the earlier state, and also when the dock icon stays.
    EXPECT_EQ(badges.seen, (QStringList{hidden, hidden, hidden}));
}

// No server is created here, so the notification name has no owner on the bus.
TEST_F(UpdateReminders, WithoutANotificationServerTheBadgeStaysAndTheReasonIsLogged)
{
    delegate.willShowUpdate(QStringLiteral("2.1.0"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !appErrors().isEmpty(); }, 10000));
    // The logged reason is the bus's own error name and text behind a fixed prefix.
    EXPECT_EQ(appErrors(),
              QStringList{QStringLiteral("Update notification authorization failed: "
                                         "org.freedesktop.DBus.Error.NameHasNoOwner: Could not get owner "
                                         "of name 'org.freedesktop.Notifications': no such name")});
    settle();
    // The badge does not depend on the notification service, so it is neither held back nor
    // withdrawn by the failure.
    EXPECT_EQ(badges.seen, QStringList{shown});
}

TEST_F(UpdateReminders, ARefusedNotificationIsLogged)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRunning());
    // The server is present but answers the request with an error, so this failure comes at
    // delivery and has its own prefix.
    server.failNotify(true);
    delegate.willShowUpdate(QStringLiteral("2.1.0"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !appErrors().isEmpty(); }, 10000));
    EXPECT_EQ(appErrors(),
              QStringList{QStringLiteral("Failed to deliver update notification: "
                                         "org.freedesktop.Notifications.Error.Refused: notifications are off")});
    // A refused request yields no id; zero stands for no notification.
    EXPECT_EQ(delegate.notificationId(), 0u);
}

// A plain test without the fixture, whose setup requires a session bus.
TEST(UpdateRemindersWithoutABus, LogTheMissingBus)
{
    log::LogStore::shared().clear();
    ActivationPolicy policy;
    UpdateUserDriverDelegate delegate(policy, QDBusConnection(QStringLiteral("no-such-connection")));
    delegate.willShowUpdate(QStringLiteral("2.1.0"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !appErrors().isEmpty(); }, 10000));
    ASSERT_EQ(appErrors().size(), 1);
    // Only the prefix is compared, as the rest describes the missing connection in words this test
    // does not fix.
    EXPECT_TRUE(appErrors().front().startsWith(QStringLiteral("Update notification authorization failed: ")))
        << appErrors().front().toStdString();
    // Attention and the end of a session must also work with no bus and no notification to close,
    // and the policy still has to return to accessory.
    delegate.didAttendToUpdate();
    delegate.willFinishUpdateSession();
    EXPECT_EQ(policy.policy(), ActivationPolicy::Policy::accessory);
}

} // namespace
