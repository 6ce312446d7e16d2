#include "platform/store/ModelContext.h"

#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreLog.h"

#include <sqlite3.h>

#include <QStringList>

#include <algorithm>
#include <deque>
#include <mutex>
#include <numeric>
#include <typeinfo>

namespace quorbi::store {

namespace {

// Plain records hold their record type by reference and may outlive the container whose
// schema described them; an interned copy lives as long as the process.
const EntityDescription& internEntity(const EntityDescription& entity)
{
    static std::mutex mutex;
    static std::deque<EntityDescription> interned;
    std::lock_guard lock(mutex);
    for (const EntityDescription& known : interned) {
        if (known == entity)
            return known;
    }
    interned.push_back(entity);
    return interned.back();
}

StoreError closedError()
{
    return StoreError{StoreError::Kind::Closed, QStringLiteral("The store is closed")};
}

StoreError heldAsOtherClassError(const EntityDescription& entity)
{
    return StoreError{StoreError::Kind::FetchFailed,
                      QStringLiteral("Some %1 records of this context were made as another class (read before "
                                     "the record class was registered) and are still in use, so they cannot be "
                                     "handed out as the class asked for")
                          .arg(entity.name)};
}

QString joinedColumns(const QStringList& columns)
{
    QStringList quoted;
    quoted.reserve(columns.size());
    for (const QString& column : columns)
        quoted << SqliteDatabase::quoteIdentifier(column);
    return quoted.join(QStringLiteral(", "));
}

// A test in SQL that holds for every stored value that reads back as a value of `type`, and
// reads back as exactly the value it compares equal to: the storage class the store writes
// for the type (of a Bool only 0 and 1, of a date only a finite number, of a UUID only 16
// bytes). Values in any other form (no value, or a damaged or hand-made row) fail it.
QString inWrittenForm(AttributeType type, const QString& column)
{
    switch (type) {
    case AttributeType::String:
        return QStringLiteral("typeof(%1) = 'text'").arg(column);
    case AttributeType::Int:
        return QStringLiteral("typeof(%1) = 'integer'").arg(column);
    case AttributeType::Bool:
        return QStringLiteral("typeof(%1) = 'integer' AND %1 IN (0, 1)").arg(column);
    case AttributeType::Double:
        return QStringLiteral("typeof(%1) = 'real'").arg(column);
    case AttributeType::Date:
        return QStringLiteral("typeof(%1) = 'real' AND abs(%1) <= 1.7976931348623157e308").arg(column);
    case AttributeType::Data:
        return QStringLiteral("typeof(%1) = 'blob'").arg(column);
    case AttributeType::UUID:
        return QStringLiteral("typeof(%1) = 'blob' AND length(%1) = 16").arg(column);
    }
    return QStringLiteral("0");
}

// " WHERE ..." keeping every row whose record may meet `conditions` (empty when none can be
// left out); the values to compare with are appended to `parameters`, bound in their order.
// A row is kept whenever its stored value is in another form than the store writes, since
// reading may still make a value of it that meets the condition; the records are tested
// again once read (meetsConditions), so this only has to leave out no row that would meet them.
QString rowFilter(const EntityDescription& entity, const std::vector<AttributeCondition>& conditions,
                  const std::function<bool(const QString&)>& hasColumn, std::vector<StoreValue>& parameters)
{
    QStringList tests;
    for (const AttributeCondition& condition : conditions) {
        const AttributeDescription* attribute = entity.attribute(condition.attribute);
        // Without a column every row reads as no value; the test after reading decides.
        if (!attribute || !hasColumn(attribute->columnName()))
            continue;
        const QString column = SqliteDatabase::quoteIdentifier(attribute->columnName());
        if (condition.test == AttributeCondition::Test::HasValue) {
            tests << QStringLiteral("%1 IS NOT NULL").arg(column);
            continue;
        }
        QStringList marks;
        for (const StoreValue& value : condition.values) {
            if (!isNull(value)) {
                marks << QStringLiteral("?");
                parameters.push_back(value);
            }
        }
        QString test = QStringLiteral("NOT (%1)").arg(inWrittenForm(attribute->type, column));
        if (!marks.isEmpty())
            test += QStringLiteral(" OR %1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
        tests << QStringLiteral("(%1)").arg(test);
    }
    return tests.isEmpty() ? QString() : QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" AND "));
}

bool meetsConditions(const ModelObject& object, const std::vector<AttributeCondition>& conditions)
{
    for (const AttributeCondition& condition : conditions) {
        const StoreValue value = object.value(condition.attribute);
        const bool met = condition.test == AttributeCondition::Test::HasValue
            ? !isNull(value)
            : std::find(condition.values.begin(), condition.values.end(), value) != condition.values.end();
        if (!met)
            return false;
    }
    return true;
}

// The statements of one save, prepared once per distinct SQL text.
class StatementCache {
public:
    explicit StatementCache(const SqliteDatabase& database)
        : m_database(database)
    {
    }

