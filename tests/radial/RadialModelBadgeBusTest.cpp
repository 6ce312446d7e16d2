// The ring's model with the real badge monitor, detection and launcher-entry listener on the
// private session bus of scripts/test-services: a program's published count reaches the ring
// when it opens, and a count cleared while it was hidden is gone at the next opening.
#include "RadialModelFixture.h"

#include "platform/desktop/LauncherEntryBadges.h"
#include "services/BadgeDetectionService.h"
#include "services/BadgeMonitorManager.h"
#include "shared/AppLogger.h"
#include "support/LauncherEntryPublisher.h"
#include "support/TestServices.h"

#include <QDBusConnection>
#include <QTest>

using namespace quorbi;

namespace {

constexpr int waitMs = 5000;

class RadialModelBadgeBusTest : public RadialModelTest {
protected:
    void SetUp() override
    {
        QUORBI_REQUIRE_SERVICE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "The private session bus");
        detection.loadPrivateAPI();
        ASSERT_TRUE(listener.isListening());
        runningApps.setApplications(
            {FakeRunningApps::app(QStringLiteral("org.gnome.Evolution"), QStringLiteral("Mail"))});
        auto& model = makeModel();
        isModelMade = true;
        // The window hands the model the monitor and connects the monitor's updates to the model.
        model.setBadgeMonitor(&monitor);
        QObject::connect(&monitor, &BadgeMonitoring::badgesUpdated, &model,
                         &RadialMenuViewModel::didReceiveBadgeUpdate);
    }
    void TearDown() override
    {
        if (isModelMade)
            model().setBadgeMonitor(nullptr);
    }

    bool waitForEntry(const std::function<bool(const desktop::LauncherEntry&)>& done)
    {
        return QTest::qWaitFor([&] { return !listener.entries().isEmpty() && done(listener.entries().last()); },
                               waitMs);
    }
    // The ring opens: the model's presentation task runs, and the check it starts lands.
    void open()
    {
        model().prepareForPresentation(true);
        scheduler.runAll();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !monitor.hasActiveCheck(); }, waitMs));
    }

    desktop::LauncherEntryBadges listener{QDBusConnection::sessionBus()};
    BadgeDetectionService detection{AppLogger::badge(), &listener};
    BadgeMonitorManager monitor{detection, AppLogger::badge()};
    bool isModelMade = false;
};

TEST_F(RadialModelBadgeBusTest, APublishedCountShowsAtTheNextOpeningAndGoesOnceCleared)
{
    quorbi::testing::LauncherEntryPublisher mail;
    ASSERT_TRUE(mail.publishCount(QStringLiteral("org.gnome.Evolution"), 10));
    ASSERT_TRUE(waitForEntry([](const auto& entry) { return entry.count == 10; }));

    open();
    ASSERT_EQ(model().badges().size(), 1);
    EXPECT_EQ(model().badges().value(QStringLiteral("org.gnome.Evolution")).badgeText, QStringLiteral("9+"));
    ASSERT_EQ(model().runningAppsWithBadges().size(), 1);
    EXPECT_EQ(model().runningAppsWithBadges().first().name(), QStringLiteral("Mail"));

    model().prepareForPresentation(false);
    ASSERT_TRUE(mail.publish(QStringLiteral("org.gnome.Evolution"), {{QStringLiteral("count-visible"), false}}));
    ASSERT_TRUE(waitForEntry([](const auto& entry) { return !entry.countVisible; }));
    open();
    EXPECT_TRUE(model().badges().isEmpty()) << "a badge cleared while the ring was hidden must not stay";
    EXPECT_TRUE(model().runningAppsWithBadges().isEmpty());

    ASSERT_TRUE(mail.publishCount(QStringLiteral("org.gnome.Evolution"), 2));
    ASSERT_TRUE(waitForEntry([](const auto& entry) { return entry.countVisible; }));
    open();
    EXPECT_EQ(model().badges().value(QStringLiteral("org.gnome.Evolution")).badgeText, QStringLiteral("2"));

    model().prepareForPresentation(false);
    mail.leave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.entries().isEmpty(); }, waitMs));
    open();
    EXPECT_TRUE(model().badges().isEmpty()) << "nor one whose program left the bus";
}

} // namespace
