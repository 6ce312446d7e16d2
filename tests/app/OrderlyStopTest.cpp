// The orderly stop: the message in the log and as the last line on stderr, a failure status.
#include "app/OrderlyStop.h"

#include "platform/log/LogStore.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quorbi;

TEST(OrderlyStopDeathTest, WritesTheMessageToStderrAndEndsWithFailure)
{
    // The threadsafe style runs the child as a fresh start of the test binary, so threads of this
    // process play no part.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // `stop` hands back a status, and `std::exit` ends the child with it. The closing `\n$` lets
    // nothing follow the message on stderr.
    EXPECT_EXIT(std::exit(OrderlyStop::stop("Database recovery declined by user")), ::testing::ExitedWithCode(1),
                "Database recovery declined by user\n$");
}

TEST(OrderlyStop, LogsTheMessageAsAFaultOfTheProgram)
{
    // The log store is shared by the process, and the count of one below needs it empty.
    log::LogStore::shared().clear();

    EXPECT_EQ(OrderlyStop::stop("Could not create fresh ModelContainer: disk full"), EXIT_FAILURE);

    const auto entries = log::LogStore::shared().entries("com.quorbi.app", QDateTime());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().category, "app");
    EXPECT_EQ(entries.front().level, log::LogLevel::Fault);
    EXPECT_EQ(entries.front().message, "Could not create fresh ModelContainer: disk full");
}