    SqliteStatement* get(const QString& sql)
    {
        auto found = m_statements.find(sql);
        if (found == m_statements.end()) {
            auto prepared = m_database.prepare(sql);
            if (!prepared)
                return nullptr;
            found = m_statements.emplace(sql, std::move(prepared.value())).first;
        } else {
            found->second.reset();
        }
        return &found->second;
    }

private:
    const SqliteDatabase& m_database;
    std::map<QString, SqliteStatement> m_statements;
};

} // namespace

ModelContext::ModelContext(std::weak_ptr<StoreConnection> connection)
    : m_connection(std::move(connection))
{
}

ModelContext::~ModelContext()
{
    for (auto& [table, rows] : m_registered) {
        for (auto& [key, object] : rows)
            object->m_context = nullptr;
    }
    for (const auto& object : m_inserted)
        object->m_context = nullptr;
}

void ModelContext::registerFactory(const QString& entityName, Factory factory)
{
    m_factories[entityName] = std::move(factory);
}

ModelContext::Factory ModelContext::factoryFor(const QString& entityName) const
{
    const auto found = m_factories.find(entityName);
    return found == m_factories.end() ? Factory() : found->second;
}

bool ModelContext::isPendingDelete(const ModelObject* object) const
{
    return std::any_of(m_deleted.begin(), m_deleted.end(), [object](const auto& d) { return d.get() == object; });
}

StoreResult<ModelContext::Objects> ModelContext::fetch(const QString& entityName,
                                                       const FetchDescriptor<ModelObject>& descriptor)
{
    const auto connection = m_connection.lock();
    if (!connection)
        return closedError();
    const EntityDescription* entity = connection->schema().entity(entityName);
    if (!entity)
        return StoreError{StoreError::Kind::FetchFailed,
                          QStringLiteral("The store has no record type named %1").arg(entityName)};
    return fetchObjects(*entity, factoryFor(entityName), nullptr, descriptor.conditions, descriptor.predicate,
                        descriptor.sortBy, descriptor.fetchLimit);
}

std::shared_ptr<ModelObject> ModelContext::materialize(const StoreConnection& connection,
                                                       const EntityDescription& entity, const Factory& factory,
                                                       std::int64_t primaryKey, SqliteStatement& row,
                                                       const std::vector<int>& columnOfAttribute)
{
    std::shared_ptr<ModelObject> object = factory ? factory() : nullptr;
    if (!object)
        object = std::make_shared<ModelObject>(internEntity(entity));

    // The class decides the attributes; a class made for another version of the record type
    // reads the attributes the two share.
    const EntityDescription& own = object->entity();
    for (std::size_t i = 0; i < own.attributes.size(); ++i) {
        const AttributeDescription& attribute = own.attributes[i];
        StoreValue value;
        for (std::size_t k = 0; k < entity.attributes.size(); ++k) {
            if (entity.attributes[k].name == attribute.name && columnOfAttribute[k] >= 0) {
                value = row.columnValue(columnOfAttribute[k], attribute.type);
                break;
            }
        }
        object->m_values[i] = value;
        object->m_saved[i] = std::move(value);
        object->m_dirty[i] = false;
    }
    object->m_primaryKey = primaryKey;
    object->m_storeSerial = connection.serial();
    object->m_context = this;
    return object;
}

