#pragma once

#include <QDateTime>
#include <QString>

namespace quorbi::text {

// Dates and times in the user's locale, through ICU (Qt's own formats differ from the
// abbreviated and medium styles people expect). Local time zone. An empty `locale` means ICU's
// default, which follows the environment's LANG/LC_* settings. An invalid date gives "".
class LocaleDateText {
public:
    // The abbreviated date and the standard time: "Mar 4, 2025, 5:06:07 AM" in English.
    static QString abbreviatedDateTime(const QDateTime& dateTime, const QString& locale = {});
    // The medium date without a time: "Mar 4, 2025" in English.
    static QString mediumDate(const QDateTime& dateTime, const QString& locale = {});
};

} // namespace quorbi::text
