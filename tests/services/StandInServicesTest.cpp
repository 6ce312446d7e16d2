// The idle stand-in of the update manager keeps the promises of its interface while doing none
// of the work.
#include "services/IdleUpdateManager.h"

#include "platform/log/LogStore.h"
#include "support/ManualScheduler.h"

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

QStringList appLog()
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime()))
        if (entry.category == QStringLiteral("app"))
            lines << entry.message;
    return lines;
}

TEST(IdleUpdateManager, AManualCheckIsBusyForThreeSecondsFromEachRequest)
{
    log::LogStore::shared().clear();
    ManualScheduler scheduler;
    IdleUpdateManager manager(scheduler);
    QSignalSpy changes(&manager, &UpdateManaging::isCheckingForUpdatesChanged);

    manager.checkForUpdates();
    EXPECT_TRUE(manager.isCheckingForUpdates());
    EXPECT_EQ(appLog(), QStringList{QStringLiteral("Manual update check requested")});

    scheduler.advance(1000ms);
    manager.checkForUpdates();
    scheduler.advance(1999ms);
    EXPECT_TRUE(manager.isCheckingForUpdates());
    scheduler.advance(1ms);
    EXPECT_FALSE(manager.isCheckingForUpdates()) << "a second request does not extend the first window";
    scheduler.advance(1000ms);
    EXPECT_FALSE(manager.isCheckingForUpdates());
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(scheduler.pendingCount(), 0);
    EXPECT_FALSE(manager.lastUpdateCheckDate());
}

TEST(IdleUpdateManager, AManagerGoneWithinTheWindowIsLeftAlone)
{
    ManualScheduler scheduler;
    {
        IdleUpdateManager manager(scheduler);
        manager.checkForUpdates();
    }
    scheduler.runAll();
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST(IdleUpdateManager, RemembersTheAutomaticCheckSwitch)
{
    log::LogStore::shared().clear();
    ManualScheduler scheduler;
    IdleUpdateManager manager(scheduler);
    EXPECT_FALSE(manager.automaticallyChecksForUpdates());
    manager.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(manager.automaticallyChecksForUpdates());
    EXPECT_EQ(appLog(), QStringList{QStringLiteral("Automatic update checks set to: true")});
}

} // namespace
