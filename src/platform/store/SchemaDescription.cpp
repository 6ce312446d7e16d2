/*
 * Derives the store's SQL names and column types from the schema descriptions and looks up entries
 * by name. Table and column names go through one conversion, so they follow the same rule. Lookups
 * compare names exactly, case included, and return null when nothing matches.
 */
#include "platform/store/SchemaDescription.h"

namespace quorbi::store {

QString sqlColumnType(AttributeType type)
{
    switch (type) {
    case AttributeType::String:
        return QStringLiteral("VARCHAR");
    case AttributeType::Int:
    case AttributeType::Bool:
        return QStringLiteral("INTEGER");
    case AttributeType::Double:
        return QStringLiteral("FLOAT");
    case AttributeType::Date:
        return QStringLiteral("TIMESTAMP");
    case AttributeType::Data:
    case AttributeType::UUID:
        return QStringLiteral("BLOB");
    }
    // Reached only by a value that is none of the enumerators.
    return QStringLiteral("BLOB");
}

QString storeIdentifier(const QString& name)
{
    // Only ASCII letters change case: a locale-aware upper-casing would turn "i" into "İ"
    // under a Turkish locale and name a column the store never had.
    QString out;
    out.reserve(name.size() + 1);
    out.append(QLatin1Char('Z'));
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        // 'i' (0x69) minus 0x20 gives 'I' (0x49), while 'é' stays as it is. Names that differ only
        // in ASCII case collide: "userId" and "userID" both become "ZUSERID".
        out.append(u >= u'a' && u <= u'z' ? QChar(u - (u'a' - u'A')) : ch);
    }
    return out;
}

QString AttributeDescription::columnName() const
{
    return storeIdentifier(name);
}

QString EntityDescription::tableName() const
{
    return storeIdentifier(name);
}

// The result points into `attributes`, so changing that vector can leave it dangling.
const AttributeDescription* EntityDescription::attribute(const QString& attributeName) const
{
    for (const AttributeDescription& candidate : attributes) {
        if (candidate.name == attributeName)
            return &candidate;
    }
    return nullptr;
}

QString SchemaVersion::text() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

const EntityDescription* VersionedSchema::entity(const QString& entityName) const
{
    for (const EntityDescription& candidate : models) {
        if (candidate.name == entityName)
            return &candidate;
    }
    return nullptr;
}

} // namespace quorbi::store
