// The start-up ladder over real store files: which rungs run, what the user is asked, what is
// logged, and what the store's folder holds afterwards.
#include "LadderStore.h"

#include "app/StartupLadder.h"
#include "platform/log/LogStore.h"
#include "services/DataBackupService.h"
#include "support/FakeWallClock.h"
#include "support/ScriptedAlertPresenter.h"
#include "support/StoreFile.h"

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace quorbi;

namespace {

// Error and fault lines of the program since the fixture began, "category|level|message".
QStringList failureLines()
{
    QStringList lines;
    // SetUp empties this shared log, so what is found here was written during the current test.
    for (const log::LogEntry& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime())) {
        if (entry.level == log::LogLevel::Error || entry.level == log::LogLevel::Fault)
            lines << entry.category + u'|' + log::logLevelName(entry.level) + u'|' + entry.message;
    }
    return lines;
}

// Each line must start with the prefix at its place; as many lines as prefixes.
void expectLinesStartWith(const QStringList& lines, const QStringList& prefixes)
{
    // A wrong count does not end the check: the lines both lists have are still compared, and the
    // smaller size keeps the index within both. The whole log is printed with the count, so an
    // unexpected line can be read at once.
    EXPECT_EQ(lines.size(), prefixes.size()) << lines.join(u'\n').toStdString();
    for (qsizetype i = 0; i < std::min(lines.size(), prefixes.size()); ++i)
        EXPECT_TRUE(lines[i].startsWith(prefixes[i])) << "line " << i << ": " << lines[i].toStdString()
                                                      << "\nexpected to start with: " << prefixes[i].toStdString();
}

// The prefixes follow the "category|level|message" form that failureLines() builds and stop where
// the varying reason begins, so a test does not depend on the wording of that reason.
const QString openFailedWithPlan =
    QStringLiteral("database|error|ModelContainer open failed (useMigrationPlan: true): ");
const QString openFailedWithoutPlan =
    QStringLiteral("database|error|ModelContainer open failed (useMigrationPlan: false): ");
// The column's name follows this prefix, so the same prefix repeated matches a run of lines that
// each name another column.
const QString columnAdded = QStringLiteral("database|error|StoreSchemaRepair: added missing column ");
const QString exportFailed = QStringLiteral("database|error|Failed to export data to JSON: ");
const QString backupFailed = QStringLiteral("database|error|Failed to create database backup: ");
// This one has no colon and no reason after it: the failed-restore test also compares it with the
// whole line.
const QString restoreFailed = QStringLiteral("database|error|Failed to restore data from JSON backup");

// The real snapshot service, except that its restore always fails.
class FailingRestore : public DataBackupServiceProtocol {
public:
    // The folder is where the real service keeps its snapshots; a test that passes its own folder
    // must name the one it looks in afterwards.
    explicit FailingRestore(QString folder)
        : m_real(base::SystemWallClock::shared(), std::move(folder))
    {
    }
    // Exporting is passed on to the real service, so a snapshot file really exists when the
    // restore fails and the test can look for it.
    std::optional<QString> exportData(store::ModelContext& context) override { return m_real.exportData(context); }
    // Neither argument is touched: the fresh store stays as empty as it was made, which the test
    // reads back.
    bool importData(const QString&, store::ModelContext&) override { return false; }

private:
    DataBackupService m_real;
};

} // namespace

