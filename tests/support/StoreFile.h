#pragma once

// A store file on disk for tests: loaded from a hand-written SQL fixture or left empty, read and
// changed through a raw SQLite connection beside whatever the code under test opens.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <map>
#include <optional>
#include <ostream>

struct sqlite3;

namespace quorbi::store {
struct VersionedSchema;
}

class StoreFile {
public:
    StoreFile();

    const QString& path() const { return m_path; }
    bool exists() const;

    // Runs every statement of the fixture file (relative to tests/fixtures/stores) on the store.
    void loadFixture(const QString& name);
    // Runs SQL text on the store; fails the test on an error.
    void execute(const QString& sql);

    // Creates the tables of `schema` the way the store lays them out ("Z" + upper-case names,
    // Z_PK, declared column types) and stamps user_version with the schema's major number.
    void createTables(const quorbi::store::VersionedSchema& schema);
    // Inserts one row; values as value() returns them (an invalid QVariant is NULL).
    void insertRow(const QString& table, qint64 pk, const std::map<QString, QVariant>& values);

    QStringList tables() const;
    QStringList columns(const QString& table) const; // in table order
    int userVersion() const;
    // PRAGMA schema_version: changes with every change to the tables' definitions.
    int schemaCookie() const;
    int rowCount(const QString& table) const;

    // The value of one column of the row with primary key `pk`: no value when the row is
    // missing; an invalid QVariant for SQL NULL; otherwise qlonglong, double, QString or
    // QByteArray by the value's storage class.
    std::optional<QVariant> value(const QString& table, const QString& column, qint64 pk) const;
    // Every column of that row by name, read the same way; empty when the row is missing.
    std::map<QString, QVariant> row(const QString& table, qint64 pk) const;

private:
    sqlite3* open() const;

    QTemporaryDir m_dir;
    QString m_path;
};

inline void PrintTo(const QVariant& value, std::ostream* os)
{
    if (!value.isValid()) {
        *os << "NULL";
        return;
    }
    if (value.typeId() == QMetaType::QByteArray)
        *os << "X'" << value.toByteArray().toHex().toStdString() << "'";
    else
        *os << value.typeName() << '(' << value.toString().toStdString() << ')';
}
