// The update manager's own promises: the automatic-check switch kept by the updater, and the
// fixed three-second busy window of each manual check, in virtual time.
#include "services/UpdateManager.h"

#include "platform/log/LogStore.h"
#include "services/ActivationPolicy.h"
#include "services/UpdateUserDriverDelegate.h"
#include "support/FakeWallClock.h"
#include "support/ManualScheduler.h"

#include "QtPrinters.h"

#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// Messages of the `app` category alone, so that entries from other categories cannot upset the
// exact comparisons below.
QStringList appLog()
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime()))
        if (entry.category == QStringLiteral("app"))
            lines << entry.message;
    return lines;
}

// Runs the manager without feed, bus or real time. The scheduler belongs to the fixture, so it
// outlives each manager a test makes.
class UpdateManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log store is shared by the whole process and the settings persist, so both are
        // emptied before each test.
        log::LogStore::shared().clear();
        QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi")).remove(QStringLiteral("updater"));
    }

    // Each call builds on the same settings, so a second manager behaves like the program after a
    // restart.
    std::unique_ptr<UpdateManager> makeManager()
    {
        // No feed: nothing is planned and a manual check only says so.
        return std::make_unique<UpdateManager>(delegate, update::Updater::Options(), scheduler, clock,
                                               update::Updater::Opener());
    }

    ActivationPolicy policy;
    // No connection of this name was opened, so nothing can reach a real desktop.
    UpdateUserDriverDelegate delegate{policy, QDBusConnection(QStringLiteral("no-bus"))};
    ManualScheduler scheduler;
    FakeWallClock clock;
};

TEST_F(UpdateManagerTest, AManualCheckIsBusyForThreeSecondsFromEachRequest)
{
    auto manager = makeManager();
    QSignalSpy flag(manager.get(), &UpdateManaging::isCheckingForUpdatesChanged);
    QSignalSpy changed(manager.get(), &UpdateManaging::changed);

    manager->checkForUpdates();
    EXPECT_TRUE(manager->isCheckingForUpdates());
    EXPECT_EQ(changed.count(), 0) << "raising the flag is reported only on its own signal";
    EXPECT_EQ(appLog(), QStringList{QStringLiteral("Manual update check requested")});
    ASSERT_NE(manager->userDriver().messageWindow(), nullptr);
    EXPECT_EQ(manager->userDriver().messageWindow()->text(),
              QStringLiteral("Checking for updates is not set up in this build."));

    // Requests come at 0 and 1000 ms. The flag still holds at 2999 ms, drops at 3000 ms with the
    // first window, and the second window runs out at 4000 ms with nothing left to lower.
    scheduler.advance(1000ms);
    manager->checkForUpdates();
    scheduler.advance(1999ms);
    EXPECT_TRUE(manager->isCheckingForUpdates());
    scheduler.advance(1ms);
    EXPECT_FALSE(manager->isCheckingForUpdates()) << "a second request does not extend the first window";
    EXPECT_EQ(changed.count(), 1);
    scheduler.advance(1000ms);
    EXPECT_FALSE(manager->isCheckingForUpdates());
    // The flag's signal comes with each request and each expiry, even when the value stays the
    // same: true, true, false, false. `changed` comes with the two expiries only.
    EXPECT_EQ(flag.count(), 4);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(UpdateManagerTest, AManagerGoneWithinTheWindowIsLeftAlone)
{
    {
        // The manager dies at the end of this scope with its three-second callback still queued.
        auto manager = makeManager();
        manager->checkForUpdates();
    }
    // Runs that callback now; it must notice that its manager is gone instead of touching it.
    scheduler.runAll();
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(UpdateManagerTest, TheAutomaticCheckSwitchIsTheUpdatersAndOutlivesTheManager)
{
    auto manager = makeManager();
    EXPECT_TRUE(manager->automaticallyChecksForUpdates()) << "on by default";
    EXPECT_FALSE(manager->lastUpdateCheckDate()) << "never checked";

    QStringList order;
    // Reads the switch inside the notification, so the recorded text shows which value an observer
    // sees: 1 is still the old one.
    QObject::connect(manager.get(), &UpdateManaging::changed, [&] {
        order << QStringLiteral("changed while %1").arg(manager->automaticallyChecksForUpdates());
    });
    manager->setAutomaticallyChecksForUpdates(false);
    EXPECT_EQ(order, QStringList{QStringLiteral("changed while 1")}) << "observers hear before the write";
    EXPECT_FALSE(manager->automaticallyChecksForUpdates());
    EXPECT_EQ(appLog(), QStringList{QStringLiteral("Automatic update checks set to: false")});

    // The first manager is gone before the next is built, so the value can only come from the
    // stored settings.
    manager.reset();
    EXPECT_FALSE(makeManager()->automaticallyChecksForUpdates());
}

} // namespace
