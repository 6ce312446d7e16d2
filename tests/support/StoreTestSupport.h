/*
 * Gives store tests a schema that grows over three versions, records to fill it with and a second
 * way into the file. Each later version is built from the one before, and planUpTo() cuts the
 * history short so that a test can write an old store and then open it with a longer plan. Item
 * follows the newest version, while makeRecord() serves any of them. StoreTest supplies the folder
 * and opens containers in it, and RawDb reads or alters the same file without going through the
 * container.
 */
#pragma once

// A small three-version schema of our own, a typed record class over it, and a raw SQLite
// connection for looking at (and tampering with) the file behind the store's back.
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelObject.h"
#include "platform/store/SchemaDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace storetest {

using namespace quorbi::store;

inline AttributeDescription attribute(const char* name, AttributeType type, bool optional = false)
{
    return AttributeDescription{QString::fromLatin1(name), type, optional};
}

// Version 1: items only.
inline EntityDescription itemV1()
{
    return EntityDescription{QStringLiteral("Item"),
                             {attribute("id", AttributeType::UUID), attribute("name", AttributeType::String),
                              attribute("position", AttributeType::Int), attribute("createdAt", AttributeType::Date)}};
}

// Version 2: items gain a note; tags appear.
inline EntityDescription itemV2()
{
    EntityDescription item = itemV1();
    // Goes in before the last attribute, so createdAt stays at the end: id, name, position, note,
    // createdAt.
    item.attributes.insert(item.attributes.end() - 1, attribute("note", AttributeType::String, true));
    return item;
}

inline EntityDescription tagV2()
{
    return EntityDescription{QStringLiteral("Tag"),
                             {attribute("id", AttributeType::UUID), attribute("label", AttributeType::String),
                              attribute("createdAt", AttributeType::Date)}};
}

// Version 3: items gain a flag, a score and a payload.
inline EntityDescription itemV3()
{
    EntityDescription item = itemV2();
    const auto last = item.attributes.end() - 1;
    // Keeps createdAt last once more: id, name, position, note, flag, score, payload, createdAt.
    // What is added is optional, as rows written by versions 1 and 2 have no value for it.
    item.attributes.insert(last,
                           {attribute("flag", AttributeType::Bool, true),
                            attribute("score", AttributeType::Double, true),
                            attribute("payload", AttributeType::Data, true)});
    return item;
}

inline VersionedSchema schemaV1()
{
    return VersionedSchema{{1, 0, 0}, {itemV1()}};
}
inline VersionedSchema schemaV2()
{
    return VersionedSchema{{2, 0, 0}, {itemV2(), tagV2()}};
}
inline VersionedSchema schemaV3()
{
    return VersionedSchema{{3, 0, 0}, {itemV3(), tagV2()}};
}

// A major of 2 gives the schemas of versions 1 and 2, oldest first. It must lie between 0 and 3,
// the length of the array; 0 gives an empty plan.
inline MigrationPlan planUpTo(int major)
{
    MigrationPlan plan;
    const VersionedSchema all[] = {schemaV1(), schemaV2(), schemaV3()};
    for (int i = 0; i < major; ++i)
        plan.schemas.push_back(all[i]);
    return plan;
}

inline MigrationPlan fullPlan()
{
    return planUpTo(3);
}

// The record class of the current (version 3) item, as the model layer writes its records.
class Item : public ModelObject {
public:
    Item()
        : ModelObject(entityDescription())
    {
    }

    static const EntityDescription& entityDescription()
    {
        // One description shared by every Item and kept until the program ends, so the reference
        // handed to ModelObject outlives the records.
        static const EntityDescription entity = itemV3();
        return entity;
    }

    QString name() const
    {
        // An attribute that holds anything but a string, such as one not yet set, reads as an
        // empty name.
        const StoreValue v = value(QStringLiteral("name"));
        return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString();
    }
    void setName(const QString& name) { setValue(QStringLiteral("name"), name); }
};

// Fills the four attributes that are not optional and leaves note, flag, score and payload unset.
// The item belongs to no context until the caller inserts it.
inline std::shared_ptr<Item> makeItem(const QString& name, std::int64_t position = 0)
{
    auto item = std::make_shared<Item>();
    item->setValue(QStringLiteral("id"), QUuid::createUuid());
    item->setName(name);
    item->setValue(QStringLiteral("position"), position);
    item->setValue(QStringLiteral("createdAt"), StoreDate::now());
    return item;
}

