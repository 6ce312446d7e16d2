// Badges from launcher-entry counts on the private session bus of scripts/test-services, through
// the detection service and the monitor to a recorder, as the ring's model receives them.
#include "services/BadgeDetectionService.h"
#include "platform/desktop/LauncherEntryBadges.h"
#include "services/BadgeMonitorManager.h"
#include "shared/AppLogger.h"

#include "support/LauncherEntryPublisher.h"
#include "support/TestServices.h"

#include "QtPrinters.h"

#include <QDBusConnection>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorbi;
using desktop::LauncherEntryBadges;

namespace {

// Sends launcher-entry counts over a real session bus and checks the badges that come out at the
// far end. A publisher's message reaches the listener, the detection service turns the listener's
// entries into a badge list, and the monitor keys that list by program and announces it to a
// recorder. Messages and results arrive through the event loop, so a test publishes, waits for the
// expected entries and only then runs a check; an earlier check could read older entries. The last
// test covers a null listener and one never started.
constexpr int waitMs = 5000;

using Publisher = quorbi::testing::LauncherEntryPublisher;

// Records the badges a monitor announces, while it lives.
class BadgeRecorder : public QObject {
public:
    void listenTo(BadgeMonitoring& monitor)
    {
        // The recorder is the context object, so Qt ends the connection when the recorder is
        // destroyed and the captured `this` is not used after that.
        connect(&monitor, &BadgeMonitoring::badgesUpdated, this,
                [this](const QHash<QString, BadgeInfo>& badges) { updates.append(badges); });
    }
    QList<QHash<QString, BadgeInfo>> updates;
};

class BadgeDetectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORBI_REQUIRE_SERVICE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "The private session bus");
        // Loading comes before any publishing: the bus does not repeat a signal for a listener
        // that joins later.
        service.loadPrivateAPI();
        ASSERT_TRUE(listener.isListening());
        recorder.listenTo(monitor);
    }

    // Waits until the listener's entries are as `done` wants them.
    bool waitForEntries(const std::function<bool(const QList<desktop::LauncherEntry>&)>& done)
    {
        // qWaitFor runs the event loop between its looks at the condition, which lets bus messages
        // be delivered meanwhile. It gives false if the condition still fails after waitMs.
        return QTest::qWaitFor([&] { return done(listener.entries()); }, waitMs);
    }
    // One check, run until its result has landed.
    void check()
    {
        monitor.checkBadges();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !monitor.hasActiveCheck(); }, waitMs));
    }

    // The order of these members matters: the service holds the listener's address and the monitor
    // is built on the service, so each must be constructed before, and destroyed after, what uses
    // it.
    LauncherEntryBadges listener{QDBusConnection::sessionBus()};
    BadgeDetectionService service{AppLogger::badge(), &listener};
    BadgeMonitorManager monitor{service, AppLogger::badge()};
    BadgeRecorder recorder;
};

