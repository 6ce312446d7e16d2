/*
 * Checks that the shared loggers carry one common subsystem and each its own category, and that an
 * error written through one of them can be read back from the shared log store by that subsystem.
 */
#include "shared/AppLogger.h"

#include "platform/log/LogStore.h"

#include <QDateTime>
#include <QSet>

#include <QStringList>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;

TEST(AppLogger, SharedLoggersUseOneSubsystemAndNineDistinctCategories)
{
    const std::vector<const log::Logger*> loggers = {&AppLogger::app(),      &AppLogger::hotkey(), &AppLogger::window(),
                                                     &AppLogger::database(), &AppLogger::launch(), &AppLogger::config(),
                                                     &AppLogger::mouse(),    &AppLogger::drag(),   &AppLogger::badge()};
    QStringList categories;
    for (const log::Logger* logger : loggers) {
        EXPECT_EQ(logger->subsystem(), QStringLiteral("com.quorbi.app"));
        categories << logger->category();
    }
    EXPECT_EQ(categories,
              QStringList({"app", "hotkey", "window", "database", "launch", "config", "mouse", "drag", "badge"}));
    // Repeated calls must return the same object, not an equal copy.
    EXPECT_EQ(&AppLogger::database(), &AppLogger::database());
}

TEST(AppLogger, EntriesAreFoundByTheSubsystemQuery)
{
    // Starting a second early keeps the new entry inside the query even if its timestamp is
    // rounded down.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
    AppLogger::drag().error("drop failed: %s", "no payload");
    const auto entries = log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), start);
    ASSERT_FALSE(entries.empty());
    // The store is shared, so other entries may precede this one; the last is the one just
    // written.
    EXPECT_EQ(entries.back().category, QStringLiteral("drag"));
    EXPECT_EQ(entries.back().message, QStringLiteral("drop failed: no payload"));
}
