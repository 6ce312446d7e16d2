#pragma once

#include "platform/store/StoreValue.h"

#include <QString>

#include <utility>
#include <vector>

namespace quorbi::store {

// A condition on one attribute of the fetched record type, about the value the record holds:
// as read, or as written and not yet saved. A fetch narrows the rows with it in SQL, so the rows
// it turns away are neither read whole nor made into records.
struct AttributeCondition {
    enum class Test {
        HasValue, // the attribute has a value (an empty text or empty data counts)
        IsOneOf, // the value is one of `values`
    };

    QString attribute{};
    Test test = Test::HasValue;
    // For IsOneOf, each of the attribute's type; no value (std::monostate) accepts a record
    // without one. An empty list accepts nothing.
    std::vector<StoreValue> values{};

    static AttributeCondition hasValue(QString attribute) { return {std::move(attribute), Test::HasValue, {}}; }
    static AttributeCondition isOneOf(QString attribute, std::vector<StoreValue> values)
    {
        return {std::move(attribute), Test::IsOneOf, std::move(values)};
    }
};

} // namespace quorbi::store
