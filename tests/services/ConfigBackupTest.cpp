// The rotating backups of the configuration file: naming, the free-name rule, pruning by date,
// what pruning never touches, and how a failed deletion stops it. Real files in a private home.
#include "ConfigServiceFixture.h"

#include "QtPrinters.h"

#include "platform/log/LogStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

using namespace quorbi;

namespace {

// Checks how the service copies the configuration file into a backup folder under a UTC time stamp
// and deletes the oldest copies beyond a limit. createConfigBackup copies and prunes in one call,
// while pruneConfigBackups is also called directly with a limit of its own. Age is taken from the
// birth time where the file system keeps one and from the modification time elsewhere, so the
// helpers create backups whose two dates agree, and single tests then set them against each other.
// The results are read from the folder's contents and from the log of deletions.
const QString prefix = QStringLiteral(".quorbirc-backup-");

void setModificationTime(const QString& path, qint64 secondsSinceEpoch)
{
    // utimensat takes the access time first and the modification time second; both get the same
    // value. With AT_SYMLINK_NOFOLLOW a link's own times are set and not those of its target.
    const struct timespec times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

bool hasBirthTimes(const QString& path)
{
    // Qt gives an invalid date when the birth time is not available, so this has to be asked about
    // an existing file on the file system in use.
    return QFileInfo(path).birthTime().isValid();
}

class ConfigBackupTest : public ConfigServiceTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(backupFolder()));
        // Backups made by makeBackups contain their own name, so the content "current" identifies
        // a copy made by the service.
        writeFile(configPath(), "current");
    }

    // Creates the entries in the order given, oldest first, far enough apart that their birth
    // times differ, and with modification times in the same order: whichever date the file
    // system keeps, the order is the same.
    void makeBackups(const QStringList& names)
    {
        qint64 time = 1700000000;
        for (const QString& name : names) {
            const QString path = QDir(backupFolder()).filePath(name);
            writeFile(path, name.toUtf8());
            setModificationTime(path, time);
            // The first file gets 1700000000, the second 1700000060, and so on in the order given.
            time += 60;
            // A birth time cannot be set afterwards the way a modification time can, so only real
            // waiting keeps two of them apart.
            QThread::msleep(15);
        }
    }

    QStringList deletedLog() const
    {
        QStringList lines;
        for (const QString& line : logged("config")) {
            // mid(20) cuts off exactly this text, which is 20 characters long; the two must change
            // together. The lines keep the order of the deletions.
            if (line.startsWith("Deleted old backup: "))
                lines << line.mid(20);
        }
        return lines;
    }

    static QStringList numbered(int count)
    {
        QStringList names;
        // The number is padded to two digits, old-00, old-01 and so on, which makes the order of
        // names the order of age as well, old-00 being the oldest.
        for (int i = 0; i < count; ++i)
            names << prefix + QStringLiteral("old-%1").arg(i, 2, 10, QLatin1Char('0'));
        return names;
    }
};

} // namespace

TEST_F(ConfigBackupTest, TheFirstBackupCreatesTheFolderAndHoldsTheFile)
{
    // SetUp has already made the folder, so it is removed to let the service create it.
    QDir(backupFolder()).removeRecursively();

    ASSERT_TRUE(service().createConfigBackup(configPath()).ok());

    EXPECT_EQ(backupNames(), QStringList{prefix + "20250314T10-15-30"});
    EXPECT_EQ(readFile(backupFolder() + "/" + prefix + "20250314T10-15-30"), QByteArray("current"));
    EXPECT_TRUE(logged("config").contains("Created backup at: " + backupFolder() + "/" + prefix + "20250314T10-15-30"));
    EXPECT_TRUE(deletedLog().isEmpty());
}

TEST_F(ConfigBackupTest, TheStampIsUtcWithoutColonsWhateverTheClocksZone)
{
    // 15:15:30 at five hours ahead of UTC is 10:15:30 in UTC, which gives the same stamp as in the
    // test before.
    clock.set(QDateTime(QDate(2025, 3, 14), QTime(15, 15, 30), Qt::OffsetFromUTC, 5 * 3600));

    ASSERT_TRUE(service().createConfigBackup(configPath()).ok());

    EXPECT_EQ(backupNames(), QStringList{prefix + "20250314T10-15-30"});
}

TEST_F(ConfigBackupTest, ATakenNameGetsTheNextFreeSuffixAndNothingIsOverwritten)
{
    // The plain name and suffix 2 are taken, so the copy must go to suffix 3. Suffixes begin at 2,
    // the plain name being the first.
    makeBackups({prefix + "20250314T10-15-30", prefix + "20250314T10-15-30-2"});

    ASSERT_TRUE(service().createConfigBackup(configPath()).ok());

    EXPECT_EQ(readFile(backupFolder() + "/" + prefix + "20250314T10-15-30"), (prefix + "20250314T10-15-30").toUtf8());
    EXPECT_EQ(readFile(backupFolder() + "/" + prefix + "20250314T10-15-30-3"), QByteArray("current"));
}

