#pragma once

// A real store file opened with the program's migration plan, with the tools the repository
// tests use to make it fail for real: a table moved out of the way (reads fail), triggers that
// refuse writes, another connection holding the write lock, and a read-only open.
#include "model/CurrentSchema.h"
#include "platform/log/LogLevel.h"
#include "platform/store/ModelContainer.h"

#include "support/StoreFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>

struct sqlite3;

// Moves a table aside while it lives, so every read of it fails; puts it back when it goes.
class HiddenTable {
public:
    HiddenTable(StoreFile& file, const QString& table);
    ~HiddenTable();
    HiddenTable(const HiddenTable&) = delete;
    HiddenTable& operator=(const HiddenTable&) = delete;

private:
    StoreFile& m_file;
    QString m_table;
};

// Another connection that holds the write lock (BEGIN EXCLUSIVE) while it lives: saves wait out
// the store's busy timeout (short in these tests) and fail.
class WriteLock {
public:
    explicit WriteLock(const QString& path);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    sqlite3* m_db = nullptr;
};

class RepositoryTest : public ::testing::Test {
protected:
    RepositoryTest();
    ~RepositoryTest() override;

    quorbi::store::ModelContext& context() { return m_container->mainContext(); }
    quorbi::store::ModelContainer& container() { return *m_container; }
    StoreFile& file() { return m_file; }

    // Closes the store and opens it again, so what follows reads what reached the file.
    void reopen();
    // Closes the store and opens it read-only, as the program does when a store can only be rescued.
    void reopenReadOnly();

    // Inserts the records and saves them, failing the test if the save fails.
    void seed(std::initializer_list<std::shared_ptr<quorbi::store::ModelObject>> records);

    // Triggers that make every insert, update or delete of `table` fail ("refused").
    void refuseWrites(const QString& table);
    void allowWrites(const QString& table);

    // Messages logged under "database" since the test began, oldest first.
    QStringList databaseLog() const;
    // Succeeds when "database" holds at least one message starting with `prefix` and every such
    // message was written at `level`: a failure logged as info would never reach the user.
    testing::AssertionResult loggedAt(const QString& prefix, quorbi::log::LogLevel level) const;
    // How often each program notification was posted since the test began.
    int posted(const QString& name) const;

private:
    StoreFile m_file;
    std::unique_ptr<quorbi::store::ModelContainer> m_container;
    QObject m_observer;
    std::map<QString, int> m_posted;
};

// The log matches when it has one line per prefix and each line starts with its prefix (the
// error text that follows comes from SQLite).
testing::AssertionResult logStartsWith(const QStringList& log, const QStringList& prefixes);
