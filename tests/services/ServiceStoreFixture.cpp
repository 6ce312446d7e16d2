/*
 * Sets up, for each test, a store file with repositories over its main context, and offers tools
 * that block its tables or its saves. The constructor runs reopen(), which drops the repositories
 * and the container, opens the file through the migration plan and hands over to
 * makeRepositories(). seed() writes through the same main context the repositories use, so both
 * see the same records. The log helpers read the shared LogStore, which the constructor empties
 * once the store is open.
 */
#include "ServiceStoreFixture.h"

#include "model/AppMigrationPlan.h"
#include "platform/log/LogStore.h"
#include "shared/AppLogger.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

using namespace quorbi;

HiddenStoreTable::HiddenStoreTable(StoreFile& file, const QString& table)
    : m_file(file)
    , m_table(table)
{
    // arg() replaces both %1 markers: ZSHORTCUT becomes ZSHORTCUT_HIDDEN, and the destructor
    // renames it back.
    m_file.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_HIDDEN").arg(m_table));
}

HiddenStoreTable::~HiddenStoreTable()
{
    m_file.execute(QStringLiteral("ALTER TABLE %1_HIDDEN RENAME TO %1").arg(m_table));
}

ExclusiveLock::ExclusiveLock(const QString& path)
{
    // Without the create flag a mistyped path is an error instead of a new, empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.toStdString();
    char* error = nullptr;
    // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first statement that
    // needs it.
    if (sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "cannot take the write lock: " << (error ? error : "?");
        sqlite3_free(error);
    }
}

ExclusiveLock::~ExclusiveLock()
{
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

ServiceStoreTest::ServiceStoreTest()
    : m_homePath(m_home.path())
{
    reopen();
    // Cleared after the opening, so messages from the opening do not count as the test's own.
    log::LogStore::shared().clear();
}

ServiceStoreTest::~ServiceStoreTest() = default;

QString ServiceStoreTest::homeFile(const QString& name) const
{
    return QDir(m_homePath).filePath(name);
}

void ServiceStoreTest::reopen()
{
    // Dropped in the reverse order of makeRepositories(), users before what they use, and all
    // before the container that owns their context.
    savedFileRepository.reset();
    savedTerminalCommandRepository.reset();
    savedWebsiteRepository.reset();
    menuRepository.reset();
    ringRepository.reset();
    shortcutRepository.reset();
    settingsRepository.reset();
    m_container.reset();
    auto opened = store::ModelContainer::open(m_file.path(), AppMigrationPlan::plan());
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    m_container = std::move(opened).value();
    makeRepositories();
}

void ServiceStoreTest::makeRepositories()
{
    store::ModelContext& main = m_container->mainContext();
    // Settings come before rings, and shortcuts before websites and files, because the later ones
    // are built from the earlier ones.
    settingsRepository = std::make_unique<SettingsRepository>(main);
    shortcutRepository = std::make_unique<ShortcutRepository>(main, iconCache);
    ringRepository = std::make_unique<RingRepository>(main, settingsRepository.get());
    menuRepository = std::make_unique<MenuRepository>(main);
    savedWebsiteRepository = std::make_unique<SavedWebsiteRepository>(main, *shortcutRepository);
    savedTerminalCommandRepository = std::make_unique<SavedTerminalCommandRepository>(main);
    savedFileRepository = std::make_unique<SavedFileRepository>(main, *shortcutRepository);
}

void ServiceStoreTest::seed(std::initializer_list<std::shared_ptr<store::ModelObject>> records)
{
    for (const auto& record : records)
        ASSERT_TRUE(context().insert(record));
    const auto saved = context().save();
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
}

QStringList ServiceStoreTest::logged(const QString& category) const
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(AppLogger::subsystem, QDateTime())) {
        if (entry.category == category)
            lines << entry.message;
    }
    return lines;
}

QStringList ServiceStoreTest::loggedWithLevel(const QString& category) const
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(AppLogger::subsystem, QDateTime())) {
        if (entry.category == category)
            lines << log::logLevelName(entry.level) + QStringLiteral(": ") + entry.message;
    }
    return lines;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}