bool ModelContext::upgrade(std::shared_ptr<ModelObject>& slot, const Factory& factory, TypeTest isWanted)
{
    ModelObject& plain = *slot;
    // A record of a registered class was made that way on purpose; only a plain one is
    // stand-in enough to replace. Anyone still holding or observing it would go on using an
    // object this context no longer saves.
    if (typeid(plain) != typeid(ModelObject) || slot.use_count() != 1 || plain.isObserved() || !factory)
        return false;
    std::shared_ptr<ModelObject> typed = factory();
    // With the same description every value, stored value and dirty mark carries over as it
    // is, and nothing the plain record holds can be lost.
    if (!typed || !isWanted(*typed) || !(typed->entity() == plain.entity()))
        return false;
    typed->m_values = plain.m_values;
    typed->m_saved = plain.m_saved;
    typed->m_dirty = plain.m_dirty;
    typed->m_primaryKey = plain.m_primaryKey;
    typed->m_storeSerial = plain.m_storeSerial;
    typed->m_context = this;
    plain.m_context = nullptr;
    slot = std::move(typed);
    return true;
}

bool ModelContext::hasUnsavedValues(const QString& table) const
{
    const auto rows = m_registered.find(table);
    if (rows == m_registered.end())
        return false;
    return std::any_of(rows->second.begin(), rows->second.end(),
                       [](const auto& row) { return row.second->hasChanges(); });
}

