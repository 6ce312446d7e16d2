// From a running program back to its desktop entry: by the window class it carries and by the
// executable that runs it.
#include "platform/workspace/AppResolver.h"

#include "support/DesktopFixture.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using quorbi::DesktopFixture;
using quorbi::workspace::AppResolver;
using quorbi::workspace::DesktopEntries;

namespace {

class ReverseLookupTest : public ::testing::Test {
protected:
    ReverseLookupTest()
    {
        const QString app = QStringLiteral("Type=Application\nName=");
        DesktopFixture::writeEntry(user(), "org.example.Editor", app + "Editor\nExec=editor %F\nStartupWMClass=Ed");
        DesktopFixture::writeEntry(user(), "ed", app + "Plain ed\nExec=ed");
        DesktopFixture::writeEntry(user(), "org.example.Mail",
                                   app + "Mail\nExec=env LANG=C GDK_BACKEND=x11 " + program("mail-client") + " %u");
        DesktopFixture::writeEntry(user(), "python-one", app + "One\nExec=" + program("python9") + " one.py");
        DesktopFixture::writeEntry(user(), "python-two", app + "Two\nExec=" + program("python9") + " two.py");
        DesktopFixture::writeEntry(user(), "hidden-tool", app + "Hidden\nExec=hidden-tool\nNoDisplay=true");
        DesktopFixture::writeEntry(system(), "kde/konsole", app + "Konsole\nExec=" + program("konsole"));
        DesktopFixture::writeEntry(system(), "Second", app + "Second (system)\nExec=second\nStartupWMClass=Ed");
        DesktopFixture::writeEntry(system(), "broken", app + "Broken\nExec=\"unterminated");
        // A link to the program, as /usr/bin/x-www-browser is to a browser.
        QFile::link(program("mail-client"), root.path() + "/bin/mail-link");
    }

    QString user() const { return root.path() + "/user"; }
    QString system() const { return root.path() + "/system"; }
    QString applications(const QString& data) const { return data + "/applications"; }
    // An executable file of this name in the test's bin folder.
    QString program(const QString& name) const
    {
        QDir().mkpath(root.path() + "/bin");
        const QString path = root.path() + "/bin/" + name;
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return path;
    }
    AppResolver resolver() const { return AppResolver(DesktopEntries({applications(user()), applications(system())})); }

    static QString idOf(const std::optional<quorbi::workspace::DesktopEntry>& entry)
    {
        return entry ? entry->id : QStringLiteral("(none)");
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(ReverseLookupTest, AWindowClassFindsStartupWMClassFirstThenTheFileName)
{
    struct Case {
        QString instance;
        QString windowClass;
        QString id;
    };
    const Case cases[] = {
        {"ed", "Ed", "org.example.Editor"}, // StartupWMClass beats the file name "ed"
        {"Ed", "Other", "org.example.Editor"}, // the instance name when the class says nothing
        {"ed", "Nothing", "ed"}, // file name of the instance
        {"x", "KONSOLE", "kde-konsole"}, // file name in a subfolder, any case
        {"x", "org.example.mail", "org.example.Mail"},
        {"", "", "(none)"},
        {"hidden-tool", "Hidden-Tool", "(none)"}, // an entry no menu shows is not a running program's
        {"unknown", "Unknown", "(none)"},
    };
    const AppResolver apps = resolver();
    for (const Case& c : cases)
        EXPECT_EQ(idOf(apps.findByWindowClass(c.instance, c.windowClass)), c.id) << c.instance.toStdString();
}

TEST_F(ReverseLookupTest, AnExecutableFindsTheOneEntryThatRunsIt)
{
    struct Case {
        QString executable;
        QString id;
    };
    const Case cases[] = {
        {program("mail-client"), "org.example.Mail"}, // past "env" and its assignments
        {root.path() + "/bin/mail-link", "org.example.Mail"},
        {program("konsole"), "kde-konsole"},
        {program("python9"), "(none)"}, // two entries run it
        {program("unlisted"), "(none)"},
        {root.path() + "/bin/missing", "(none)"},
        {QString(), "(none)"},
    };
    const AppResolver apps = resolver();
    for (const Case& c : cases)
        EXPECT_EQ(idOf(apps.findByExecutable(c.executable)), c.id) << c.executable.toStdString();
}

TEST_F(ReverseLookupTest, AnEntryInstalledLaterIsFound)
{
    const AppResolver apps = resolver();
    EXPECT_FALSE(apps.findByWindowClass("fresh", "Fresh"));
    DesktopFixture::writeEntry(user(), "fresh", "Type=Application\nName=Fresh\nExec=fresh");
    // Installing changes the folder; its time is set apart from the first reading, whatever
    // the file system's clock granularity.
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(applications(user())).constData(), &info), 0);
    const utimbuf later{info.st_atime, info.st_mtime + 10};
    ASSERT_EQ(::utime(QFile::encodeName(applications(user())).constData(), &later), 0);

    EXPECT_EQ(idOf(apps.findByWindowClass("fresh", "Fresh")), QStringLiteral("fresh"));
    // Copies of a resolver share what it has read.
    const AppResolver copy = apps;
    EXPECT_EQ(idOf(copy.findByWindowClass("fresh", "Fresh")), QStringLiteral("fresh"));
}
