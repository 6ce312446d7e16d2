// The last-check text's words: the largest whole calendar unit, singular or plural, past or
// future, measured against a fixed "now".
#include "settings/pages/RelativeTimeFormatter.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using quorbi::RelativeTimeFormatter;

namespace {

// A fixed instant in UTC, so day and month arithmetic meets no daylight-saving shift and the
// expected words do not depend on the machine's zone.
const QDateTime now(QDate(2025, 3, 14), QTime(10, 15, 30), Qt::UTC);

struct Case {
    const char* name;
    QDateTime date;
    const char* expected;
};

TEST(RelativeTimeFormatter, NamesTheLargestWholeUnit)
{
    // Rows sit on or just beside a unit's boundary. Whole units are counted, never rounded up: 27
    // days hold three full weeks, and 1 December 2019 to 14 March 2025 holds five full years.
    // Months follow the calendar: one month after 31 January is 28 February, already past by
    // "now", so the text is a month, not weeks. The rows in another zone show that instants are
    // compared, not wall clocks.
    const Case cases[] = {
        {"the same moment", now, "in 0 seconds"},
        {"half a second ago", now.addMSecs(-500), "in 0 seconds"},
        {"one second ago", now.addSecs(-1), "1 second ago"},
        {"59 seconds ago", now.addSecs(-59), "59 seconds ago"},
        {"one minute ago", now.addSecs(-60), "1 minute ago"},
        {"two hours ago", now.addSecs(-2 * 3600), "2 hours ago"},
        {"one day ago", now.addDays(-1), "1 day ago"},
        {"just short of a week", now.addSecs(-7 * 86400 + 1), "6 days ago"},
        {"one week ago", now.addDays(-7), "1 week ago"},
        {"three weeks ago", now.addDays(-27), "3 weeks ago"},
        {"a calendar month ago", QDateTime(QDate(2025, 2, 14), QTime(10, 15, 30), Qt::UTC), "1 month ago"},
        {"a month from the 31st", QDateTime(QDate(2025, 1, 31), QTime(10, 15, 30), Qt::UTC), "1 month ago"},
        {"a second short of a year", QDateTime(QDate(2024, 3, 14), QTime(10, 15, 31), Qt::UTC), "11 months ago"},
        {"one year ago", QDateTime(QDate(2024, 3, 14), QTime(10, 15, 30), Qt::UTC), "1 year ago"},
        {"five years ago", QDateTime(QDate(2019, 12, 1), QTime(0, 0), Qt::UTC), "5 years ago"},
        {"in one hour", now.addSecs(3600), "in 1 hour"},
        {"in three days", now.addDays(3), "in 3 days"},
        {"in two years", now.addYears(2), "in 2 years"},
        {"the same moment in another zone", now.toTimeZone(QTimeZone(7200)), "in 0 seconds"},
        {"two hours ago in another zone", now.addSecs(-7200).toTimeZone(QTimeZone(-18000)), "2 hours ago"},
    };
    // The row's name is printed on failure, since all rows share this one expectation.
    for (const Case& c : cases)
        EXPECT_EQ(RelativeTimeFormatter::format(c.date, now).toStdString(), c.expected) << c.name;
}

TEST(RelativeTimeFormatter, AnInvalidDateGivesNoText)
{
    // A default QDateTime is invalid. Either argument being invalid is enough for an empty text.
    EXPECT_TRUE(RelativeTimeFormatter::format(QDateTime(), now).isEmpty());
    EXPECT_TRUE(RelativeTimeFormatter::format(now, QDateTime()).isEmpty());
}

} // namespace