// The fixture gives each test its own temporary folder, a clock and an alert presenter that it
// shares with the ladder. Its members are public because the setup functions of the parameter
// cases are free lambdas that receive the fixture and must reach makeFolder() and storePath.
class StartupLadderTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Without a temporary folder the paths below would mean nothing, so this failure stops the
        // test before its body runs.
        ASSERT_TRUE(root.isValid());
        // The folder is only named here, not made. The cases for a missing store and for a file in
        // the folder's place depend on its absence; the others call makeFolder() first.
        folder = root.filePath(QStringLiteral("quorbi"));
        storePath = folder + QStringLiteral("/default.store");
        log::LogStore::shared().clear();
    }

    // A repeated call does no harm, since mkpath also succeeds for a folder that is there.
    // ASSERT_TRUE needs a function returning void.
    void makeFolder() { ASSERT_TRUE(QDir().mkpath(folder)); }

    // The recovery copy's name for the clock's time (local time, as the ladder writes it).
    QString backupName(const QString& suffix = {}) const
    {
        // The suffix goes between the time and the extension: at 2030-01-02 03:04:05 local time,
        // "-2" gives "quorbi-backup-2030-01-02_03-04-05-2.sqlite". The C locale keeps digits and
        // separators the same on every machine. Tests build this name before or after the ladder
        // runs, which works because both read the fixture's clock.
        return QStringLiteral("quorbi-backup-")
            + QLocale::c().toString(clock.now().toLocalTime(), QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + suffix
            + QStringLiteral(".sqlite");
    }

    StartupLadder makeLadder(StartupLadder::BackupServiceFactory factory = {})
    {
        // The ladder works with the fixture's own presenter and clock, so a test can script an
        // answer beforehand and read the shown alerts afterwards. Most tests leave the factory
        // empty; one passes its own to make the restore fail.
        return StartupLadder(storePath, alerts, clock, std::move(factory));
    }

    // A current store with rows, stamped as a later program would stamp it.
    void writeNewerStore(const QStringList& names)
    {
        makeFolder();
        ladder::writeStore(storePath, names);
        // One above the 15 that the tests expect of an opened store. Only the stamp changes: the
        // tables and rows stay as written, so the helper can still read the shortcut names from
        // the copy. The temporary connection closes at the end of this statement, before the
        // ladder opens the file.
        ladder::Sql(storePath).exec(QStringLiteral("PRAGMA user_version = 16"));
    }

    // Declared first and so destroyed last; the folder and all below it are removed with it. The
    // file comparisons start from this root, not from the store's folder, so a file left beside
    // that folder would show too.
    QTemporaryDir root;
    QString folder;
    QString storePath;
    // The clock and the presenter belong to the fixture, so they outlive the ladder, which is a
    // local of the test body.
    FakeWallClock clock;
    ScriptedAlertPresenter alerts;
};

// Stores that open, at the first rung or after the repair, without asking anything.
struct OpeningCase {
    // Becomes part of the test's name, so it must be unique in its suite and hold only letters and
    // digits; GoogleTest rejects spaces and punctuation.
    const char* name;
    // Puts the store's files in place. It runs after SetUp and before the ladder is made.
    std::function<void(StartupLadderTest&)> setup;
    // One prefix for each expected error or fault line, in logging order; an empty list demands
    // that nothing failed.
    QStringList failurePrefixes;
    // The shortcut names read from the file after the container has closed, compared in order.
    QStringList shortcutsAfter;
};

class StartupLadderOpens : public StartupLadderTest, public ::testing::WithParamInterface<OpeningCase> { };

TEST_P(StartupLadderOpens, WithoutAlertKeepingTheRows)
{
    const OpeningCase& c = GetParam();
    c.setup(*this);
    // Taken after the setup, so the store the case put there counts as present from the start. For
    // the case without a store the map is empty.
    const auto before = ladder::filesBelow(root.path());
    auto ladder = makeLadder();

    {
        // The container lives only in this block. It must be closed before the folder is listed,
        // since an open store may still have its -wal and -shm files beside it.
        auto opened = ladder.createModelContainer();
        ASSERT_TRUE(opened) << opened.error().toStdString();
        // The container reports the current schema; the stamp in the file itself is read
        // separately below.
        EXPECT_EQ(opened.value()->schema().versionIdentifier.major, 15);
    }

    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_EQ(ladder.deferredAlert(), StartupLadder::DeferredAlert::none);
    expectLinesStartWith(failureLines(), c.failurePrefixes);
    EXPECT_EQ(ladder::userVersion(storePath), 15);
    EXPECT_EQ(ladder::shortcutNames(storePath), c.shortcutsAfter);
    // No copy, snapshot or companion is left beside the store.
    const auto after = ladder::filesBelow(root.path());
    // Only the names are compared, because opening an older store rightly changes its bytes. With
    // no store beforehand, exactly the folder, listed with a trailing slash, and the store file
    // must have appeared.
    EXPECT_EQ(after.keys(), before.isEmpty() ? QStringList({"quorbi/", "quorbi/default.store"}) : before.keys());
}

