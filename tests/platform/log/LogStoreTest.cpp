/*
 * Checks what a LogStore keeps, what it drops and in which order it returns entries. Most tests
 * append entries with dates of their own choosing and read them back through entries(), which
 * selects by subsystem and start date; one goes through a Logger used from several threads. Info
 * entries and failures (Error and Fault) are held under separate bounds, by count and by size, so
 * that a flood of one kind cannot push out the other. A single message is also cut to a largest
 * size.
 */
#include "platform/log/LogStore.h"
#include "platform/log/Logger.h"

#include <QStringList>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <thread>

using namespace quorbi;
using namespace quorbi::log;

namespace {
LogEntry makeEntry(const QDateTime& date, LogLevel level, const QString& message,
                   const QString& subsystem = QStringLiteral("com.quorbi.app"))
{
    return LogEntry{date, level, subsystem, QStringLiteral("database"), message};
}

QStringList messages(const std::vector<LogEntry>& entries)
{
    QStringList out;
    for (const LogEntry& e : entries)
        out << e.message;
    return out;
}
} // namespace

TEST(LogStore, QueryReturnsOneSubsystemAtOrAfterTheDateOldestFirst)
{
    LogStore store;
    const QDateTime t0 = QDateTime::fromString(QStringLiteral("2026-01-01T10:00:00Z"), Qt::ISODate);
    store.append(makeEntry(t0, LogLevel::Info, QStringLiteral("before")));
    store.append(makeEntry(t0.addSecs(10), LogLevel::Error, QStringLiteral("at")));
    store.append(makeEntry(t0.addSecs(10), LogLevel::Info, QStringLiteral("at, written later")));
    store.append(makeEntry(t0.addSecs(20), LogLevel::Info, QStringLiteral("other"), QStringLiteral("org.other")));
    store.append(makeEntry(t0.addSecs(30), LogLevel::Fault, QStringLiteral("after")));

    // The start date is inclusive, so both entries at +10 s come back, in the order they were
    // appended. The entry at t0 is too early, and the one at +20 s belongs to another subsystem.
    EXPECT_EQ(messages(store.entries(QStringLiteral("com.quorbi.app"), t0.addSecs(10))),
              (QStringList{QStringLiteral("at"), QStringLiteral("at, written later"), QStringLiteral("after")}));
    EXPECT_TRUE(store.entries(QStringLiteral("com.quorbi.app"), t0.addSecs(31)).empty());
}

TEST(LogStore, AnInfoFloodCannotEvictFailures)
{
    LogStore store(100, 10);
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    store.append(makeEntry(t0, LogLevel::Error, QStringLiteral("the failure")));
    store.append(makeEntry(t0, LogLevel::Fault, QStringLiteral("the fault")));
    for (int i = 0; i < 10000; ++i)
        store.append(makeEntry(t0.addMSecs(i), LogLevel::Info, QStringLiteral("noise %1").arg(i)));

    const auto entries = store.entries(QStringLiteral("com.quorbi.app"), t0);
    // The bounds are 100 info entries and 10 failures. Of the 10000 info entries the last 100
    // stay, and the two failures are untouched by them: 100 + 2 = 102.
    ASSERT_EQ(entries.size(), 102u);
    EXPECT_EQ(entries[0].message, QStringLiteral("the failure"));
    EXPECT_EQ(entries[1].message, QStringLiteral("the fault"));
    EXPECT_EQ(entries.back().message, QStringLiteral("noise 9999"));
}

TEST(LogStore, FailureBoundDropsTheOldestFailures)
{
    LogStore store(100, 3);
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 5; ++i)
        store.append(makeEntry(t0.addSecs(i), LogLevel::Error, QString::number(i)));
    EXPECT_EQ(messages(store.entries(QStringLiteral("com.quorbi.app"), t0)),
              (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
}

TEST(LogStore, LoggerWritesComposedEntriesFromManyThreads)
{
    LogStore store;
    const Logger logger(QStringLiteral("com.quorbi.app"), QStringLiteral("badge"), &store);
    // Starting one second early keeps the first entries from falling before the query's start
    // date.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&logger, t] {
            for (int i = 0; i < 250; ++i)
                logger.info("thread %d line %d", t, i);
        });
    // All threads must be done before the error is logged, or it might not be the last entry. The
    // total is then 4 * 250 + 1 = 1001.
    for (auto& thread : threads)
        thread.join();
    logger.error("❌ Failed: %s", "boom");

    const auto entries = store.entries(QStringLiteral("com.quorbi.app"), start);
    ASSERT_EQ(entries.size(), 1001u);
    EXPECT_EQ(entries.back().message, QStringLiteral("❌ Failed: boom"));
    EXPECT_EQ(entries.back().level, LogLevel::Error);
    EXPECT_EQ(entries.back().category, QStringLiteral("badge"));
}

