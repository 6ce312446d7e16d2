/*
 * Orders the two dates, takes out whole years and then whole months by calendar steps, and splits
 * the remaining seconds into fixed-length units. The first unit that is not zero gives the whole
 * answer; smaller ones are dropped.
 */
#include "settings/pages/RelativeTimeFormatter.h"

#include <array>
#include <cstdint>

namespace quorbi {

namespace {

QString phrase(std::int64_t count, const char* unit, bool past)
{
    QString words = QString::number(count) + QLatin1Char(' ') + QLatin1String(unit);
    // Every count but one takes the plural, zero included.
    if (count != 1)
        words += QLatin1Char('s');
    return past ? words + QStringLiteral(" ago") : QStringLiteral("in ") + words;
}

// Whole calendar years or months from `from` to `to` (from <= to), stepping with `add`.
template <typename Add> int wholeSteps(const QDateTime& from, const QDateTime& to, int estimate, Add add)
{
    // The estimate compares only calendar fields and can be too high, so it is corrected against
    // real dates. From 20 December 2023 to 10 January 2024 it is one year, then one month, and
    // both step down to 0.
    int steps = estimate < 0 ? 0 : estimate;
    while (steps > 0 && add(from, steps) > to)
        --steps;
    while (add(from, steps + 1) <= to)
        ++steps;
    return steps;
}

} // namespace

QString RelativeTimeFormatter::format(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid() || !now.isValid())
        return {};
    const QDateTime then = date.toUTC();
    const QDateTime current = now.toUTC();
    const bool past = then < current;
    const QDateTime& from = past ? then : current;
    const QDateTime& to = past ? current : then;

    const int years = wholeSteps(from, to, to.date().year() - from.date().year(),
                                 [](const QDateTime& start, int count) { return start.addYears(count); });
    const QDateTime afterYears = from.addYears(years);
    const int monthEstimate =
        (to.date().year() - afterYears.date().year()) * 12 + to.date().month() - afterYears.date().month();
    const int months = wholeSteps(afterYears, to, monthEstimate,
                                  [](const QDateTime& start, int count) { return start.addMonths(count); });
    // What is left after the whole steps: the 21 days of that example become "3 weeks".
    const std::int64_t seconds = afterYears.addMonths(months).secsTo(to);

    if (years > 0)
        return phrase(years, "year", past);
    if (months > 0)
        return phrase(months, "month", past);
    constexpr std::array<std::pair<std::int64_t, const char*>, 5> units{
        {{7 * 86400, "week"}, {86400, "day"}, {3600, "hour"}, {60, "minute"}, {1, "second"}}};
    for (const auto& [length, unit] : units) {
        if (seconds >= length)
            return phrase(seconds / length, unit, past);
    }
    return phrase(0, "second", false);
}

} // namespace quorbi
