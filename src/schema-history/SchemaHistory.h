#pragma once

#include "platform/store/SchemaDescription.h"

#include <vector>

namespace quorbi {

// The frozen schema versions 1 to 14: the record types and attributes with which earlier
// releases wrote their stores, kept as descriptions only so that such a store is recognised and
// carried forward to the current schema. Nothing reads or writes records through them.
class SchemaHistory {
public:
    static constexpr int firstFrozenVersion = 1;
    static constexpr int lastFrozenVersion = 14;

    // The frozen schema of `version` (firstFrozenVersion...lastFrozenVersion), built once and
    // kept; nullptr for any other number.
    static const store::VersionedSchema* schema(int version);

    // Every frozen schema in ascending version order.
    static const std::vector<store::VersionedSchema>& frozenSchemas();
};

} // namespace quorbi