TEST(LogStore, AFloodOfHugeMessagesIsHeldWithinTheSizeBoundsNewestKept)
{
    LogStore store;
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    // Each message twice the per-message cap; 300 of them would be about 60 MB uncut.
    const QString body(static_cast<qsizetype>(LogStore::maxMessageBytes), u'x');
    // The number stands at the front of the message so that it survives the cut, which takes the
    // end away, and can identify the entry below.
    for (int i = 0; i < 300; ++i)
        store.append(makeEntry(t0.addMSecs(i), LogLevel::Info, QStringLiteral("#%1 ").arg(i) + body));
    for (int i = 0; i < 100; ++i)
        store.append(makeEntry(t0.addMSecs(i), LogLevel::Error, QStringLiteral("#%1 ").arg(i) + body));

    const auto entries = store.entries(QStringLiteral("com.quorbi.app"), t0);
    std::size_t infoBytes = 0;
    std::size_t failureBytes = 0;
    QStringList infos;
    QStringList failures;
    // Info and error entries share dates, so they may come back mixed; sorting them by level
    // leaves each list in number order. A QChar takes two bytes, hence the factor 2.
    for (const LogEntry& entry : entries) {
        const bool failure = entry.level == LogLevel::Error;
        (failure ? failureBytes : infoBytes) += static_cast<std::size_t>(entry.message.size()) * 2;
        (failure ? failures : infos) << entry.message.section(u' ', 0, 0);
        EXPECT_LE(static_cast<std::size_t>(entry.message.size()) * 2, LogStore::maxMessageBytes);
    }
    EXPECT_LE(infoBytes, LogStore::defaultByteCapacity);
    EXPECT_LE(failureBytes, LogStore::defaultFailureByteCapacity);
    // The oldest went, the newest stayed, and the bound is used rather than emptied.
    EXPECT_EQ(infos.last(), QStringLiteral("#299"));
    EXPECT_EQ(failures.last(), QStringLiteral("#99"));
    EXPECT_GT(infoBytes, LogStore::defaultByteCapacity * 9 / 10);
    EXPECT_GT(failureBytes, LogStore::defaultFailureByteCapacity * 9 / 10);
    // What is kept must be one unbroken run up to the newest: if 40 info entries were left, the
    // first would be #260.
    EXPECT_EQ(infos.first(), QStringLiteral("#%1").arg(300 - infos.size()));
}

TEST(LogStore, AnOverlongMessageIsCutOnACharacterBoundaryAndMarked)
{
    // The cap counts bytes and a QString counts two-byte units. The marker takes its room from the
    // message, so a cut text including the marker still fits the cap.
    const auto maxUnits = static_cast<qsizetype>(LogStore::maxMessageBytes / 2);
    const QString marker = QString::fromUtf16(LogStore::cutMarker);
    const qsizetype kept = maxUnits - marker.size();
    const QString clef = QStringLiteral("𝄞"); // two UTF-16 units
    // The cut falls after unit number kept. In the third case the pair would occupy the last unit
    // kept and the first one dropped, so it goes as a whole and the result is one unit shorter
    // than the cap. In the fourth it ends exactly at the cut and stays.
    const struct {
        const char* label;
        QString message;
        QString expected;
    } cases[] = {
        {"at the cap", QString(maxUnits, u'a'), QString(maxUnits, u'a')},
        {"one over", QString(maxUnits + 1, u'a'), QString(kept, u'a') + marker},
        {"pair across the cut", QString(kept - 1, u'a') + clef + QStringLiteral("tail") + QString(maxUnits, u'b'),
         QString(kept - 1, u'a') + marker},
        {"pair just before the cut", QString(kept - 2, u'a') + clef + QString(maxUnits, u'b'),
         QString(kept - 2, u'a') + clef + marker},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogStore store;
        const QDateTime t0 = QDateTime::currentDateTimeUtc();
        store.append(makeEntry(t0, LogLevel::Info, c.message));
        const auto entries = store.entries(QStringLiteral("com.quorbi.app"), t0);
        ASSERT_EQ(entries.size(), 1u);
        // Comparing the sizes first gives a readable failure; comparing the texts inside
        // EXPECT_TRUE avoids printing two huge strings.
        EXPECT_EQ(entries.front().message.size(), c.expected.size());
        EXPECT_TRUE(entries.front().message == c.expected);
    }
}