TEST_F(BadgeDetectionTest, VisibleCountsInTheOrderOfTheirLatestUpdate)
{
    Publisher mail;
    Publisher chat;
    // Two connections' messages reach the bus in no fixed order: each one is awaited.
    const auto arrived = [&](qsizetype count) {
        // This counts entries, not badges: hidden ones and those without a count are included.
        return waitForEntries([count](const auto& entries) { return entries.size() == count; });
    };
    ASSERT_TRUE(mail.publishCount(QStringLiteral("org.gnome.Evolution"), 12));
    ASSERT_TRUE(arrived(1));
    ASSERT_TRUE(chat.publishCount(QStringLiteral("org.example.Chat"), 3));
    ASSERT_TRUE(chat.publish(QStringLiteral("org.example.Hidden"), {{QStringLiteral("count"), qint64(5)}}));
    ASSERT_TRUE(chat.publish(QStringLiteral("org.example.NoCount"), {{QStringLiteral("count-visible"), true}}));
    ASSERT_TRUE(chat.publishCount(QStringLiteral("org.example.Negative"), -4));
    // Evolution, Chat, Hidden, NoCount and Negative make five, though only three of them give a
    // badge.
    ASSERT_TRUE(arrived(5));
    ASSERT_TRUE(mail.publishCount(QStringLiteral("org.example.Chat"), 9)); // another publisher, later
    // The same program id from a second connection is a sixth entry; it does not replace the one
    // from `chat`.
    ASSERT_TRUE(arrived(6));

    // Hidden has a count but was never made visible, and NoCount is visible without a count, so
    // both are left out. 12 is shortened to 9+, while -4 stays as it is. Both Chat records are
    // still in this list.
    EXPECT_EQ(service.detectBadges(),
              (QList<BadgeInfo>{
                  BadgeInfo{QStringLiteral("org.gnome.Evolution"), QStringLiteral("9+")},
                  BadgeInfo{QStringLiteral("org.example.Chat"), QStringLiteral("3")},
                  BadgeInfo{QStringLiteral("org.example.Negative"), QStringLiteral("-4")},
                  BadgeInfo{QStringLiteral("org.example.Chat"), QStringLiteral("9")},
              }));
    check();
    ASSERT_EQ(recorder.updates.size(), 1);
    // The monitor's set has one place per program, so of the two Chat records the later one, 9, is
    // what remains.
    EXPECT_EQ(recorder.updates.last().value(QStringLiteral("org.example.Chat")).badgeText, QStringLiteral("9"))
        << "the newest publisher of one program wins";
    EXPECT_FALSE(BadgeDetectionService::hasAccessibilityPermission());
}

TEST_F(BadgeDetectionTest, ABadgeGoesWhenClearedOrWhenItsProgramLeavesAlsoAcrossAStop)
{
    Publisher mail;
    ASSERT_TRUE(mail.publishCount(QStringLiteral("org.gnome.Evolution"), 10));
    ASSERT_TRUE(waitForEntries([](const auto& entries) { return entries.size() == 1; }));
    check();
    ASSERT_EQ(recorder.updates.size(), 1);
    EXPECT_EQ(recorder.updates.last().value(QStringLiteral("org.gnome.Evolution")).badgeText, QStringLiteral("9+"));

    // Cleared while the ring is hidden: the next opening must not show it.
    monitor.stopMonitoring();
    // Only the visibility is sent. The entry stays in the list with countVisible false, so first()
    // in the next wait has something to read.
    ASSERT_TRUE(mail.publish(QStringLiteral("org.gnome.Evolution"), {{QStringLiteral("count-visible"), false}}));
    ASSERT_TRUE(waitForEntries([](const auto& entries) { return !entries.first().countVisible; }));
    check();
    // The stop had emptied the monitor's set, so this empty result is no change to it, yet it must
    // be announced.
    ASSERT_EQ(recorder.updates.size(), 2);
    EXPECT_TRUE(recorder.updates.last().isEmpty());

    ASSERT_TRUE(mail.publishCount(QStringLiteral("org.gnome.Evolution"), 2));
    ASSERT_TRUE(waitForEntries([](const auto& entries) { return entries.first().countVisible; }));
    check();
    ASSERT_EQ(recorder.updates.size(), 3);
    EXPECT_EQ(recorder.updates.last().value(QStringLiteral("org.gnome.Evolution")).badgeText, QStringLiteral("2"));

    monitor.stopMonitoring();
    mail.leave();
    // Leaving the bus removes the entry itself, unlike clearing, which only hides its count.
    ASSERT_TRUE(waitForEntries([](const auto& entries) { return entries.isEmpty(); }));
    check();
    ASSERT_EQ(recorder.updates.size(), 4);
    EXPECT_TRUE(recorder.updates.last().isEmpty());
}

TEST(BadgeDetectionWithoutListener, FindsNothing)
{
    BadgeDetectionService service(AppLogger::badge(), nullptr);
    service.loadPrivateAPI();
    EXPECT_TRUE(service.detectBadges().isEmpty());

    // A connection object under a name that was never connected is valid to hold but not
    // connected. loadPrivateAPI is not called here either, so detection has to cope with a
    // listener that never started.
    LauncherEntryBadges notStarted{QDBusConnection(QStringLiteral("never-connected"))};
    BadgeDetectionService idle(AppLogger::badge(), &notStarted);
    EXPECT_TRUE(idle.detectBadges().isEmpty());
}

} // namespace
