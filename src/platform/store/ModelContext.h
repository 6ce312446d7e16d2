#pragma once

#include "platform/store/FetchDescriptor.h"
#include "platform/store/ModelObject.h"
#include "platform/store/StoreResult.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace quorbi::store {

class SqliteStatement;
class StoreConnection;

// A working set of records over one open store: fetch, insert, delete, save. It keeps one
// object per row (fetching a row twice yields the same shared_ptr) and holds pending changes
// until save() writes them in one transaction. Fetches see pending inserts and leave out
// pending deletes. Used on the GUI thread only.
class ModelContext {
public:
    using Factory = std::function<std::shared_ptr<ModelObject>()>;
    using Objects = std::vector<std::shared_ptr<ModelObject>>;

    ModelContext(const ModelContext&) = delete;
    ModelContext& operator=(const ModelContext&) = delete;
    ~ModelContext();

    // Records of the record type named `entityName` in the container's schema. A record type
    // with a registered factory comes back as that class; otherwise as a plain ModelObject.
    StoreResult<Objects> fetch(const QString& entityName, const FetchDescriptor<ModelObject>& descriptor = {});

    // Records of T (a ModelObject subclass with a static entityDescription()). A default-
    // constructible T registers itself on first use; any other T needs registerFactory first.
    //
    // Every record of the type comes back as a T, or the fetch fails; none is ever left out.
    // Rows read now are made as T. A row an earlier untyped fetch (before T was registered)
    // made as a plain ModelObject is upgraded: the plain record is replaced, in this context,
    // by a T carrying its values, stored values, dirty marks, primary key and context, so
    // pending edits are kept and saved as before. That is safe only while nobody else can
    // still reach the plain record, so it is done only when this context holds the sole
    // reference and nothing observes its `changed` signal, and only when its record type is
    // described exactly as T's. Otherwise (a plain record still held or observed, a record
    // of another registered class, a factory registered for the type that does not make T)
    // the fetch fails with FetchFailed and changes nothing the caller can see; once the plain
    // records are let go, the same fetch succeeds. The same holds for pending inserts.
    template <typename T> StoreResult<std::vector<std::shared_ptr<T>>> fetch(const FetchDescriptor<T>& descriptor = {});

    // Tracks a new record; it is written by the next save. A record already in this context
    // is left as it is (true); a record of another context or of a record type the store does
    // not know is refused (false).
    bool insert(const std::shared_ptr<ModelObject>& object);
    // Marks a record of this context for deletion at the next save (a record inserted and
    // not yet saved is simply dropped). Records of other contexts are ignored.
    void remove(const std::shared_ptr<ModelObject>& object);

    // Writes every pending change in one transaction: new rows, deleted rows, and for changed
    // records only the attributes written since they were read. On failure the file is left
    // as it was, every change stays pending, and the error says why.
    StoreResult<void> save();
    bool hasChanges() const;
    // Drops every pending change: written attributes get their stored values back, pending
    // inserts leave the context, pending deletes are forgotten.
    void rollback();

    // Makes rows of `entityName` come back as the class `factory` creates.
    void registerFactory(const QString& entityName, Factory factory);
    template <typename T> void registerType()
    {
        registerFactory(T::entityDescription().name, [] { return std::make_shared<T>(); });
    }

private:
    friend class ModelContainer;
    using Predicate = std::function<bool(const ModelObject&)>;
    // Whether a record is of the class a typed fetch hands out.
    using TypeTest = bool (*)(const ModelObject&);

    explicit ModelContext(std::weak_ptr<StoreConnection> connection);

    // `isWanted` is null for an untyped fetch; for a typed one every record must pass it (see
    // fetch<T>), and `predicate` only sees records that do.
    StoreResult<Objects> fetchObjects(const EntityDescription& entity, const Factory& factory, TypeTest isWanted,
                                      const std::vector<AttributeCondition>& conditions, const Predicate& predicate,
                                      const std::vector<SortDescriptor>& sortBy, std::optional<std::size_t> fetchLimit);
    // Whether a record of `table` holds a value not yet saved.
    bool hasUnsavedValues(const QString& table) const;
    // Replaces the plain record in `slot` by one `factory` makes, carrying its whole state;
    // false (and nothing changed) when that is not safe. See fetch<T>.
    bool upgrade(std::shared_ptr<ModelObject>& slot, const Factory& factory, TypeTest isWanted);
    std::shared_ptr<ModelObject> materialize(const StoreConnection& connection, const EntityDescription& entity,
                                             const Factory& factory, std::int64_t primaryKey, SqliteStatement& row,
                                             const std::vector<int>& columnOfAttribute);
    Factory factoryFor(const QString& entityName) const;
    bool isPendingDelete(const ModelObject* object) const;

    std::weak_ptr<StoreConnection> m_connection;
    std::map<QString, std::map<std::int64_t, std::shared_ptr<ModelObject>>> m_registered; // table -> Z_PK -> record
    std::vector<std::shared_ptr<ModelObject>> m_inserted; // in insertion order
    std::vector<std::shared_ptr<ModelObject>> m_deleted;
    std::map<QString, Factory> m_factories;
};

template <typename T>
StoreResult<std::vector<std::shared_ptr<T>>> ModelContext::fetch(const FetchDescriptor<T>& descriptor)
{
    static_assert(std::is_base_of_v<ModelObject, T>, "records derive from ModelObject");
    const EntityDescription& entity = T::entityDescription();
    Factory factory = factoryFor(entity.name);
    if (!factory) {
        if constexpr (std::is_default_constructible_v<T>) {
            registerType<T>();
            factory = factoryFor(entity.name);
        } else {
            return StoreError{StoreError::Kind::InvalidSchema,
                              QStringLiteral("No record class is registered for %1").arg(entity.name)};
        }
    }
    const TypeTest isT = [](const ModelObject& object) { return dynamic_cast<const T*>(&object) != nullptr; };
    Predicate predicate;
    if (descriptor.predicate) {
        // Only called for records that passed isT.
        predicate = [&descriptor](const ModelObject& object) {
            return descriptor.predicate(static_cast<const T&>(object));
        };
    }
    auto fetched =
        fetchObjects(entity, factory, isT, descriptor.conditions, predicate, descriptor.sortBy, descriptor.fetchLimit);
    if (!fetched)
        return fetched.error();
    std::vector<std::shared_ptr<T>> out;
    out.reserve(fetched.value().size());
    for (const auto& object : fetched.value())
        out.push_back(std::static_pointer_cast<T>(object));
    return out;
}

} // namespace quorbi::store
