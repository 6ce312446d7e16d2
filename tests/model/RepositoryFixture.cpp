/*
 * Opens a store file for each test, makes it fail on demand, and gathers the log messages and
 * notifications that the test checks. The constructor clears the shared log after opening the
 * store, so messages from the opening are not counted. A test then seeds records, breaks the store
 * through the file or a second connection, and calls a repository. Reopening replaces the
 * container and its context, so code that goes on afterwards has to ask context() again.
 */
#include "RepositoryFixture.h"

#include "model/AppMigrationPlan.h"
#include "model/ProgramNotifications.h"
#include "platform/log/LogStore.h"
#include "platform/notify/NotificationCenter.h"

#include <QDateTime>

#include <sqlite3.h>

using namespace quorbi;

namespace {
// The tests that hold the write lock on purpose (WriteLock) need a save to give up, not to
// wait out the program's two seconds: nothing here waits for a lock that is released later.
const store::StoreOpenOptions lockWaitOptions{.busyTimeoutMs = 50};
} // namespace

HiddenTable::HiddenTable(StoreFile& file, const QString& table)
    : m_file(file)
    , m_table(table)
{
    // A single arg() fills every %1: ZRING is renamed to ZRING_HIDDEN, and the destructor reverses
    // exactly that. The file is held by reference and has to outlive this object.
    m_file.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_HIDDEN").arg(m_table));
}

HiddenTable::~HiddenTable()
{
    m_file.execute(QStringLiteral("ALTER TABLE %1_HIDDEN RENAME TO %1").arg(m_table));
}

WriteLock::WriteLock(const QString& path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.toStdString();
    char* error = nullptr;
    // The transaction is left open on purpose, since the lock lasts as long as it does. The error
    // text belongs to SQLite and is freed with sqlite3_free.
    if (sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "cannot take the write lock: " << (error ? error : "?");
        sqlite3_free(error);
    }
}

WriteLock::~WriteLock()
{
    // Nothing was written in this transaction, so rolling it back only releases the lock.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

RepositoryTest::RepositoryTest()
{
    reopen();
    log::LogStore::shared().clear();
    for (const QString& name :
         {ProgramNotifications::settingsChanged, ProgramNotifications::shortcutsChanged,
          ProgramNotifications::ringConfigurationChanged, ProgramNotifications::activeMenuChanged}) {
        // The name is captured by value because the list it comes from is gone after the loop,
        // while the callback stays registered.
        notify::NotificationCenter::shared().observe(name, &m_observer, [this, name] { ++m_posted[name]; });
    }
}

RepositoryTest::~RepositoryTest() = default;

void RepositoryTest::reopen()
{
    // The old container goes first, so two are never open on the file at once. Changes it had not
    // saved are lost with it.
    m_container.reset();
    auto opened = store::ModelContainer::open(m_file.path(), AppMigrationPlan::plan(), lockWaitOptions);
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    m_container = std::move(opened).value();
}

void RepositoryTest::reopenReadOnly()
{
    m_container.reset();
    // This takes the current schema instead of the migration plan, as a migration would have to
    // write.
    auto opened = store::ModelContainer::openReadOnly(m_file.path(), CurrentSchema::schema(), lockWaitOptions);
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    m_container = std::move(opened).value();
}

void RepositoryTest::seed(std::initializer_list<std::shared_ptr<store::ModelObject>> records)
{
    for (const auto& record : records)
        ASSERT_TRUE(context().insert(record));
    const auto saved = context().save();
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
}

void RepositoryTest::refuseWrites(const QString& table)
{
    // An SQLite trigger covers one kind of statement, so there are three, named like
    // refuse_INSERT_ZRING. allowWrites() rebuilds the same names to drop them.
    for (const char* operation : {"INSERT", "UPDATE", "DELETE"}) {
        m_file.execute(
            QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(QLatin1String(operation), table));
    }
}

void RepositoryTest::allowWrites(const QString& table)
{
    for (const char* operation : {"INSERT", "UPDATE", "DELETE"})
        m_file.execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_%1_%2").arg(QLatin1String(operation), table));
}

QStringList RepositoryTest::databaseLog() const
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime())) {
        if (entry.category == QStringLiteral("database"))
            lines << entry.message;
    }
    return lines;
}

testing::AssertionResult RepositoryTest::loggedAt(const QString& prefix, log::LogLevel level) const
{
    // Without this count, a prefix that was never logged would pass as having no wrong level.
    int found = 0;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime())) {
        if (entry.category != QStringLiteral("database") || !entry.message.startsWith(prefix))
            continue;
        ++found;
        if (entry.level != level) {
            return testing::AssertionFailure()
                << '"' << entry.message.toStdString() << "\" was logged at "
                << log::logLevelName(entry.level).toStdString() << ", not " << log::logLevelName(level).toStdString();
        }
    }
    if (found == 0)
        return testing::AssertionFailure() << "nothing starting with \"" << prefix.toStdString() << "\" was logged";
    return testing::AssertionSuccess();
}

int RepositoryTest::posted(const QString& name) const
{
    const auto found = m_posted.find(name);
    return found == m_posted.end() ? 0 : found->second;
}

testing::AssertionResult logStartsWith(const QStringList& log, const QStringList& prefixes)
{
    // Comparing the sizes first keeps prefixes[i] in range: two lines against one prefix fail
    // before any text is compared.
    bool matches = log.size() == prefixes.size();
    for (qsizetype i = 0; matches && i < log.size(); ++i)
        matches = log[i].startsWith(prefixes[i]);
    if (matches)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "log was [" << log.join(QStringLiteral(" | ")).toStdString()
                                       << "], expected lines starting with ["
                                       << prefixes.join(QStringLiteral(" | ")).toStdString() << "]";
}
