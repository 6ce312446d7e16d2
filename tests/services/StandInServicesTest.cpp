// The idle stand-ins of the badge monitor and the site-icon service keep the promises of their
// interfaces while doing none of the work.
#include "services/BadgeMonitorDelegate.h"
#include "services/IdleBadgeMonitor.h"
#include "services/IdleFaviconService.h"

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

// Counts the calls and ignores the badges passed, which is enough to show that no call came.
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
    // A check after stopMonitoring() is still counted, which makes the expected count 2.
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
    // Starts with a value, so finding it empty at the end proves that the callback stored an empty
    // answer.
    std::optional<QByteArray> answer = QByteArray("unset");
    service.fetchFavicon(QStringLiteral("https://example.org"), &context, [&](std::optional<QByteArray> data) {
        ++answers;
        answer = std::move(data);
    });
    EXPECT_EQ(answers, 0) << "the answer comes on a later turn";
    // Runs the queued events; the answer is delivered here and not inside fetchFavicon().
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);

    const auto fallback = service.fallbackIcon();
    ASSERT_TRUE(fallback);
    // Bytes that do not decode would give a null image of size 0 by 0, so the size check covers
    // the decoding too.
    const QImage image = QImage::fromData(*fallback, "PNG");
    EXPECT_EQ(image.size(), QSize(128, 128));
}

TEST(IdleFaviconService, NeverAnswersAGoneReceiver)
{
    IdleFaviconService service;
    int answers = 0;
    {
        // The receiver is destroyed before the events run, while the counter outlives it and can
        // still be read.
        QObject context;
        service.fetchFavicon(QStringLiteral("https://example.org"), &context, [&](auto) { ++answers; });
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 0);
}

} // namespace
