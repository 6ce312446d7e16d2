#pragma once

#include "platform/store/SchemaDescription.h"
#include "platform/store/StoreValue.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi::store {

class ModelContext;

// A record: the values of one row of one record type, shared (std::shared_ptr) between the
// context that tracks it and whoever reads it. A record also lives outside any context
// (unsaved). Its identity is the object itself and, once saved, its row (Z_PK); two records
// whose `id` attributes are equal are still two records.
//
// Record types in src/model derive from this and add typed accessors over value()/setValue().
// Every write announces a change, even of an equal value, and marks the attribute dirty so a
// save writes only the columns that were written.
class ModelObject : public QObject, public std::enable_shared_from_this<ModelObject> {
    Q_OBJECT
public:
    explicit ModelObject(const EntityDescription& entity);
    ~ModelObject() override;

    const EntityDescription& entity() const { return m_entity; }

    // No value (monostate) for an attribute that was never set, and for an attribute the
    // record type does not have.
    StoreValue value(const QString& attribute) const;
    // Stores `value` and announces the change. No value is always accepted; otherwise the value
    // must be of the attribute's type (an Int is taken for a Double attribute). A value of
    // another type, or an unknown attribute, is refused, logged, and changes nothing.
    void setValue(const QString& attribute, StoreValue value);

    // Whether an attribute was written since the record was last read or saved.
    bool isDirty(const QString& attribute) const;
    bool hasChanges() const;

    // Persistent identity: the same object, or the same row of the same table of the same open
    // store. Attribute values (the `id` among them) play no part.
    bool isSameRecord(const ModelObject& other) const;

    // The row this record was saved to or read from, if any.
    std::optional<std::int64_t> primaryKey() const { return m_primaryKey; }
    // The context that tracks this record (after insert or fetch), if any.
    ModelContext* context() const { return m_context; }

signals:
    void changed(const QString& attribute);

private:
    friend class ModelContext;

    // Whether anyone listens to `changed`: such a listener holds on to this very object.
    bool isObserved() const;

    const EntityDescription& m_entity;
    std::vector<StoreValue> m_values; // by attribute position
    std::vector<bool> m_dirty; // by attribute position
    std::vector<StoreValue> m_saved; // the values as last read or saved, for rollback
    std::optional<std::int64_t> m_primaryKey;
    ModelContext* m_context = nullptr;
    std::uint64_t m_storeSerial = 0; // which open store the primary key belongs to
};

} // namespace quorbi::store
