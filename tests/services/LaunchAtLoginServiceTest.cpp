// Launch at login over the autostart entry: what each call does and logs.
#include "services/LaunchAtLoginService.h"

#include "LaunchTestSupport.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Runs the service on an autostart entry inside a temporary folder, so the user's own autostart
// folder is not touched. The entry file is the state: isEnabled() is checked before and after
// enable() and disable() have written or removed it. Outcomes are read from the return values, the
// file and the lines logged under "launch-at-login".
class LaunchAtLoginServiceTest : public ::testing::Test {
protected:
    // The log store is shared by the whole process, so lines from earlier tests would otherwise be
    // counted here.
    LaunchAtLoginServiceTest() { log::LogStore::shared().clear(); }

    // The "autostart" folder does not exist at first, so enable() has to create it as well as the
    // file.
    QString entryPath() const { return root.path() + "/autostart/quorbi.desktop"; }
    QStringList logged() const { return loggedLines(QStringLiteral("launch-at-login")); }

    QTemporaryDir root;
};

} // namespace

TEST_F(LaunchAtLoginServiceTest, EnableWritesTheEntryOnceAndDisableRemovesIt)
{
    LaunchAtLoginService service(desktop::Autostart(entryPath(), QStringLiteral("/usr/bin/quorbi")));
    EXPECT_FALSE(service.isEnabled());
    // Disabling what is not enabled counts as success and is told apart only by its log line.
    EXPECT_TRUE(service.disable());
    EXPECT_EQ(logged(), QStringList{"Launch at login already disabled"});

    EXPECT_TRUE(service.enable());
    EXPECT_TRUE(service.isEnabled());
    const auto written = QFileInfo(entryPath()).lastModified();
    EXPECT_TRUE(service.enable()) << "already enabled: nothing is written";
    // A new QFileInfo is needed to read the time from disk again, since an existing one may answer
    // from its cache.
    EXPECT_EQ(QFileInfo(entryPath()).lastModified(), written);

    log::LogStore::shared().clear();
    EXPECT_TRUE(service.disable());
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_EQ(logged(), QStringList{"Successfully disabled launch at login"});
}

TEST_F(LaunchAtLoginServiceTest, FailuresAreLoggedWithTheFileErrorAndAnsweredFalse)
{
    // A plain file where a folder is needed makes the path impossible to create, even for root,
    // whom permission bits would not stop.
    QFile blocker(root.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    LaunchAtLoginService blocked(
        desktop::Autostart(root.path() + "/blocked/autostart/quorbi.desktop", QStringLiteral("/usr/bin/quorbi")));
    EXPECT_FALSE(blocked.enable());
    ASSERT_EQ(logged().size(), 1);
    EXPECT_TRUE(logged().first().startsWith(QLatin1String("Failed to enable launch at login: ")));
    // Being longer than the prefix proves that some error text follows, without tying the test to
    // its wording.
    EXPECT_GT(logged().first().size(), QStringLiteral("Failed to enable launch at login: ").size());
}

TEST_F(LaunchAtLoginServiceTest, AnEntryLeftByAMovedProgramIsNotEnabledAndIsRewritten)
{
    QDir().mkpath(root.path() + "/autostart");
    QFile old(entryPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Desktop Entry]\nType=Application\nName=Quorbi\nExec=/old/place/quorbi\n");
    // Closing flushes the text, so the service reads a complete entry.
    old.close();

    LaunchAtLoginService service(desktop::Autostart(entryPath(), QStringLiteral("/usr/bin/quorbi")));
    // The entry's Exec names another program path than the service's own, so its mere existence
    // does not count as enabled. Disabling leaves such a file in place, while enabling replaces
    // it.
    EXPECT_FALSE(service.isEnabled());
    EXPECT_TRUE(service.disable()) << "not ours: already disabled";
    EXPECT_TRUE(QFile::exists(entryPath()));
    EXPECT_TRUE(service.enable());
    EXPECT_TRUE(service.isEnabled());
}
