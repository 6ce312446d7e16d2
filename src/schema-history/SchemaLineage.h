#pragma once

#include "platform/store/SchemaDescription.h"

#include <QString>

#include <optional>

namespace quorbi {

// The store's schema has only ever grown: record types and optional attributes were added,
// never removed, renamed, retyped or moved. So one list of the newest schema, in declaration
// order, with the version in which each record type and each attribute first appeared, is
// enough to rebuild every version that was ever written: version n is that list with
// everything introduced after n left out. Keeping a single list means an attribute's name,
// type and optionality cannot drift apart between the versions that share it.
class SchemaLineage {
public:
    static constexpr int firstVersion = 1;
    static constexpr int latestVersion = 15;

    // The schema as version `version` declared it, with version identifier `version`.0.0.
    // No value outside firstVersion...latestVersion.
    static std::optional<store::VersionedSchema> schema(int version);

    // The version in which a record type (empty `attribute`) or one of its attributes first
    // appeared; no value for a name the lineage does not know.
    static std::optional<int> introducedIn(const QString& entity, const QString& attribute = {});
};

} // namespace quorbi
