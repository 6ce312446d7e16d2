#pragma once

// A real store file with the program's repositories over its main context, a private home
// folder, a wall clock the test sets and an icon cache of its own, for the configuration-care
// services. The tools make the store fail for real: a table moved aside (reads fail) and
// another connection holding the write lock (saves fail).
#include "model/MenuRepository.h"
#include "model/RingRepository.h"
#include "model/SavedFileRepository.h"
#include "model/SavedTerminalCommandRepository.h"
#include "model/SavedWebsiteRepository.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/log/LogLevel.h"
#include "platform/store/ModelContainer.h"
#include "services/IconCache.h"

#include "support/FakeWallClock.h"
#include "support/FakeWorkspaceIconProvider.h"
#include "support/StoreFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

struct sqlite3;

// Moves a table aside while it lives, so every read of it fails.
class HiddenStoreTable {
public:
    HiddenStoreTable(StoreFile& file, const QString& table);
    ~HiddenStoreTable();
    HiddenStoreTable(const HiddenStoreTable&) = delete;
    HiddenStoreTable& operator=(const HiddenStoreTable&) = delete;

private:
    StoreFile& m_file;
    QString m_table;
};

// Another connection holding an exclusive transaction while it lives: saves fail.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const QString& path);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    sqlite3* m_db = nullptr;
};

class ServiceStoreTest : public ::testing::Test {
protected:
    ServiceStoreTest();
    ~ServiceStoreTest() override;

    quorbi::store::ModelContext& context() { return m_container->mainContext(); }
    StoreFile& file() { return m_file; }
    const QString& home() const { return m_homePath; }
    QString homeFile(const QString& name) const;

    // Closes the store and opens it again (the repositories are made anew), so what follows
    // reads what reached the file.
    void reopen();
    // Inserts the records and saves, failing the test if that fails.
    void seed(std::initializer_list<std::shared_ptr<quorbi::store::ModelObject>> records);

    // Messages logged under `category` since the test began, oldest first.
    QStringList logged(const QString& category) const;
    // The same with their levels, as "error: <message>".
    QStringList loggedWithLevel(const QString& category) const;

    std::unique_ptr<quorbi::SettingsRepository> settingsRepository;
    std::unique_ptr<quorbi::ShortcutRepository> shortcutRepository;
    std::unique_ptr<quorbi::RingRepository> ringRepository;
    std::unique_ptr<quorbi::MenuRepository> menuRepository;
    std::unique_ptr<quorbi::SavedWebsiteRepository> savedWebsiteRepository;
    std::unique_ptr<quorbi::SavedTerminalCommandRepository> savedTerminalCommandRepository;
    std::unique_ptr<quorbi::SavedFileRepository> savedFileRepository;

    quorbi::FakeWallClock clock;
    quorbi::FakeWorkspaceIconProvider icons;
    quorbi::IconCache iconCache;

private:
    void makeRepositories();

    StoreFile m_file;
    QTemporaryDir m_home;
    QString m_homePath;
    std::unique_ptr<quorbi::store::ModelContainer> m_container;
};

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