TEST_F(ConfigBackupTest, TheNewestTenStayAndOnlyBackupsCount)
{
    // The new backup counts towards the ten: 9 and 1 make 10 and none goes, 10 and 1 lose one, 12
    // and 1 lose three. Deletions run from the newest of the surplus to the oldest, so old-02 is
    // logged before old-00.
    const struct {
        const char* what;
        int existing;
        QStringList deleted;
    } cases[] = {
        {"nine before", 9, {}},
        {"ten before", 10, {prefix + "old-00"}},
        {"twelve before", 12, {prefix + "old-02", prefix + "old-01", prefix + "old-00"}},
    };
    for (const auto& c : cases) {
        QDir(backupFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(backupFolder()));
        log::LogStore::shared().clear();
        makeBackups(numbered(c.existing));
        // Neither counted nor touched, hidden or not.
        writeFile(backupFolder() + "/.other-hidden", "x");
        writeFile(backupFolder() + "/notes.txt", "x");
        writeFile(backupFolder() + "/quorbirc-backup-without-dot", "x");

        ASSERT_TRUE(service().createConfigBackup(configPath()).ok()) << c.what;

        EXPECT_EQ(deletedLog(), c.deleted) << c.what;
        const QStringList left = backupNames();
        // The pattern wants the leading dot, so the three other files stay out of the count.
        EXPECT_EQ(left.filter(QRegularExpression("^\\.quorbirc-backup-")).size(), std::min(c.existing + 1, 10))
            << c.what;
        for (const char* other : {".other-hidden", "notes.txt", "quorbirc-backup-without-dot"})
            EXPECT_TRUE(left.contains(QString::fromLatin1(other))) << c.what << ": " << other;
        EXPECT_TRUE(left.contains(prefix + "20250314T10-15-30")) << c.what;
    }
}

TEST_F(ConfigBackupTest, AnUndatedBackupIsTheFirstToGo)
{
    makeBackups(numbered(9));
    // A link to nothing has neither a birth nor a modification time.
    ASSERT_TRUE(QFile::link(backupFolder() + "/gone", backupFolder() + "/" + prefix + "dangling"));

    ASSERT_TRUE(service().createConfigBackup(configPath()).ok());

    // Nine dated backups, the link and the new copy make eleven, so one has to go. It is the link
    // without a date and not old-00, the oldest of the dated ones.
    EXPECT_EQ(deletedLog(), QStringList{prefix + "dangling"});
    EXPECT_TRUE(backupNames().contains(prefix + "old-00"));
}

TEST_F(ConfigBackupTest, AFailedDeletionStopsThePruningAndIsReported)
{
    makeBackups({prefix + "a-oldest"});
    // A folder named like a backup with something in it cannot be deleted as one.
    const QString folder = backupFolder() + "/" + prefix + "b-folder";
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    // Creating the inner folder changed this folder's modification time, so it is set only
    // afterwards. 1700000030 lies after a-oldest and before the two newer files.
    setModificationTime(folder, 1700000030);
    QThread::msleep(15);
    makeBackups({prefix + "c-newer", prefix + "d-newest"});
    // makeBackups dates its files from the same start; put them after the folder.
    setModificationTime(backupFolder() + "/" + prefix + "c-newer", 1700000100);
    setModificationTime(backupFolder() + "/" + prefix + "d-newest", 1700000200);

    // With a limit of 1 only d-newest may stay. Going from newer to older, c-newer is deleted,
    // b-folder fails, and a-oldest is never reached although it is the oldest.
    const auto pruned = service().pruneConfigBackups(backupFolder(), 1);

    ASSERT_FALSE(pruned.ok());
    EXPECT_TRUE(pruned.error().contains(prefix + "b-folder")) << pruned.error().toStdString();
    EXPECT_EQ(deletedLog(), QStringList{prefix + "c-newer"});
    EXPECT_EQ(backupNames(), (QStringList{prefix + "a-oldest", prefix + "b-folder", prefix + "d-newest"}));
    EXPECT_TRUE(QFileInfo::exists(folder + "/inside"));
}

TEST_F(ConfigBackupTest, AFolderThatCannotBeListedIsAnError)
{
    // Two different failures: a folder that does not exist, and a path that exists but is a plain
    // file.
    EXPECT_FALSE(service().pruneConfigBackups(homeFile("no-such-folder"), 10).ok());
    writeFile(homeFile("plain-file"), "x");
    EXPECT_FALSE(service().pruneConfigBackups(homeFile("plain-file"), 10).ok());
}

TEST_F(ConfigBackupTest, BirthTimeDecidesWhereTheFileSystemKeepsIt)
{
    makeBackups({prefix + "born-first", prefix + "born-second"});
    if (!hasBirthTimes(backupFolder() + "/" + prefix + "born-first"))
        GTEST_SKIP() << "this file system keeps no birth times";
    // The file born first now has the later modification time, so the two dates disagree and the
    // survivor shows which one was used.
    setModificationTime(backupFolder() + "/" + prefix + "born-first", 1800000000);

    ASSERT_TRUE(service().pruneConfigBackups(backupFolder(), 1).ok());

    EXPECT_EQ(backupNames(), QStringList{prefix + "born-second"});
}

TEST_F(ConfigBackupTest, ModificationTimeDecidesWhereThereIsNoBirthTime)
{
    makeBackups({prefix + "first", prefix + "second"});
    if (hasBirthTimes(backupFolder() + "/" + prefix + "first"))
        GTEST_SKIP() << "this file system keeps birth times";
    // The same change as in the test before, with the opposite outcome: without birth times it
    // makes the first file the newest. Each of the two tests skips itself where the other applies.
    setModificationTime(backupFolder() + "/" + prefix + "first", 1800000000);

    ASSERT_TRUE(service().pruneConfigBackups(backupFolder(), 1).ok());

    EXPECT_EQ(backupNames(), QStringList{prefix + "first"});
}