StoreResult<ModelContext::Objects>
ModelContext::fetchObjects(const EntityDescription& entity, const Factory& factory, TypeTest isWanted,
                           const std::vector<AttributeCondition>& conditions, const Predicate& predicate,
                           const std::vector<SortDescriptor>& sortBy, std::optional<std::size_t> fetchLimit)
{
    const auto connection = m_connection.lock();
    if (!connection)
        return closedError();

    std::vector<std::size_t> sortPositions;
    for (const SortDescriptor& key : sortBy) {
        bool found = false;
        for (std::size_t i = 0; i < entity.attributes.size() && !found; ++i) {
            if (entity.attributes[i].name == key.attribute) {
                sortPositions.push_back(i);
                found = true;
            }
        }
        if (!found)
            return StoreError{StoreError::Kind::FetchFailed,
                              QStringLiteral("%1 has no attribute %2 to sort by").arg(entity.name, key.attribute)};
    }

    for (const AttributeCondition& condition : conditions) {
        const AttributeDescription* attribute = entity.attribute(condition.attribute);
        if (!attribute)
            return StoreError{
                StoreError::Kind::FetchFailed,
                QStringLiteral("%1 has no attribute %2 to filter by").arg(entity.name, condition.attribute)};
        for (const StoreValue& value : condition.values) {
            if (!isNull(value) && !fitsType(attribute->type, value))
                return StoreError{StoreError::Kind::FetchFailed,
                                  QStringLiteral("%1.%2 is filtered by a value of another type")
                                      .arg(entity.name, condition.attribute)};
        }
    }

    const QString table = entity.tableName();
    Objects candidates;

    if (connection->hasTable(table)) {
        // Only the columns the table really has are read; an attribute without a column
        // (a store written before the attribute existed, opened read-only) reads as no value.
        QStringList columns{QStringLiteral("Z_PK")};
        std::vector<int> columnOfAttribute(entity.attributes.size(), -1);
        for (std::size_t i = 0; i < entity.attributes.size(); ++i) {
            const QString column = entity.attributes[i].columnName();
            if (connection->hasColumn(table, column)) {
                columnOfAttribute[i] = static_cast<int>(columns.size());
                columns << column;
            }
        }
        // The rows are narrowed by their stored values; a record holding unsaved values may meet
        // the conditions where its row does not, so then every row is read.
        std::vector<StoreValue> parameters;
        const QString where = conditions.empty() || hasUnsavedValues(table)
            ? QString()
            : rowFilter(
                entity, conditions, [&](const QString& column) { return connection->hasColumn(table, column); },
                parameters);
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                                .arg(joinedColumns(columns), SqliteDatabase::quoteIdentifier(table), where,
                                     SqliteDatabase::quoteIdentifier(QStringLiteral("Z_PK")));
        auto statement = connection->database().prepare(sql);
        if (!statement)
            return StoreError{StoreError::Kind::FetchFailed,
                              QStringLiteral("Reading %1 records failed: %2")
                                  .arg(entity.name, connection->database().lastErrorMessage())};
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            // A value left unbound would compare as no value and leave out rows that meet it.
            if (statement.value().bind(static_cast<int>(i) + 1, parameters[i]) != SQLITE_OK)
                return StoreError{StoreError::Kind::FetchFailed,
                                  QStringLiteral("Reading %1 records failed: %2")
                                      .arg(entity.name, connection->database().lastErrorMessage())};
        }
        auto& rows = m_registered[table];
        int rc = SQLITE_ROW;
        while ((rc = statement.value().step()) == SQLITE_ROW) {
            if (statement.value().isNull(0))
                continue;
            const std::int64_t key = statement.value().columnInt64(0);
            auto known = rows.find(key);
            std::shared_ptr<ModelObject> object;
            if (known != rows.end()) {
                // The row is already represented: keep its object, pending edits included. A
                // pending delete is left out below whatever its class.
                if (isWanted && !isWanted(*known->second) && !isPendingDelete(known->second.get())
                    && !upgrade(known->second, factory, isWanted))
                    return heldAsOtherClassError(entity);
                object = known->second;
            } else {
                object = materialize(*connection, entity, factory, key, statement.value(), columnOfAttribute);
                if (isWanted && !isWanted(*object)) {
                    object->m_context = nullptr;
                    return StoreError{
                        StoreError::Kind::FetchFailed,
                        QStringLiteral("%1 records are made as another class than the one asked for").arg(entity.name)};
                }
                rows.emplace(key, object);
            }
            if (!isPendingDelete(object.get()))
                candidates.push_back(std::move(object));
        }
        if (rc != SQLITE_DONE)
            return StoreError{StoreError::Kind::FetchFailed,
                              QStringLiteral("Reading %1 records failed: %2")
                                  .arg(entity.name, connection->database().lastErrorMessage())};
    } else if (!connection->isReadOnly()) {
        return StoreError{
            StoreError::Kind::FetchFailed,
            QStringLiteral("Reading %1 records failed: the store has no table %2").arg(entity.name, table)};
    }

    for (auto& slot : m_inserted) {
        if (slot->entity().tableName() != table)
            continue;
        if (isWanted && !isWanted(*slot) && !upgrade(slot, factory, isWanted))
            return heldAsOtherClassError(entity);
        candidates.push_back(slot);
    }

    Objects selected;
    selected.reserve(candidates.size());
    for (auto& object : candidates) {
        if (meetsConditions(*object, conditions) && (!predicate || predicate(*object)))
            selected.push_back(std::move(object));
    }

    if (!sortBy.empty()) {
        // Each record's keys are read once, up front: read by name inside every comparison
        // they cost more than reading the rows.
        const std::size_t keyCount = sortBy.size();
        std::vector<StoreValue> keys;
        keys.reserve(selected.size() * keyCount);
        for (const auto& object : selected) {
            for (std::size_t k = 0; k < keyCount; ++k)
                keys.push_back(object->value(entity.attributes[sortPositions[k]].name));
        }
        std::vector<std::size_t> order(selected.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        // Stable: equal keys keep row order, which is insertion order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t lhs, std::size_t rhs) {
            for (std::size_t k = 0; k < keyCount; ++k) {
                int c = compareStoreValues(keys[lhs * keyCount + k], keys[rhs * keyCount + k]);
                if (sortBy[k].order == SortOrder::Reverse)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        Objects sorted;
        sorted.reserve(selected.size());
        for (const std::size_t index : order)
            sorted.push_back(std::move(selected[index]));
        selected = std::move(sorted);
    }

    if (fetchLimit && *fetchLimit > 0 && selected.size() > *fetchLimit)
        selected.resize(*fetchLimit);
    return selected;
}

bool ModelContext::insert(const std::shared_ptr<ModelObject>& object)
{
    if (!object)
        return false;
    if (object->m_context == this)
        return true;
    if (object->m_context) {
        storeLog().error("⚠️ A %s record of another context cannot be inserted here", object->entity().name);
        return false;
    }
    const auto connection = m_connection.lock();
    if (!connection || !connection->schema().entity(object->entity().name)) {
        storeLog().error("⚠️ The store has no record type %s; the record was not inserted", object->entity().name);
        return false;
    }
    // A record that once belonged to another store becomes a new row here.
    object->m_primaryKey.reset();
    object->m_storeSerial = 0;
    object->m_context = this;
    m_inserted.push_back(object);
    return true;
}

void ModelContext::remove(const std::shared_ptr<ModelObject>& object)
{
    if (!object || object->m_context != this)
        return;
    const auto inserted = std::find(m_inserted.begin(), m_inserted.end(), object);
    if (inserted != m_inserted.end()) {
        object->m_context = nullptr;
        m_inserted.erase(inserted);
        return;
    }
    if (!isPendingDelete(object.get()))
        m_deleted.push_back(object);
}

bool ModelContext::hasChanges() const
{
    if (!m_inserted.empty() || !m_deleted.empty())
        return true;
    for (const auto& [table, rows] : m_registered) {
        for (const auto& [key, object] : rows) {
            if (object->hasChanges())
                return true;
        }
    }
    return false;
}

StoreResult<void> ModelContext::save()
{
    const auto connection = m_connection.lock();
    if (!connection)
        return closedError();
    if (!hasChanges())
        return {};
    if (connection->isReadOnly())
        return StoreError{StoreError::Kind::ReadOnly,
                          QStringLiteral("The store was opened read-only; changes cannot be saved")};

    const SqliteDatabase& db = connection->database();
    if (auto begun = db.execute(QStringLiteral("BEGIN IMMEDIATE")); !begun)
        return StoreError{StoreError::Kind::SaveFailed,
                          QStringLiteral("Saving the store failed: %1").arg(db.lastErrorMessage())};

    StatementCache statements(db);
    const QString pk = SqliteDatabase::quoteIdentifier(QStringLiteral("Z_PK"));
    std::vector<std::pair<ModelObject*, std::int64_t>> newKeys;
    QString failure;

    // A number bound into a column declared as text would lose digits on the way in.
    const auto bindValue = [&](SqliteStatement& statement, int index, const EntityDescription& entity,
                               std::size_t position, const StoreValue& value) {
        if (connection->hasTextAffinity(entity.tableName(), entity.attributes[position].columnName()))
            statement.bindIntoTextColumn(index, value);
        else
            statement.bind(index, value);
    };

    auto run = [&](SqliteStatement* statement) {
        if (!statement || statement->step() != SQLITE_DONE) {
            failure = db.lastErrorMessage();
            return false;
        }
        return true;
    };

    bool ok = true;
    for (const auto& object : m_deleted) {
        if (!ok)
            break;
        if (!object->m_primaryKey)
            continue;
        SqliteStatement* statement =
            statements.get(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                               .arg(SqliteDatabase::quoteIdentifier(object->entity().tableName()), pk));
        if (statement)
            statement->bindInt64(1, *object->m_primaryKey);
        ok = run(statement);
    }

    for (auto tableIt = m_registered.begin(); ok && tableIt != m_registered.end(); ++tableIt) {
        for (auto rowIt = tableIt->second.begin(); ok && rowIt != tableIt->second.end(); ++rowIt) {
            ModelObject& object = *rowIt->second;
            if (!object.hasChanges() || isPendingDelete(&object))
                continue;
            const EntityDescription& entity = object.entity();
            QStringList assignments;
            std::vector<std::size_t> positions;
            for (std::size_t i = 0; i < entity.attributes.size(); ++i) {
                if (object.m_dirty[i]) {
                    assignments << SqliteDatabase::quoteIdentifier(entity.attributes[i].columnName())
                            + QStringLiteral(" = ?");
                    positions.push_back(i);
                }
            }
            SqliteStatement* statement = statements.get(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                                            .arg(SqliteDatabase::quoteIdentifier(entity.tableName()),
                                                                 assignments.join(QStringLiteral(", ")), pk));
            if (statement) {
                int index = 1;
                for (const std::size_t position : positions)
                    bindValue(*statement, index++, entity, position, object.m_values[position]);
                statement->bindInt64(index, rowIt->first);
            }
            ok = run(statement);
        }
    }

    for (const auto& object : m_inserted) {
        if (!ok)
            break;
        const EntityDescription& entity = object->entity();
        QStringList columns;
        QStringList marks;
        for (const AttributeDescription& attribute : entity.attributes) {
            columns << attribute.columnName();
            marks << QStringLiteral("?");
        }
        const QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SqliteDatabase::quoteIdentifier(entity.tableName()))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(SqliteDatabase::quoteIdentifier(entity.tableName()), joinedColumns(columns),
                       marks.join(QStringLiteral(", ")));
        SqliteStatement* statement = statements.get(sql);
        if (statement) {
            for (std::size_t i = 0; i < entity.attributes.size(); ++i)
                bindValue(*statement, static_cast<int>(i) + 1, entity, i, object->m_values[i]);
        }
        ok = run(statement);
        if (ok)
            newKeys.emplace_back(object.get(), sqlite3_last_insert_rowid(db.handle()));
    }

    if (ok) {
        if (auto committed = db.execute(QStringLiteral("COMMIT")); !committed) {
            failure = committed.error().description;
            ok = false;
        }
    }
    if (!ok) {
        // Nothing of this save may stay in the file; the records keep their pending state
        // so the next save writes all of it.
        (void)db.execute(QStringLiteral("ROLLBACK"));
        return StoreError{StoreError::Kind::SaveFailed, QStringLiteral("Saving the store failed: %1").arg(failure)};
    }

    // Committed: the pending state becomes the stored state.
    for (const auto& object : m_deleted) {
        if (object->m_primaryKey) {
            auto rows = m_registered.find(object->entity().tableName());
            if (rows != m_registered.end())
                rows->second.erase(*object->m_primaryKey);
        }
        object->m_primaryKey.reset();
        object->m_storeSerial = 0;
        object->m_context = nullptr;
    }
    m_deleted.clear();

    for (auto& [table, rows] : m_registered) {
        for (auto& [key, object] : rows) {
            if (!object->hasChanges())
                continue;
            for (std::size_t i = 0; i < object->m_dirty.size(); ++i) {
                if (object->m_dirty[i]) {
                    object->m_saved[i] = object->m_values[i];
                    object->m_dirty[i] = false;
                }
            }
        }
    }

    for (const auto& [raw, key] : newKeys) {
        raw->m_primaryKey = key;
        raw->m_storeSerial = connection->serial();
        raw->m_saved = raw->m_values;
        std::fill(raw->m_dirty.begin(), raw->m_dirty.end(), false);
    }
    for (const auto& object : m_inserted)
        m_registered[object->entity().tableName()][*object->m_primaryKey] = object;
    m_inserted.clear();
    return {};
}

void ModelContext::rollback()
{
    // Announce only after every record is restored: an observer that reads or fetches from
    // this context must see a consistent state and must not disturb the walk.
    std::vector<std::pair<std::shared_ptr<ModelObject>, QString>> reverted;
    for (auto& [table, rows] : m_registered) {
        for (auto& [key, object] : rows) {
            for (std::size_t i = 0; i < object->m_dirty.size(); ++i) {
                if (!object->m_dirty[i])
                    continue;
                object->m_values[i] = object->m_saved[i];
                object->m_dirty[i] = false;
                reverted.emplace_back(object, object->entity().attributes[i].name);
            }
        }
    }
    for (const auto& object : m_inserted)
        object->m_context = nullptr;
    m_inserted.clear();
    m_deleted.clear();
    for (const auto& [object, attribute] : reverted)
        emit object->changed(attribute);
}

} // namespace quorbi::store
