/*
 * Hands out the current schema and its record descriptions, taken from SchemaLineage. The record
 * classes fetch their description here by name when constructed.
 */
#include "model/CurrentSchema.h"

#include "schema-history/SchemaLineage.h"

#include <QtGlobal>

namespace quorbi {

const store::VersionedSchema& CurrentSchema::schema()
{
    // Compilation stops if the lineage's latest version and this constant drift apart.
    static_assert(version == SchemaLineage::latestVersion);
    static const store::VersionedSchema current = *SchemaLineage::schema(version);
    return current;
}

const store::EntityDescription& CurrentSchema::entity(const QString& name)
{
    const store::EntityDescription* description = schema().entity(name);
    // Debug builds stop here; where the assertion is compiled out, qFatal ends the program before
    // a null description is dereferenced.
    Q_ASSERT_X(description, "CurrentSchema::entity", "unknown record type");
    if (!description)
        qFatal("CurrentSchema: unknown record type %s", qPrintable(name));
    return *description;
}

} // namespace quorbi
