#include "schema-history/SchemaHistory.h"

#include "schema-history/SchemaLineage.h"

namespace quorbi {

const std::vector<store::VersionedSchema>& SchemaHistory::frozenSchemas()
{
    // Every frozen version, checked one by one against what it declared, is exactly the lineage
    // filtered to what existed at that version; no version needs a correction of its own.
    static const std::vector<store::VersionedSchema> schemas = [] {
        std::vector<store::VersionedSchema> result;
        for (int version = firstFrozenVersion; version <= lastFrozenVersion; ++version)
            result.push_back(*SchemaLineage::schema(version));
        return result;
    }();
    return schemas;
}

const store::VersionedSchema* SchemaHistory::schema(int version)
{
    if (version < firstFrozenVersion || version > lastFrozenVersion)
        return nullptr;
    return &frozenSchemas()[static_cast<std::size_t>(version - firstFrozenVersion)];
}

} // namespace quorbi
