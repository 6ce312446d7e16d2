/*
 * Runs touchpad discovery and the reader on temporary directories in place of the system's device
 * directory. SystemTouchpadDiscovery lists the event nodes, and TouchpadReader opens them and
 * collects a message for each one that fails. The tests keep three outcomes apart: a missing
 * directory stops load(), one that cannot be listed gives a reader whose createList() has no
 * value, and unreadable nodes give an empty list with problems.
 */
#include "platform/touch/TouchpadReader.h"
#include "platform/touch/SystemTouchpadDiscovery.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorbi;
using namespace quorbi::touch;

namespace {

// Opening for writing creates the file, and the destructor closes it.
void touchFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Reduces candidates to their paths, so that one vector comparison checks both content and order.
std::vector<QString> paths(const std::vector<TouchpadCandidate>& candidates)
{
    std::vector<QString> result;
    for (const TouchpadCandidate& candidate : candidates)
        result.push_back(candidate.path);
    return result;
}

} // namespace

TEST(SystemTouchpadDiscovery, ListsEventNodesInNumericOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sorted as text, event10 would come before event2. The names "event" and "eventX" have the
    // prefix but no number, and must be left out like mouse0 and js0.
    for (const char* name : {"event10", "event2", "mouse0", "event", "eventX", "js0", "event1"})
        touchFile(dir.filePath(QString::fromLatin1(name)));

    const SystemTouchpadDiscovery discovery(dir.path(), false);
    QString reason;
    EXPECT_TRUE(discovery.isAvailable(&reason));
    const auto candidates = discovery.candidates(&reason);
    ASSERT_TRUE(candidates.has_value()) << reason.toStdString();
    EXPECT_EQ(paths(*candidates),
              (std::vector<QString>{dir.filePath("event1"), dir.filePath("event2"), dir.filePath("event10")}));
    for (const TouchpadCandidate& candidate : *candidates)
        EXPECT_FALSE(candidate.knownTouchpad);
}

TEST(SystemTouchpadDiscovery, SaysWhyThereIsNothingToList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // No device directory at all: the interface is missing, not merely empty.
    const SystemTouchpadDiscovery missing(dir.filePath("input"), false);
    QString reason;
    EXPECT_FALSE(missing.isAvailable(&reason));
    EXPECT_EQ(reason, dir.filePath("input") + " does not exist");

    // Present but not listable.
    touchFile(dir.filePath("input"));
    const SystemTouchpadDiscovery notADirectory(dir.filePath("input"), false);
    // The path exists, which is enough to be available; only listing it shows that it is no
    // directory.
    EXPECT_TRUE(notADirectory.isAvailable(&reason));
    // Cleared so that the text checked below can only come from candidates().
    reason.clear();
    EXPECT_FALSE(notADirectory.candidates(&reason).has_value());
    EXPECT_EQ(reason, dir.filePath("input") + ": Not a directory");

    // Listable and empty.
    ASSERT_TRUE(QDir(dir.path()).mkdir("empty"));
    const auto none = SystemTouchpadDiscovery(dir.filePath("empty"), false).candidates(&reason);
    // An empty list is a valid answer, distinct from the missing value that reports a failure.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(TouchpadReader, LoadFailsWithoutTheDeviceDirectory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString reason;
    EXPECT_EQ(TouchpadReader::load(std::make_unique<SystemTouchpadDiscovery>(dir.filePath("none"), false), &reason),
              nullptr);
    EXPECT_EQ(reason, dir.filePath("none") + " does not exist");
}

TEST(TouchpadReader, NodesThatCannotBeReadAreReportedAndLeftOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file answers no input ioctl; a fifo opens but is no device either.
    touchFile(dir.filePath("event0"));
    // No writer ever opens this FIFO, so a blocking read-only open would hang the test here.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("event1")).constData(), 0600), 0);
    // A node that disappeared between listing and opening.
    QFile::link(dir.filePath("gone"), dir.filePath("event2"));

    QString reason;
    // Loading succeeds because the directory exists; the bad nodes come to light in createList().
    auto reader = TouchpadReader::load(std::make_unique<SystemTouchpadDiscovery>(dir.path(), false), &reason);
    ASSERT_NE(reader, nullptr) << reason.toStdString();
    QStringList problems;
    const auto devices = reader->createList(&problems);
    // Nodes that fail do not make the listing fail: the list has a value and is empty, and there
    // is one problem per node, in numeric order.
    ASSERT_TRUE(devices.has_value());
    EXPECT_TRUE(devices->empty());
    EXPECT_EQ(problems,
              QStringList({dir.filePath("event0") + ": Inappropriate ioctl for device",
                           dir.filePath("event1") + ": Inappropriate ioctl for device",
                           dir.filePath("event2") + ": No such file or directory"}));
}

TEST(TouchpadReader, UnlistableDirectoryGivesNoList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touchFile(dir.filePath("input"));
    QString reason;
    auto reader =
        TouchpadReader::load(std::make_unique<SystemTouchpadDiscovery>(dir.filePath("input"), false), &reason);
    // A plain file passes the availability check, so the failure must come from createList(), with
    // the discovery's reason passed on as the only problem.
    ASSERT_NE(reader, nullptr);
    QStringList problems;
    EXPECT_FALSE(reader->createList(&problems).has_value());
    EXPECT_EQ(problems, QStringList({dir.filePath("input") + ": Not a directory"}));
}
