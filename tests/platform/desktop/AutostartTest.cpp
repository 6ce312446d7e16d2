// The autostart entry: written valid and atomically, recognised only when it runs this
// program, removed.
#include "platform/desktop/Autostart.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quorbi::desktop::Autostart;

namespace {

// Each test gets its own fixture object and so a fresh temporary directory, which is removed
// together with it. No entry exists at entryPath() until a test or the class under test puts one
// there.
class AutostartTest : public ::testing::Test {
protected:
    QString entryPath() const { return root.path() + "/config/autostart/quorbi.desktop"; }

    // Plants an entry by hand instead of through enable(), so isEnabled() can be tried on contents
    // that enable() would not write. An entry already there is truncated and replaced.
    void writeEntry(const QString& keys)
    {
        // QFile::open() creates the file but not its folders, so the folders have to exist first.
        QDir().mkpath(root.path() + "/config/autostart");
        QFile file(entryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[Desktop Entry]\n" + keys + "\n").toUtf8());
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(AutostartTest, EnableWritesAValidEntryThatRunsThisProgram)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (run scripts/bootstrap)";

    // The second path holds a space, a dollar sign, quotes and a backslash, which need quoting in
    // an Exec line. isEnabled() has to undo that quoting to recognise the program again.
    for (const QString& program :
         {QStringLiteral("/usr/bin/quorbi"), QStringLiteral("/opt/My Apps/quorbi $1 \"x\"\\")}) {
        const Autostart autostart(entryPath(), program);
        // This holds on the second round too, because the first one ends with the entry removed.
        EXPECT_FALSE(autostart.isEnabled());
        ASSERT_TRUE(autostart.enable());
        EXPECT_TRUE(autostart.isEnabled()) << program.toStdString();

        QProcess validate;
        validate.start(validator, {entryPath()});
        ASSERT_TRUE(validate.waitForFinished());
        // The message is evaluated only when the comparison fails, so after a success the output
        // is still unread for the next check.
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        EXPECT_TRUE(validate.readAllStandardOutput().isEmpty());

        QFile file(entryPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The newlines on both sides make this match a whole line and not a part of a longer key
        // or value.
        EXPECT_TRUE(text.contains(QLatin1String("\nType=Application\n")));
        EXPECT_TRUE(text.contains(QLatin1String("\nX-GNOME-Autostart-enabled=true\n")));
        // QDir::Hidden is needed to see names with a leading dot, which the listing would
        // otherwise leave out.
        EXPECT_TRUE(QDir(root.path() + "/config/autostart").entryList(QDir::Files | QDir::Hidden).size() == 1)
            << "no temporary file is left beside the entry";

        ASSERT_TRUE(autostart.disable());
        EXPECT_FALSE(QFile::exists(entryPath()));
        EXPECT_FALSE(autostart.isEnabled());
        EXPECT_TRUE(autostart.disable()) << "an entry that is not there is already removed";
    }
}

TEST_F(AutostartTest, OnlyAShownEntryThatRunsThisProgramCountsAsEnabled)
{
    const Autostart autostart(entryPath(), QStringLiteral("/usr/bin/quorbi"));
    struct Case {
        QString keys;
        bool enabled;
    };
    // An entry counts with the program plain or quoted and with arguments after it. It does not
    // count when it is hidden, runs another path, has no Exec line or is not an application.
    const Case cases[] = {
        {"Type=Application\nName=Quorbi\nExec=/usr/bin/quorbi", true},
        {"Type=Application\nName=Quorbi\nExec=\"/usr/bin/quorbi\" --hidden", true},
        {"Type=Application\nName=Quorbi\nExec=/usr/bin/quorbi\nHidden=true", false},
        {"Type=Application\nName=Quorbi\nExec=/old/place/quorbi", false},
        {"Type=Application\nName=Quorbi", false},
        {"Type=Link\nName=Quorbi\nExec=/usr/bin/quorbi", false},
    };
    for (const Case& c : cases) {
        // The same Autostart object is asked after each rewrite, so the answer has to come from
        // the file as it is now.
        writeEntry(c.keys);
        EXPECT_EQ(autostart.isEnabled(), c.enabled) << c.keys.toStdString();
    }

    writeEntry("Type=Application\nName=Quorbi\nExec=/old/place/quorbi");
    ASSERT_TRUE(autostart.enable());
    EXPECT_TRUE(autostart.isEnabled()) << "the entry of a moved program is rewritten";
}

TEST_F(AutostartTest, FailuresCarryTheFileErrorsText)
{
    // A plain file stands where the path needs a folder, so the folders for the entry cannot be
    // created, whatever the user's rights.
    QFile blocker(root.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Autostart blocked(root.path() + "/not-a-folder/autostart/quorbi.desktop", QStringLiteral("/usr/bin/quorbi"));
    const auto enabled = blocked.enable();
    ASSERT_FALSE(enabled);
    EXPECT_FALSE(enabled.error().isEmpty());

    QDir().mkpath(entryPath()); // a folder where the entry belongs cannot be removed as a file
    const Autostart occupied(entryPath(), QStringLiteral("/usr/bin/quorbi"));
    EXPECT_FALSE(occupied.isEnabled());
    const auto disabled = occupied.disable();
    ASSERT_FALSE(disabled);
    EXPECT_FALSE(disabled.error().isEmpty());
    // The folder blocks writing as well as removal: a file cannot take the place of a directory.
    const auto rewritten = occupied.enable();
    ASSERT_FALSE(rewritten);
    EXPECT_FALSE(rewritten.error().isEmpty());
}

TEST(AutostartLocation, IsTheUsersAutostartFolder)
{
    // The expected path is built from the environment of the test run, so XDG_CONFIG_HOME must be
    // set there.
    EXPECT_EQ(Autostart::defaultFilePath(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/quorbi.desktop");
}
