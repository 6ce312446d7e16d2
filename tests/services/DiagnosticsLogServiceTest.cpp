// The diagnostics log over a log store and a file of its own: what a drain copies, the newest
// 500, clearing, refreshing, the report, and drains, refreshes and clears from several threads.
#include "services/DiagnosticsLogService.h"

#include "QtPrinters.h"

#include "platform/log/LogStore.h"
#include "shared/AppLogger.h"
#include "support/FakeWallClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

using namespace quorbi;

namespace {

const QDateTime start(QDate(2025, 3, 14), QTime(10, 0), Qt::UTC);

class DiagnosticsLogTest : public ::testing::Test {
protected:
    DiagnosticsLogTest()
        : settingsPath(dir.filePath("defaults.ini"))
    {
        clock.set(start.addSecs(3600));
    }

    std::unique_ptr<DiagnosticsLogService> makeService(bool loop = false,
                                                       std::chrono::milliseconds interval = std::chrono::hours(1))
    {
        DiagnosticsLogService::Options options;
        options.folder = dir.filePath("Diagnostics");
        options.clock = &clock;
        options.logStore = &store;
        options.settings = [path = settingsPath] { return std::make_unique<QSettings>(path, QSettings::IniFormat); };
        options.interval = interval;
        options.startDrainLoop = loop;
        return std::make_unique<DiagnosticsLogService>(options);
    }

    // An entry `seconds` after the start of the test's log.
    void log(int seconds, log::LogLevel level, const QString& message, const QString& category = "app",
             const QString& subsystem = AppLogger::subsystem)
    {
        store.append({start.addSecs(seconds), level, subsystem, category, message});
    }

    QVariant lastDrainDate() const
    {
        return QSettings(settingsPath, QSettings::IniFormat).value(DiagnosticsJournal::lastDrainDateKey);
    }
    QString filePath() const { return dir.filePath("Diagnostics/diagnostics.jsonl"); }
    QByteArray fileBytes() const
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QStringList messages(const std::vector<DiagnosticEntry>& entries)
    {
        QStringList out;
        for (const auto& entry : entries)
            out << entry.message();
        return out;
    }

    QTemporaryDir dir;
    QString settingsPath;
    FakeWallClock clock;
    log::LogStore store;
};

} // namespace

TEST_F(DiagnosticsLogTest, TheFirstDrainCopiesErrorsAndFaultsOfTheProgramOnly)
{
    log(1, log::LogLevel::Error, "first error", "config");
    log(2, log::LogLevel::Info, "info");
    log(3, log::LogLevel::Fault, "a fault", "database");
    log(4, log::LogLevel::Error, "someone else's", "app", "org.example.other");
    log(5, log::LogLevel::Debug, "newest, at debug level");
    auto service = makeService();

    service->drainNow();

    const auto entries = service->loadEntries();
    EXPECT_EQ(messages(entries), (QStringList{"first error", "a fault"}));
    EXPECT_EQ(entries[1].level(), DiagnosticLevel::fault);
    EXPECT_EQ(entries[1].category(), QStringLiteral("database"));
    EXPECT_EQ(lastDrainDate().toDateTime(), start.addSecs(5));
    EXPECT_EQ(fileBytes(),
              R"({"timestamp":"2025-03-14T10:00:01Z","level":"error","category":"config","message":"first error"})"
              "\n"
              R"({"timestamp":"2025-03-14T10:00:03Z","level":"fault","category":"database","message":"a fault"})");
}

TEST_F(DiagnosticsLogTest, OnlyEntriesStrictlyNewerThanTheLastDrainAreCopied)
{
    log(1, log::LogLevel::Error, "before");
    auto service = makeService();
    service->drainNow();
    log(1, log::LogLevel::Error, "same instant as the last drain");
    log(2, log::LogLevel::Notice, "notice moves the date");
    service->drainNow();
    log(2, log::LogLevel::Error, "same instant as the notice");
    log(3, log::LogLevel::Error, "after");
    service->drainNow();

    EXPECT_EQ(messages(service->loadEntries()), (QStringList{"before", "after"}));
    EXPECT_EQ(lastDrainDate().toDateTime(), start.addSecs(3));
}

TEST_F(DiagnosticsLogTest, AStoredValueThatIsNotADateCountsAsNone)
{
    QSettings(settingsPath, QSettings::IniFormat).setValue(DiagnosticsJournal::lastDrainDateKey, "yesterday");
    log(1, log::LogLevel::Error, "copied");
    auto service = makeService();

    service->drainNow();

    EXPECT_EQ(messages(service->loadEntries()), QStringList{"copied"});
}

TEST_F(DiagnosticsLogTest, TheFileKeepsTheNewestFiveHundred)
{
    for (int i = 0; i < 480; ++i)
        log(i, log::LogLevel::Error, QStringLiteral("old %1").arg(i));
    auto service = makeService();
    service->drainNow();
    for (int i = 0; i < 30; ++i)
        log(1000 + i, log::LogLevel::Error, QStringLiteral("new %1").arg(i));

    service->drainNow();

    const QStringList all = messages(service->loadEntries());
    ASSERT_EQ(all.size(), 500);
    EXPECT_EQ(all.first(), QStringLiteral("old 10"));
    EXPECT_EQ(all.last(), QStringLiteral("new 29"));
    EXPECT_FALSE(fileBytes().endsWith('\n'));
    EXPECT_EQ(fileBytes().count('\n'), 499);
}

