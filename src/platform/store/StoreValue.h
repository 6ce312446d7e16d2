#pragma once

#include "platform/store/SchemaDescription.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <variant>

namespace quorbi::store {

// A point in time as the store keeps it: seconds since 2001-01-01T00:00:00Z as a double, so that
// records created within the same millisecond still sort in creation order.
struct StoreDate {
    double secondsSinceReference = 0;

    static StoreDate now();
    static StoreDate fromDateTime(const QDateTime& dateTime);
    QDateTime toDateTime() const; // millisecond precision, UTC

    friend auto operator<=>(const StoreDate&, const StoreDate&) = default;
};

// One attribute value. monostate is "no value" (SQL NULL); an empty text or empty data is a
// value and stays distinct from no value.
using StoreValue = std::variant<std::monostate, QString, std::int64_t, double, bool, StoreDate, QByteArray, QUuid>;

inline bool isNull(const StoreValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

// Orders two values the way a sort key does: no value first, then by value. Numbers compare
// numerically (an Int and a Double by their numeric value), dates by time, false before true,
// texts with localizedStandardCompare, data and UUIDs by their bytes. Values of unrelated
// kinds order by kind so the order stays total. Returns <0, 0 or >0.
int compareStoreValues(const StoreValue& lhs, const StoreValue& rhs);

// Whether `value` is a value of `type` (no value is none).
bool fitsType(AttributeType type, const StoreValue& value);

// `value` as a 64-bit integer when it is a whole number within that range; nothing for NaN,
// infinities, fractions and anything beyond 64 bits, which have no exact integer.
std::optional<std::int64_t> wholeInt64(double value);

} // namespace quorbi::store
