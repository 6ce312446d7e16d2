#pragma once

// Store files for the start-up tests, made the way users end up with them: written by the
// program's own store, then changed behind its back through SQLite.
#include "model/CurrentSchema.h"
#include "model/Shortcut.h"
#include "platform/store/ModelContainer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace ladder {

// A current store at `path` holding one shortcut per name, in ring 1.
inline void writeStore(const QString& path, const QStringList& shortcutNames)
{
    auto opened = quorbi::store::ModelContainer::open(path, quorbi::CurrentSchema::schema());
    ASSERT_TRUE(opened) << opened.error().description.toStdString();
    auto& context = opened.value()->mainContext();
    std::int64_t position = 0;
    for (const QString& name : shortcutNames) {
        quorbi::Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.name = name;
        values.bundleIdentifier = QStringLiteral("org.example.") + name;
        values.ringIndex = 1;
        values.positionInRing = position++;
        ASSERT_TRUE(context.insert(quorbi::Shortcut::create(values)));
    }
    ASSERT_TRUE(context.save());
}

// A raw SQLite connection, closed when it goes.
class Sql {
public:
    explicit Sql(const QString& path, bool readOnly = false)
    {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr), SQLITE_OK)
            << path.toStdString();
    }
    ~Sql() { sqlite3_close(m_db); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    void exec(const QString& sql)
    {
        char* message = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << sql.toStdString() << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    // The first column of every row of `sql`, as text.
    QStringList column(const QString& sql)
    {
        QStringList values;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(m_db);
            return values;
        }
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return values;
    }

private:
    sqlite3* m_db = nullptr;
};

// The names of the shortcuts of the store at `path`, by primary key; read-only.
inline QStringList shortcutNames(const QString& path)
{
    Sql sql(path);
    return sql.column(QStringLiteral("SELECT ZNAME FROM ZSHORTCUT ORDER BY Z_PK"));
}

inline int userVersion(const QString& path)
{
    Sql sql(path);
    const QStringList values = sql.column(QStringLiteral("PRAGMA user_version"));
    return values.isEmpty() ? -1 : values.first().toInt();
}

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every file below `folder` (relative path → SHA-256 of its bytes), folders as "<name>/".
inline QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    const QFileInfoList entries =
        root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            files.insert(entry.fileName() + u'/', QByteArray());
            const auto inner = filesBelow(entry.filePath());
            for (auto it = inner.begin(); it != inner.end(); ++it)
                files.insert(entry.fileName() + u'/' + it.key(), it.value());
        } else {
            files.insert(entry.fileName(),
                         QCryptographicHash::hash(bytesOf(entry.filePath()), QCryptographicHash::Sha256).toHex());
        }
    }
    return files;
}

} // namespace ladder