TEST_F(DiagnosticsLogTest, AnUndecodableLineIsSkippedAndDroppedAtTheNextWrite)
{
    auto service = makeService();
    QFile file(filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"timestamp":"2025-03-14T09:00:00Z","level":"error","category":"app","message":"one"})"
               "\nnot json at all\n"
               R"({"timestamp":"2025-03-14T09:00:01Z","level":"warning","category":"app","message":"bad level"})"
               "\n"
               R"({"message":"two","category":"app","level":"fault","timestamp":"2025-03-14T09:00:02Z"})");
    file.close();

    EXPECT_EQ(messages(service->loadEntries()), (QStringList{"one", "two"}));
    log(1, log::LogLevel::Error, "three");
    service->drainNow();

    EXPECT_EQ(fileBytes().count('\n'), 2);
    EXPECT_EQ(messages(service->loadEntries()), (QStringList{"one", "two", "three"}));
}

TEST_F(DiagnosticsLogTest, ClearEmptiesTheFileAndARefreshShowsOnlyWhatCameAfter)
{
    log(1, log::LogLevel::Error, "before the clear");
    auto service = makeService();
    service->drainNow();
    clock.set(start.addSecs(10));
    log(5, log::LogLevel::Error, "not yet drained, before the clear");

    service->clearLog();
    EXPECT_EQ(fileBytes(), QByteArray());
    EXPECT_EQ(lastDrainDate().toDateTime(), start.addSecs(10));
    log(11, log::LogLevel::Fault, "after the clear");

    QObject receiver;
    std::optional<std::vector<DiagnosticEntry>> refreshed;
    service->refreshEntries(&receiver, [&](std::vector<DiagnosticEntry> entries) { refreshed = std::move(entries); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.has_value(); }, 5000));
    EXPECT_EQ(messages(*refreshed), QStringList{"after the clear"});
}

TEST_F(DiagnosticsLogTest, MessagesAreScrubbedBeforeTheyAreWritten)
{
    log(1, log::LogLevel::Error, "GET https://u:secret@example.org/x?token=abc failed");
    auto service = makeService();

    service->drainNow();

    EXPECT_EQ(messages(service->loadEntries()),
              QStringList{"GET https://[redacted]@example.org/x?token=[redacted] failed"});
    EXPECT_FALSE(fileBytes().contains("secret"));
}

TEST_F(DiagnosticsLogTest, TheLoopDrainsAtOnceAndStopsWithTheService)
{
    log(1, log::LogLevel::Error, "picked up by the loop");
    auto service = makeService(true, std::chrono::hours(1));

    EXPECT_TRUE(QTest::qWaitFor([&] { return fileBytes().contains("picked up by the loop"); }, 5000));
    service.reset(); // must not wait out the interval
}

TEST_F(DiagnosticsLogTest, QuittingDrainsOnceMore)
{
    auto service = makeService();
    log(1, log::LogLevel::Error, "just before quitting");

    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));

    EXPECT_EQ(messages(service->loadEntries()), QStringList{"just before quitting"});
}

TEST_F(DiagnosticsLogTest, DrainsRefreshesAndClearsFromSeveralThreadsKeepTheFileWhole)
{
    auto service = makeService(true, std::chrono::milliseconds(1));
    std::atomic<bool> stop = false;
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int i = 0; !stop; ++i)
            log(i % 600, i % 3 ? log::LogLevel::Error : log::LogLevel::Info, QStringLiteral("entry %1").arg(i));
    });
    threads.emplace_back([&] {
        while (!stop)
            service->drainNow();
    });
    threads.emplace_back([&] {
        while (!stop) {
            service->clearLog();
            QThread::msleep(5);
        }
    });
    QObject receiver;
    int refreshed = 0;
    for (int i = 0; i < 20; ++i)
        service->refreshEntries(&receiver, [&](std::vector<DiagnosticEntry>) { ++refreshed; });
    // The writers spin on the same lock; on a busy machine the refreshes take their turns slowly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshed == 20; }, 60000));
    stop = true;
    for (auto& thread : threads)
        thread.join();
    service.reset();

    EXPECT_EQ(refreshed, 20);
    const QByteArray bytes = fileBytes();
    const QList<QByteArray> lines = bytes.isEmpty() ? QList<QByteArray>() : bytes.split('\n');
    EXPECT_LE(lines.size(), 500);
    for (const QByteArray& line : lines)
        EXPECT_TRUE(DiagnosticEntry::fromJsonLine(line).ok()) << line.toStdString();
}

TEST(DiagnosticsReport, ListsTheEntriesUnderAHeader)
{
    const QDateTime generated(QDate(2025, 3, 14), QTime(10, 15, 30));
    const QString system =
        QStringLiteral("Linux: ") + QSysInfo::prettyProductName() + ", kernel " + QSysInfo::kernelVersion();

    EXPECT_EQ(DiagnosticsLogService::makeDiagnosticsReport({}, generated, "0.1.0", "42"),
              "Quorbi Diagnostics Report\nGenerated: 2025-03-14 10:15:30\nApp Version: 0.1.0 (42)\n" + system
                  + "\n\nNo issues recorded.");
    EXPECT_EQ(DiagnosticsLogService::makeDiagnosticsReport({}, generated, "0.1.0", std::nullopt),
              "Quorbi Diagnostics Report\nGenerated: 2025-03-14 10:15:30\n" + system + "\n\nNo issues recorded.");

    const std::vector<DiagnosticEntry> entries{
        {generated.addSecs(-60), DiagnosticLevel::fault, "database", "store gone"},
        {generated.addSecs(-30), DiagnosticLevel::error, "", "no category"},
    };
    const QString report = DiagnosticsLogService::makeDiagnosticsReport(entries, generated, std::nullopt, "42");
    EXPECT_TRUE(report.endsWith("\n\n[2025-03-14 10:14:30] CRITICAL [database] store gone\n"
                                "[2025-03-14 10:15:00] ERROR [] no category"))
        << report.toStdString();
}
