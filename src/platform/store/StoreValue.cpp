/*
 * Converts dates between the system clock, QDateTime and the store's count of seconds since 2001,
 * and checks, narrows and orders attribute values. The comparison settles missing values first,
 * then pairs of the same kind or of two numeric kinds, and falls back on the position of the kind
 * in the variant. Its helpers all answer -1, 0 or 1, and NaN gets a fixed place so that sorting
 * can rely on the result. The functions share only constants and keep no state.
 */
#include "platform/store/StoreValue.h"

#include "platform/store/TextCollation.h"

#include <QTimeZone>

#include <chrono>
#include <cmath>

namespace quorbi::store {

namespace {

// 2001-01-01T00:00:00Z in milliseconds and seconds since the Unix epoch.
constexpr std::int64_t referenceMSecsSinceEpoch = 978307200000LL;
constexpr std::int64_t referenceSecsSinceEpoch = 978307200LL;

// The range a double must lie in to convert to a 64-bit integer: -2^63 is the lowest int64,
// 2^63 the first double above the highest (which a double cannot hold exactly).
constexpr double int64Lowest = -9223372036854775808.0;
constexpr double int64BeyondHighest = 9223372036854775808.0;

// QDateTime accepts far more than this, but anything beyond ±100,000 years is a corrupt value,
// not a date; converting it would overflow the millisecond count.
constexpr double maxAbsSeconds = 3.0e12;

// Needs only operator<, so it also orders bools, with false before true; the null and NaN checks
// rely on that.
template <typename T> int threeWay(const T& lhs, const T& rhs)
{
    return lhs < rhs ? -1 : (rhs < lhs ? 1 : 0);
}

int compareDoubles(double lhs, double rhs)
{
    // NaN has no place among numbers; put it after every real value so sorting stays strict.
    const bool lnan = std::isnan(lhs);
    const bool rnan = std::isnan(rhs);
    if (lnan || rnan)
        return threeWay(lnan, rnan);
    return threeWay(lhs, rhs);
}

// A long double with a 64-bit mantissa, as on x86-64 Linux, holds every int64 exactly. There 2^53
// + 1 stays above 2^53, while a conversion to double would round the two to the same number.
int compareIntToDouble(std::int64_t lhs, double rhs)
{
    if (std::isnan(rhs))
        return -1;
    const long double l = static_cast<long double>(lhs);
    const long double r = static_cast<long double>(rhs);
    return threeWay(l, r);
}

int compareBytes(const QByteArray& lhs, const QByteArray& rhs)
{
    const int c = lhs.compare(rhs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

StoreDate StoreDate::now()
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Subtract in integers first so the double keeps its sub-millisecond digits.
    const std::int64_t sinceReference = micros - referenceSecsSinceEpoch * 1'000'000LL;
    return StoreDate{static_cast<double>(sinceReference) / 1.0e6};
}

// An invalid date becomes 0, which is the reference instant itself and not "no value". One and a
// half seconds after the reference gives 1500 ms and so 1.5.
StoreDate StoreDate::fromDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return StoreDate{};
    const std::int64_t msecs = dateTime.toMSecsSinceEpoch() - referenceMSecsSinceEpoch;
    return StoreDate{static_cast<double>(msecs) / 1000.0};
}

QDateTime StoreDate::toDateTime() const
{
    // The range check must come before the multiplication: 3.0e12 seconds are 3.0e15 ms, well
    // within an int64, while llround has no defined result for NaN or a number too large. Such
    // values give an invalid QDateTime.
    if (!std::isfinite(secondsSinceReference) || std::fabs(secondsSinceReference) > maxAbsSeconds)
        return QDateTime();
    const auto msecs = static_cast<std::int64_t>(std::llround(secondsSinceReference * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs + referenceMSecsSinceEpoch, QTimeZone::utc());
}

// Matches the exact kind without converting: an Int value does not fit a Double attribute, and
// monostate fits none.
bool fitsType(AttributeType type, const StoreValue& value)
{
    switch (type) {
    case AttributeType::String:
        return std::holds_alternative<QString>(value);
    case AttributeType::Int:
        return std::holds_alternative<std::int64_t>(value);
    case AttributeType::Bool:
        return std::holds_alternative<bool>(value);
    case AttributeType::Double:
        return std::holds_alternative<double>(value);
    case AttributeType::Date:
        return std::holds_alternative<StoreDate>(value);
    case AttributeType::Data:
        return std::holds_alternative<QByteArray>(value);
    case AttributeType::UUID:
        return std::holds_alternative<QUuid>(value);
    }
    return false;
}

std::optional<std::int64_t> wholeInt64(double value)
{
    // The range is tested before the cast, since casting a double outside it is undefined. 3.0
    // gives 3 and 3.5 gives nothing; -2^63 is accepted and 2^63 is refused.
    if (!std::isfinite(value) || value < int64Lowest || value >= int64BeyondHighest || std::trunc(value) != value)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

int compareStoreValues(const StoreValue& lhs, const StoreValue& rhs)
{
    const bool lnull = isNull(lhs);
    const bool rnull = isNull(rhs);
    // The flags are negated so that a missing value counts as false and sorts first; two missing
    // values are equal.
    if (lnull || rnull)
        return threeWay(!lnull, !rnull);

    if (const auto* l = std::get_if<QString>(&lhs)) {
        if (const auto* r = std::get_if<QString>(&rhs))
            return localizedStandardCompare(*l, *r);
    }
    if (const auto* l = std::get_if<std::int64_t>(&lhs)) {
        if (const auto* r = std::get_if<std::int64_t>(&rhs))
            return threeWay(*l, *r);
        if (const auto* r = std::get_if<double>(&rhs))
            return compareIntToDouble(*l, *r);
    }
    if (const auto* l = std::get_if<double>(&lhs)) {
        if (const auto* r = std::get_if<double>(&rhs))
            return compareDoubles(*l, *r);
        // Swapped operands with the sign turned round keep both directions consistent: a NaN on
        // the left gives -(-1) = 1 and still sorts last.
        if (const auto* r = std::get_if<std::int64_t>(&rhs))
            return -compareIntToDouble(*r, *l);
    }
    if (const auto* l = std::get_if<bool>(&lhs)) {
        if (const auto* r = std::get_if<bool>(&rhs))
            return threeWay(*l, *r);
    }
    if (const auto* l = std::get_if<StoreDate>(&lhs)) {
        if (const auto* r = std::get_if<StoreDate>(&rhs))
            return compareDoubles(l->secondsSinceReference, r->secondsSinceReference);
    }
    if (const auto* l = std::get_if<QByteArray>(&lhs)) {
        if (const auto* r = std::get_if<QByteArray>(&rhs))
            return compareBytes(*l, *r);
    }
    if (const auto* l = std::get_if<QUuid>(&lhs)) {
        if (const auto* r = std::get_if<QUuid>(&rhs))
            return compareBytes(l->toRfc4122(), r->toRfc4122());
    }
    // Reached only for kinds that do not compare by value. The index is the position in
    // StoreValue, so reordering its alternatives changes this order: a text (1) sorts before a
    // bool (4).
    return threeWay(lhs.index(), rhs.index());
}

} // namespace quorbi::store