// A plain record of any version's record type, for writing old stores.
inline std::shared_ptr<ModelObject> makeRecord(const EntityDescription& entity)
{
    // Each call keeps its own copy of the description until the program ends, so a record may
    // outlive the caller's entity. The copies sit behind unique_ptr because a growing vector moves
    // its elements, and references to them would otherwise dangle.
    static std::vector<std::unique_ptr<EntityDescription>> kept;
    kept.push_back(std::make_unique<EntityDescription>(entity));
    return std::make_shared<ModelObject>(*kept.back());
}

// An independent connection to the store file.
class RawDb {
public:
    // SQLITE_OPEN_CREATE is left out on purpose of the flags: the store must already exist, and
    // looking at a missing one does not create it. Locks are waited for up to two seconds.
    explicit RawDb(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 2000);
    }
    // The _v2 form accepts statements that a test prepared through handle() and has not finalized
    // yet; the connection then goes away with the last of them.
    ~RawDb() { sqlite3_close_v2(m_db); }
    // The destructor closes the handle, so a copy would close it a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* handle() const { return m_db; }

    // Runs SQL; returns SQLite's error message, empty on success.
    QString exec(const QString& sql) const
    {
        char* message = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        // The text is copied before SQLite's buffer is freed. The fallback word keeps a failure
        // without a message from looking like success, which is the empty string.
        QString text = rc == SQLITE_OK ? QString() : QString::fromUtf8(message ? message : "error");
        sqlite3_free(message);
        return text;
    }

    // Every value of the first column of every row, as text ("NULL" for SQL NULL).
    QStringList column(const QString& sql) const
    {
        QStringList out;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot prepare " << sql.toStdString() << ": " << sqlite3_errmsg(m_db);
            return out;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            out << (sqlite3_column_type(statement, 0) == SQLITE_NULL ? QStringLiteral("NULL")
                                                                     : QString::fromUtf8(text));
        }
        sqlite3_finalize(statement);
        return out;
    }

    // The first row's value. No rows gives a null QString, which differs from the text NULL that
    // column() returns for an SQL NULL.
    QString scalar(const QString& sql) const
    {
        const QStringList values = column(sql);
        return values.isEmpty() ? QString() : values.first();
    }

private:
    sqlite3* m_db = nullptr;
};

// A file that cannot be opened gives the same empty array as an empty file. Only this one file is
// read, so changes still in a write-ahead log beside it are not included.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorted by name so that a test can compare with a fixed list. Files that SQLite puts beside the
// store, such as default.store-wal, show up too; subfolders do not.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name = QStringLiteral("default.store")) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

    // An empty file means default.store in the test's folder; any other value is used as a full
    // path, as path() returns it. On failure the test is marked failed and the result is null, so
    // callers check it before use.
    std::unique_ptr<ModelContainer> openOrFail(const MigrationPlan& plan, const QString& file = {},
                                               const StoreOpenOptions& options = {})
    {
        auto opened = ModelContainer::open(file.isEmpty() ? path() : file, plan, options);
        EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().description.toStdString());
        return opened.ok() ? std::move(opened.value()) : nullptr;
    }

    // A store written at `major` holding the given item names (version-1 attributes set).
    void writeStoreAtVersion(int major, const QStringList& names)
    {
        // Records come from makeRecord() with the container's own Item description, since the Item
        // class has version 3 attributes that older stores lack. The names a and b get positions 0
        // and 1. The container is released on return, before the test opens the file again.
        const MigrationPlan plan = planUpTo(major);
        auto container = openOrFail(plan);
        ASSERT_TRUE(container);
        const EntityDescription& item = *container->schema().entity(QStringLiteral("Item"));
        std::int64_t position = 0;
        for (const QString& name : names) {
            auto record = makeRecord(item);
            record->setValue(QStringLiteral("id"), QUuid::createUuid());
            record->setValue(QStringLiteral("name"), name);
            record->setValue(QStringLiteral("position"), position++);
            record->setValue(QStringLiteral("createdAt"), StoreDate::now());
            ASSERT_TRUE(container->mainContext().insert(record));
        }
        auto saved = container->mainContext().save();
        ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // folder.
    QTemporaryDir m_dir;
};

// Keeps the order of the input, so a test can check how a fetch sorted its items.
inline QStringList names(const std::vector<std::shared_ptr<Item>>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item->name();
    return out;
}

} // namespace storetest
