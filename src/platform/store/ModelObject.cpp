/*
 * Keeps a record's values and dirty marks in vectors parallel to its entity's attribute list, so
 * access by name first turns the name into a position. An accepted write stores the value, marks
 * it dirty and announces it, in that order. The entity is held by reference, so it must outlive
 * the record and keep its attributes in place.
 */
#include "platform/store/ModelObject.h"

#include "platform/store/StoreLog.h"

#include <QMetaMethod>

namespace quorbi::store {

namespace {

std::optional<std::size_t> positionOf(const EntityDescription& entity, const QString& attribute)
{
    for (std::size_t i = 0; i < entity.attributes.size(); ++i) {
        if (entity.attributes[i].name == attribute)
            return i;
    }
    return std::nullopt;
}

} // namespace

ModelObject::ModelObject(const EntityDescription& entity)
    : m_entity(entity)
    , m_values(entity.attributes.size())
    , m_dirty(entity.attributes.size(), false)
    , m_saved(entity.attributes.size())
{
}

ModelObject::~ModelObject() = default;

StoreValue ModelObject::value(const QString& attribute) const
{
    const auto position = positionOf(m_entity, attribute);
    return position ? m_values[*position] : StoreValue{};
}

void ModelObject::setValue(const QString& attribute, StoreValue value)
{
    const auto position = positionOf(m_entity, attribute);
    if (!position) {
        storeLog().error("⚠️ %s has no attribute %s; the write was ignored", m_entity.name, attribute);
        return;
    }
    const AttributeDescription& description = m_entity.attributes[*position];
    // Widening comes before the type check, so a whole number 3 written to a Double attribute is
    // held as 3.0.
    if (description.type == AttributeType::Double) {
        if (const auto* whole = std::get_if<std::int64_t>(&value))
            value = static_cast<double>(*whole);
    }
    if (!isNull(value) && !fitsType(description.type, value)) {
        storeLog().error("⚠️ %s.%s was given a value of another type; the write was ignored", m_entity.name,
                         attribute);
        return;
    }
    m_values[*position] = std::move(value);
    m_dirty[*position] = true;
    // Emitted last, so a directly connected slot that reads the record back sees the new value and
    // its dirty mark.
    emit changed(attribute);
}

bool ModelObject::isDirty(const QString& attribute) const
{
    const auto position = positionOf(m_entity, attribute);
    return position && m_dirty[*position];
}

bool ModelObject::hasChanges() const
{
    for (const bool dirty : m_dirty) {
        if (dirty)
            return true;
    }
    return false;
}

bool ModelObject::isObserved() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ModelObject::changed));
}

bool ModelObject::isSameRecord(const ModelObject& other) const
{
    if (this == &other)
        return true;
    // Two distinct objects without a primary key never match, and serial 0 matches nothing, not
    // even another 0. Row 5 of one table in two stores with different serials is two records.
    return m_primaryKey && other.m_primaryKey && *m_primaryKey == *other.m_primaryKey && m_storeSerial != 0
        && m_storeSerial == other.m_storeSerial && m_entity.tableName() == other.m_entity.tableName();
}

} // namespace quorbi::store
