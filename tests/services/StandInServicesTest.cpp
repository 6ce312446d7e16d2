// The idle stand-ins of the badge monitor, the site-icon service and the update manager keep
// the promises of their interfaces while doing none of the work.
#include "services/BadgeMonitorDelegate.h"
#include "services/IdleBadgeMonitor.h"
#include "services/IdleFaviconService.h"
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

class CountingDelegate : public BadgeMonitorDelegate {
public:
    void didReceiveBadgeUpdate(const QHash<QString, BadgeInfo>&) override { ++updates; }
    int updates = 0;
};

TEST(IdleBadgeMonitor, FindsNoBadgesAndSoNeverTellsItsDelegate)
{
    IdleBadgeMonitor monitor;
    CountingDelegate delegate;
    monitor.setDelegate(&delegate);
    monitor.checkBadges();
    monitor.stopMonitoring();
    monitor.checkBadges();
    EXPECT_EQ(monitor.checkCount(), 2);
    EXPECT_TRUE(monitor.currentBadges().isEmpty());
    EXPECT_EQ(delegate.updates, 0);
}

TEST(IdleFaviconService, AnswersNothingLaterAndFallsBackToTheGlobe)
{
    IdleFaviconService service;
    QObject context;
    int answers = 0;
    std::optional<QByteArray> answer = QByteArray("unset");
    service.fetchFavicon(QStringLiteral("https://example.org"), &context, [&](std::optional<QByteArray> data) {
        ++answers;
        answer = std::move(data);
    });
    EXPECT_EQ(answers, 0) << "the answer comes on a later turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);

    const auto fallback = service.fallbackIcon();
    ASSERT_TRUE(fallback);
    const QImage image = QImage::fromData(*fallback, "PNG");
    EXPECT_EQ(image.size(), QSize(128, 128));
}

TEST(IdleFaviconService, NeverAnswersAGoneReceiver)
{
    IdleFaviconService service;
    int answers = 0;
    {
        QObject context;
        service.fetchFavicon(QStringLiteral("https://example.org"), &context, [&](auto) { ++answers; });
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 0);
}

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