TEST_F(StartupLadderTest, AHealthyStoreOpensAtTheFirstRungAndNoFileChanges)
{
    makeFolder();
    ladder::writeStore(storePath, {"Files", "Mail"});
    const auto before = ladder::filesBelow(root.path());
    auto ladder = makeLadder();

    {
        auto opened = ladder.createModelContainer();
        ASSERT_TRUE(opened);
        // No statement that alters the schema may run on a store that is already current.
        EXPECT_FALSE(opened.value()->openReport().ranDDL());
    }

    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_EQ(failureLines(), QStringList());
    // Here the whole maps are compared, not just their keys as in the parameter cases: a file that
    // kept its name but changed would fail.
    EXPECT_EQ(ladder::filesBelow(root.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Stores, StartupLadderOpens,
                         ::testing::Values(OpeningCase{"NoStoreYet", [](StartupLadderTest&) {}, {}, {}},
                                           OpeningCase{"MissingLaterColumnsAreAddedByThePlan",
                                                       [](StartupLadderTest& fixture) {
                                                           // The old store is built in a scratch file of its
                                                           // own and copied into place, so no helper connection
                                                           // touches the file the ladder opens.
                                                           StoreFile old;
                                                           old.loadFixture("version-11-repaired.sql");
                                                           fixture.makeFolder();
                                                           // QFile::copy makes no folders, hence makeFolder()
                                                           // before it.
                                                           ASSERT_TRUE(QFile::copy(old.path(), fixture.storePath));
                                                       },
                                                       {},
                                                       {"Build", "Shell"}},
                                           // A column every version has is missing, so no version of the plan matches;
                                           // the repair runs and the open without the plan adds what is missing.
                                           OpeningCase{"MatchingNoVersionIsRepairedAndOpenedWithoutThePlan",
                                                       [](StartupLadderTest& fixture) {
                                                           StoreFile old;
                                                           old.loadFixture("version-01.sql");
                                                           // Thirteen log lines are expected from this store:
                                                           // one refused open with the plan, then twelve added
                                                           // columns. The column dropped here is one of those
                                                           // gaps; the rest come from the age of the store. The
                                                           // row with an empty name must come through as well.
                                                           old.execute("ALTER TABLE ZRING DROP COLUMN ZSTARTANGLE");
                                                           fixture.makeFolder();
                                                           ASSERT_TRUE(QFile::copy(old.path(), fixture.storePath));
                                                       },
                                                       QStringList{openFailedWithPlan} + QStringList(12, columnAdded),
                                                       {"Files", "Bare", ""}}),
                         [](const ::testing::TestParamInfo<OpeningCase>& param) {
                             // Without this function the cases would be numbered; with it a
                             // failing test names its store.
                             return std::string(param.param.name);
                         });

TEST_F(StartupLadderTest, ANewerStoreIsNeverRepairedAndIsRescuedThroughTheSnapshot)
{
    writeNewerStore({"Files", "Mail", "Notes"});
    // Kept to show at the end that the file at the store's path is a new one and not the old one
    // opened after all.
    const QByteArray original = ladder::bytesOf(storePath);
    // The first name is taken, so the copy gets the next one.
    makeFolder();
    // An empty file under the first backup name makes a collision. The ladder must neither
    // overwrite it nor give up, but move on to the "-2" name.
    QFile taken(folder + u'/' + backupName());
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    auto ladder = makeLadder();

    // Held outside the block so the test decides when the store closes: it stays open while the
    // alert is examined and is closed before the file is read.
    std::unique_ptr<store::ModelContainer> container;
    {
        auto opened = ladder.createModelContainer();
        ASSERT_TRUE(opened) << opened.error().toStdString();
        container = std::move(opened.value());
    }

    // Asserted, not just expected, because the path is dereferenced in the next line and in the
    // alert's text.
    ASSERT_TRUE(ladder.snapshotPath());
    EXPECT_TRUE(QFile::exists(*ladder.snapshotPath()));
    // No answer was scripted, and the ladder goes on to recover, so one question is all the user
    // sees before the reset.
    ASSERT_EQ(alerts.shown().size(), 1);
    const Alert& shown = alerts.shown().first().alert;
    EXPECT_EQ(shown.messageText, "Database Recovery Required");
    EXPECT_EQ(shown.informativeText,
              "Quorbi needs to reset its database due to migration issues.\n\n✓ Your data has been exported to:\n"
                  + *ladder.snapshotPath()
                  + "\n\nYour settings and shortcuts will be restored automatically after reset.");
    EXPECT_EQ(shown.style, Alert::Style::informational);
    EXPECT_EQ(shown.buttons, QStringList({"Recover Data", "Quit"}));
    // Refused at the first rung and at no other: no repair, no second or third open.
    expectLinesStartWith(failureLines(), {openFailedWithPlan});

    const QString copy = folder + u'/' + backupName(QStringLiteral("-2"));
    // The copy still carries the newer stamp: it was taken from the store as found, before
    // anything was reset.
    EXPECT_EQ(ladder::userVersion(copy), 16);
    EXPECT_EQ(ladder::shortcutNames(copy), QStringList({"Files", "Mail", "Notes"}));
    // The file that held the first name is still empty, so it was not overwritten.
    EXPECT_EQ(ladder::bytesOf(folder + u'/' + backupName()), QByteArray());

    // The fresh store holds what the snapshot held.
    EXPECT_EQ(ladder.deferredAlert(), StartupLadder::DeferredAlert::dataRestored);
    // Closing comes first: when the last connection to a SQLite store in write-ahead mode closes,
    // the log is folded into the main file and the companions go. The checks below read that
    // settled state.
    container.reset();
    EXPECT_EQ(ladder::userVersion(storePath), 15);
    EXPECT_EQ(ladder::shortcutNames(storePath), QStringList({"Files", "Mail", "Notes"}));
    EXPECT_NE(ladder::bytesOf(storePath), original);
    EXPECT_FALSE(QFile::exists(storePath + "-wal"));
    EXPECT_FALSE(QFile::exists(storePath + "-shm"));

    // Once the event loop turns, the user learns it went well.
    QObject context;
    // Showing is only queued here: the count stays at one until processEvents() runs, then becomes
    // two.
    ladder.showDeferredAlert(&context);
    EXPECT_EQ(alerts.shown().size(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.shown().size(), 2);
    const ScriptedAlertPresenter::Shown& restored = alerts.shown().last();
    // The good news is opened without waiting for an answer, unlike the recovery question, whose
    // reply decides how start-up goes on.
    EXPECT_EQ(restored.kind, ScriptedAlertPresenter::Kind::opened);
    EXPECT_EQ(restored.alert.messageText, "Data Restored Successfully");
    EXPECT_EQ(restored.alert.informativeText, "Your settings and shortcuts have been recovered.");
    EXPECT_EQ(restored.alert.style, Alert::Style::informational);
    EXPECT_EQ(restored.alert.buttons, QStringList({"OK"}));
}

// Declining any of the alerts stops start-up and leaves the store's files as they were.
struct DeclineCase {
    const char* name;
    std::function<void(StartupLadderTest&)> setup;
    // The heading of the single alert the case must lead to.
    const char* alert;
    // A button's position counted from zero, so 1 is "Quit" in each of these alerts, or the
    // presenter's value for an alert closed without a choice.
    int answer;
};

class StartupLadderDeclined : public StartupLadderTest, public ::testing::WithParamInterface<DeclineCase> { };

TEST_P(StartupLadderDeclined, StopsAndLeavesEveryFileAsItWas)
{
    const DeclineCase& c = GetParam();
    c.setup(*this);
    const auto before = ladder::filesBelow(root.path());
    // Must be scripted before createModelContainer(), which asks during the call.
    alerts.answer(c.answer);
    auto ladder = makeLadder();

    auto opened = ladder.createModelContainer();

    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "Database recovery declined by user");
    // The list must hold exactly this one heading: after a refusal no second question follows.
    EXPECT_EQ(alerts.messages(), QStringList({c.alert}));
    auto after = ladder::filesBelow(root.path());
    // The snapshot is the one file the rescue may add, and only in its own folder.
    for (const QString& name : after.keys()) {
        // The keys are a separate list, so entries can be removed from the map while looping. A
        // file that was in the folder before the run is kept for the comparison, so changing or
        // losing it would still fail.
        if (name.startsWith("quorbi/Backups/") && !before.contains(name))
            after.remove(name);
    }
    // The folder itself may be new as well; where no snapshot was made, removing the absent entry
    // does nothing.
    after.remove("quorbi/Backups/");
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StartupLadderDeclined,
    ::testing::Values(DeclineCase{"NewerStoreAnsweredQuit",
                                  [](StartupLadderTest& fixture) { fixture.writeNewerStore({"Files"}); },
                                  "Database Recovery Required", 1},
                      DeclineCase{"NewerStoreClosedWithoutAnswer",
                                  [](StartupLadderTest& fixture) { fixture.writeNewerStore({"Files"}); },
                                  "Database Recovery Required", AlertPresenting::declined},
                      DeclineCase{"NotADatabase",
                                  [](StartupLadderTest& fixture) {
                                      fixture.makeFolder();
                                      QFile file(fixture.storePath);
                                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                      // 200 times 38 bytes, 7600 in all, and the beginning is not
                                      // the SQLite header, so the file is refused for its content
                                      // and not for being too short.
                                      file.write(QByteArray("these are not the bytes of a database\n").repeated(200));
                                  },
                                  "Database Migration Failed", 1},
                      DeclineCase{"FolderBlockedByAFile",
                                  [](StartupLadderTest& fixture) {
                                      // A plain file takes the very name the data folder needs, so
                                      // nothing below that path can be created.
                                      QFile file(fixture.folder);
                                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                      file.write("a file where the data folder belongs");
                                  },
                                  "Database Creation Failed", 1}),
    [](const ::testing::TestParamInfo<DeclineCase>& param) { return std::string(param.param.name); });

TEST_F(StartupLadderTest, AFileThatIsNotADatabaseIsMovedAsideWhole)
{
    makeFolder();
    const QByteArray garbage = QByteArray("these are not the bytes of a database\n").repeated(200);
    {
        // The block closes the file, so all its bytes are on disk before the ladder reads them.
        QFile file(storePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    auto ladder = makeLadder();

    {
        auto opened = ladder.createModelContainer();
        ASSERT_TRUE(opened) << opened.error().toStdString();
    }

    // With no answer scripted the ladder takes the reset, so this test covers the path that the
    // "NotADatabase" decline case stops.
    ASSERT_EQ(alerts.shown().size(), 1);
    const Alert& shown = alerts.shown().first().alert;
    EXPECT_EQ(shown.messageText, "Database Migration Failed");
    EXPECT_EQ(shown.informativeText,
              "Quorbi could not migrate your database and was unable to export your data.\n\n"
              "You can:\n1. Reset and start fresh (data will be lost)\n2. Quit and contact "
              "support");
    EXPECT_EQ(shown.style, Alert::Style::critical);
    EXPECT_EQ(shown.buttons, QStringList({"Reset Database", "Quit"}));
    // Every rung refuses it; the repair finds nothing it can open; the backup API cannot copy it.
    expectLinesStartWith(failureLines(),
                         {openFailedWithPlan, openFailedWithoutPlan, openFailedWithPlan, exportFailed, backupFailed});
    // Not copied, so not deleted: the file keeps every byte under the copy's name.
    EXPECT_EQ(ladder::bytesOf(folder + u'/' + backupName()), garbage);
    // A fresh current store now stands at the old path, next to the file moved aside.
    EXPECT_EQ(ladder::userVersion(storePath), 15);
    // The export failed, so there was nothing to restore and no news to give later.
    EXPECT_EQ(ladder.deferredAlert(), StartupLadder::DeferredAlert::none);
}

TEST_F(StartupLadderTest, AStoreFolderBlockedByAFileEndsWithTheCreationMessage)
{
    {
        QFile file(folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a file where the data folder belongs");
    }
    auto ladder = makeLadder();

    // Again no answer is scripted, so the ladder tries once more and fails. That is why the error
    // tells of the fresh container and not of a refusal by the user, while the alert is still
    // shown only once.
    auto opened = ladder.createModelContainer();

    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().startsWith("Could not create fresh ModelContainer: ")) << opened.error().toStdString();
    // The path below a plain file cannot exist, so the ladder must not take this for a damaged
    // store and offer a rescue.
    EXPECT_FALSE(ladder.storeExisted());
    ASSERT_EQ(alerts.shown().size(), 1);
    const Alert& shown = alerts.shown().first().alert;
    EXPECT_EQ(shown.messageText, "Database Creation Failed");
    EXPECT_EQ(shown.informativeText,
              "Quorbi could not create its database. This may indicate a file system permissions issue.");
    EXPECT_EQ(shown.style, Alert::Style::critical);
    EXPECT_EQ(shown.buttons, QStringList({"Try Again", "Quit"}));
    // Nothing existed, so nothing is repaired or rescued.
    expectLinesStartWith(failureLines(), {openFailedWithPlan});
    // The blocking file is not the program's to remove: it must survive the second attempt too.
    EXPECT_EQ(ladder::bytesOf(folder), QByteArray("a file where the data folder belongs"));
}

TEST_F(StartupLadderTest, RowsOnlyInTheWriteAheadLogReachTheCopyAndTheRestoredStore)
{
    // A writer that never checkpoints holds the store open while its three files are copied,
    // as a crash or a copy of a running program's folder leaves them.
    QTemporaryDir source;
    const QString sourcePath = source.filePath("default.store");
    ladder::writeStore(sourcePath, {"Files"});
    {
        // The files must be copied while this connection is open. Closing it would fold the log
        // into the main file and leave nothing to test.
        ladder::Sql writer(sourcePath);
        // Turns off the automatic checkpoint, so the writes below stay in the -wal file.
        writer.exec("PRAGMA wal_autocheckpoint = 0");
        writer.exec("INSERT INTO ZSHORTCUT (Z_PK, ZID, ZNAME, ZRINGINDEX, ZPOSITIONINRING, ZISSYSTEMACTION, "
                    "ZCREATEDAT, ZUPDATEDAT) VALUES (2, randomblob(16), 'Logged', 1, 1, 0, 700000000, 700000000)");
        // The stamp goes into the log as well. A ladder that read the main file alone would miss
        // both the row "Logged" and the fact that the store is newer.
        writer.exec("PRAGMA user_version = 16");
        makeFolder();
        for (const QString suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(sourcePath + suffix, storePath + suffix)) << suffix.toStdString();
    }
    // Guards the setup: with an empty or missing log the test would pass without showing anything.
    // QFileInfo gives 0 for a file that is not there.
    ASSERT_GT(QFileInfo(storePath + "-wal").size(), 0);
    auto ladder = makeLadder();

    {
        auto opened = ladder.createModelContainer();
        ASSERT_TRUE(opened) << opened.error().toStdString();
    }

    EXPECT_EQ(alerts.messages(), QStringList({"Database Recovery Required"}));
    const QString copy = folder + u'/' + backupName();
    EXPECT_EQ(ladder::shortcutNames(copy), QStringList({"Files", "Logged"}));
    EXPECT_EQ(ladder::userVersion(copy), 16);
    // The copy stands on its own: the logged row is inside it, not in a companion that could be
    // lost.
    EXPECT_FALSE(QFile::exists(copy + "-wal"));
    EXPECT_EQ(ladder::shortcutNames(storePath), QStringList({"Files", "Logged"}));
    EXPECT_FALSE(QFile::exists(storePath + "-wal"));
    EXPECT_FALSE(QFile::exists(storePath + "-shm"));
}

TEST_F(StartupLadderTest, AFailedRestoreKeepsTheSnapshotAndSaysWhereItIs)
{
    writeNewerStore({"Files", "Mail"});
    const QString backups = folder + "/Backups";
    // The folder is captured by value, so the factory holds its own copy whenever the ladder calls
    // it. The snapshots go below the store's folder, as with the ladder's own service.
    auto ladder = makeLadder([backups] { return std::make_unique<FailingRestore>(backups); });

    {
        auto opened = ladder.createModelContainer();
        ASSERT_TRUE(opened) << opened.error().toStdString();
    }

    expectLinesStartWith(failureLines(), {openFailedWithPlan, restoreFailed});
    // The prefix check above would accept more text after the message; this one demands the exact
    // line.
    EXPECT_EQ(failureLines().last(), restoreFailed);
    ASSERT_TRUE(ladder.snapshotPath());
    EXPECT_TRUE(QFile::exists(*ladder.snapshotPath()));
    // The reset went through, but the store is empty. The rows survive in two other places: the
    // snapshot and the copy checked next.
    EXPECT_EQ(ladder::shortcutNames(storePath), QStringList());
    EXPECT_EQ(ladder::shortcutNames(folder + u'/' + backupName()), QStringList({"Files", "Mail"}));
    EXPECT_EQ(ladder.deferredAlert(), StartupLadder::DeferredAlert::restoreFailed);

    QObject context;
    ladder.showDeferredAlert(&context);
    QCoreApplication::processEvents();
    // The recovery question and, once the loop has run, the bad news.
    ASSERT_EQ(alerts.shown().size(), 2);
    const Alert& failed = alerts.shown().last().alert;
    EXPECT_EQ(failed.messageText, "Data Could Not Be Restored");
    EXPECT_EQ(failed.informativeText,
              "Quorbi reset its database but could not read your data back.\n\nYour data is "
              "still in:\n"
                  + *ladder.snapshotPath() + "\n\nQuorbi starts with its default settings.");
    EXPECT_EQ(failed.buttons, QStringList({"OK"}));
}

TEST_F(StartupLadderTest, ADeferredAlertIsDroppedWithItsContext)
{
    writeNewerStore({"Files"});
    auto ladder = makeLadder();
    // The container is dropped at the end of this statement; the news waits in the ladder and does
    // not need the store open.
    ASSERT_TRUE(ladder.createModelContainer());
    ASSERT_EQ(ladder.deferredAlert(), StartupLadder::DeferredAlert::dataRestored);

    auto context = std::make_unique<QObject>();
    ladder.showDeferredAlert(context.get());
    // The context dies after the alert was queued and before the loop runs, as when the program
    // quits during start-up.
    context.reset();
    QCoreApplication::processEvents();

    // The one alert is the recovery question from createModelContainer(); the queued one never
    // appeared.
    EXPECT_EQ(alerts.shown().size(), 1);
}
