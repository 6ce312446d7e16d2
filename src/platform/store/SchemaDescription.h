#pragma once

#include <QString>

#include <compare>
#include <optional>
#include <vector>

namespace quorbi::store {

// The value types an attribute may have, with their SQL column types:
// String VARCHAR, Int INTEGER, Bool INTEGER, Double FLOAT, Date TIMESTAMP, Data BLOB, UUID BLOB(16).
enum class AttributeType { String, Int, Bool, Double, Date, Data, UUID };

// The SQL column type the store declares for an attribute type ("VARCHAR", "INTEGER", "FLOAT",
// "TIMESTAMP", "BLOB"); the store repair adds columns with these types.
QString sqlColumnType(AttributeType type);

// "Z" followed by the name in ASCII upper case: the table and column naming of the store.
QString storeIdentifier(const QString& name);

struct AttributeDescription {
    QString name; // as the accessor is named: "ringIndex"; column "ZRINGINDEX"
    AttributeType type = AttributeType::String;
    bool isOptional = false;

    QString columnName() const; // "Z" + name in ASCII upper case
    friend bool operator==(const AttributeDescription&, const AttributeDescription&) = default;
};

struct EntityDescription {
    QString name; // record type name: "Shortcut"; table "ZSHORTCUT"
    std::vector<AttributeDescription> attributes; // declaration order

    QString tableName() const; // "Z" + name in ASCII upper case
    const AttributeDescription* attribute(const QString& name) const;
    friend bool operator==(const EntityDescription&, const EntityDescription&) = default;
};

// Three integers compared numerically: 10.0.0 is newer than 9.0.0.
struct SchemaVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;

    QString text() const; // "15.0.0"
    friend auto operator<=>(const SchemaVersion&, const SchemaVersion&) = default;
};

struct VersionedSchema {
    SchemaVersion versionIdentifier;
    std::vector<EntityDescription> models; // declaration order

    const EntityDescription* entity(const QString& name) const;
};

// Schemas in ascending version order; every neighbouring pair is one lightweight stage
// (new tables, new optional columns, nothing removed or renamed).
struct MigrationPlan {
    std::vector<VersionedSchema> schemas;

    std::size_t stageCount() const { return schemas.empty() ? 0 : schemas.size() - 1; }
    // The last (current) schema; only valid when the plan lists at least one.
    const VersionedSchema& newest() const { return schemas.back(); }
};

} // namespace quorbi::store
