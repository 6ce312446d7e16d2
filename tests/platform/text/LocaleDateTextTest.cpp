// Dates in a given locale's abbreviated and medium styles.
#include "platform/text/LocaleDateText.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorbi::text;

namespace {

TEST(LocaleDateTextTest, AbbreviatedAndMediumStylesOfTheLocale)
{
    // Day 4 and month 3 are both single digits and differ, so a swapped field or a missing leading
    // zero shows up as Mar 4 against 04.03.
    const QDateTime when(QDate(2025, 3, 4), QTime(5, 6, 7), QTimeZone::systemTimeZone());
    const QString english = LocaleDateText::abbreviatedDateTime(when, QStringLiteral("en_US"));
    // Date and time are checked apart, so the separator and whatever follows the seconds may vary.
    EXPECT_TRUE(english.startsWith(QStringLiteral("Mar 4, 2025"))) << english.toStdString();
    EXPECT_TRUE(english.contains(QStringLiteral("5:06:07"))) << english.toStdString();
    EXPECT_EQ(LocaleDateText::mediumDate(when, QStringLiteral("en_US")), QStringLiteral("Mar 4, 2025"));
    EXPECT_EQ(LocaleDateText::mediumDate(when, QStringLiteral("de_DE")), QStringLiteral("04.03.2025"));
    // A default-constructed QDateTime is invalid and has to give an empty string.
    EXPECT_EQ(LocaleDateText::mediumDate(QDateTime(), QStringLiteral("en_US")), QString());
}

} // namespace
