#include "support/TouchEventFixture.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace quorbi::testing {
namespace {

QString fixtureWithTime(const char* seconds)
{
    return QStringLiteral("geometry slots=2 x=0:1000 y=0:800 touch=yes\n%1 EV_SYN SYN_REPORT 0\n")
        .arg(QLatin1String(seconds));
}

// Event times are split into whole seconds and microseconds the way the kernel stamps them.
TEST(TouchEventFixture, EventTimeIsSplitIntoWholeSecondsAndMicroseconds)
{
    struct Case {
        const char* seconds;
        long wholeSeconds;
        long microseconds;
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"200.04", 200, 40000},
        {"1.9999999", 2, 0}, // rounds up into the next second, never to 1000000 µs
        {"1000000000", 1000000000, 0},
    };
    for (const Case& c : cases) {
        QString error;
        const auto fixture = parseTouchEventFixture(fixtureWithTime(c.seconds), QStringLiteral("inline"), &error);
        ASSERT_TRUE(fixture) << c.seconds << ": " << error.toStdString();
        ASSERT_EQ(fixture->events.size(), 1u) << c.seconds;
        EXPECT_EQ(fixture->events[0].input_event_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(fixture->events[0].input_event_usec, c.microseconds) << c.seconds;
    }
}

// A time with no timeval (not a number, infinite, negative or beyond any recording) is a bad
// line, not a conversion whose result is undefined.
TEST(TouchEventFixture, TimeWithoutATimevalIsABadEventLine)
{
    for (const char* seconds : {"nan", "inf", "-inf", "1e300", "1000000000.5", "-0.5"}) {
        QString error;
        const auto fixture = parseTouchEventFixture(fixtureWithTime(seconds), QStringLiteral("inline"), &error);
        EXPECT_FALSE(fixture) << seconds;
        EXPECT_EQ(error,
                  QStringLiteral("inline:2: bad event line: %1 EV_SYN SYN_REPORT 0").arg(QLatin1String(seconds)));
        EXPECT_FALSE(touchEventAt(QString::fromLatin1(seconds).toDouble(), EV_SYN, SYN_REPORT, 0)) << seconds;
    }
}

} // namespace
} // namespace quorbi::testing
