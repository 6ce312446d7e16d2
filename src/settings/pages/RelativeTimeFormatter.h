#pragma once

#include <QDateTime>
#include <QString>

namespace quorbi {

// Says in English words how far a date lies from now, in the largest whole calendar unit that is
// not zero: years, months, weeks, days, hours, minutes or seconds ("2 hours ago", "in 1 day").
// Whole units are counted on the UTC calendar, so a month is a calendar month, not 30 days. A
// difference of less than a second reads "in 0 seconds". Pure function.
class RelativeTimeFormatter {
public:
    // Empty when either date is invalid.
    static QString format(const QDateTime& date, const QDateTime& now);
};

} // namespace quorbi
