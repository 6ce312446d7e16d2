// Walking applications folders: precedence, masking, subfolder IDs and what a menu leaves out.
#include "platform/workspace/DesktopEntries.h"

#include "support/DesktopFixture.h"

#include "QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using quorbi::DesktopFixture;
using quorbi::workspace::DesktopEntries;

namespace {

// The three folders overlap on purpose. The same ID turns up in more than one of them under a
// different name, so the name that comes back tells which folder answered.
class DesktopEntriesTest : public ::testing::Test {
protected:
    DesktopEntriesTest()
    {
        // The text ends in "Name=", so each call appends the name first and puts further keys
        // after a newline.
        const QString app = QStringLiteral("Type=Application\nExec=true\nName=");
        DesktopFixture::writeEntry(user(), "org.example.Editor", app + "Editor (user)\nNoDisplay=true");
        DesktopFixture::writeEntry(user(), "org.example.Notes", app + "Notes (user)\nIcon=notes");
        DesktopFixture::writeEntry(system1(), "org.example.Editor", app + "Editor (system)");
        DesktopFixture::writeEntry(system1(), "org.example.Notes", app + "Notes (system)");
        // An entry in a subfolder gets its path joined with dashes as its ID, so this one is
        // "kde-konsole". It therefore competes with the plain file of that name in system2 below,
        // and wins because system1 comes first.
        DesktopFixture::writeEntry(system1(), "kde/konsole", app + "Konsole");
        DesktopFixture::writeEntry(system1(), "kde/deeper/tool", app + "Tool");
        DesktopFixture::writeEntry(system1(), ".hidden/secret", app + "Secret");
        DesktopFixture::writeEntry(system1(), ".dotted", app + "Dotted");
        DesktopFixture::writeEntry(system1(), "link", "Type=Link\nName=Link\nURL=https://example.com");
        DesktopFixture::writeEntry(system1(), "gone", app + "Gone\nHidden=true");
        DesktopFixture::writeEntry(system1(), "elsewhere", app + "Elsewhere\nOnlyShowIn=GNOME;KDE;");
        // OnlyShowIn and NotShowIn are matched against the desktop name QuorbiTest. This entry is
        // listed because one of its two names matches, while "elsewhere" names only other desktops
        // and stays out of the menu.
        DesktopFixture::writeEntry(system1(), "ours", app + "Ours\nOnlyShowIn=GNOME;QuorbiTest;");
        DesktopFixture::writeEntry(system1(), "notours", app + "Not ours\nNotShowIn=QuorbiTest;");
        DesktopFixture::writeEntry(system1(), "uninstalled", app + "Uninstalled\nTryExec=/nonexistent/program");
        DesktopFixture::writeEntry(system1(), "installed", app + "Installed\nTryExec=sh");
        DesktopFixture::writeEntry(system1(), "garbage", "this is not a key file");
        DesktopFixture::writeEntry(system2(), "gone", app + "Gone (lower)");
        DesktopFixture::writeEntry(system2(), "kde-konsole", app + "Konsole (lower)");
        DesktopFixture::writeEntry(system2(), "org.example.Viewer", app + "Viewer");
    }

    QString user() const { return root.path() + "/user"; }
    QString system1() const { return root.path() + "/system1"; }
    QString system2() const { return root.path() + "/system2"; }
    DesktopEntries entries() const
    {
        // The order of the folders is their precedence. The last one is never created, so each
        // test also shows that a folder that does not exist is tolerated.
        return DesktopEntries({user() + "/applications", system1() + "/applications", system2() + "/applications",
                               root.path() + "/missing/applications"});
    }

    QTemporaryDir root;
};

// Flattens entries to "id=name" texts, so a single comparison checks the order, the IDs and the
// folder each entry came from.
QStringList names(const std::vector<quorbi::workspace::DesktopEntry>& entries)
{
    QStringList list;
    for (const auto& entry : entries)
        list << entry.id + u'=' + entry.name;
    return list;
}

} // namespace

TEST_F(DesktopEntriesTest, TheFirstEntryOfAnIdWinsAndASkippedOneStillMasksTheRest)
{
    const auto scanned = entries().scan();
    // Results follow the folder order and are sorted by ID within a folder: Notes from user, four
    // from system1, then Viewer. Editor is absent although system1 has a visible one, because the
    // user's NoDisplay entry has already claimed the ID.
    EXPECT_EQ(names(scanned),
              (QStringList{"org.example.Notes=Notes (user)", "installed=Installed", "kde-deeper-tool=Tool",
                           "kde-konsole=Konsole", "ours=Ours", "org.example.Viewer=Viewer"}));
    // Stops here on an empty result, since front() on an empty vector is undefined.
    ASSERT_FALSE(scanned.empty());
    EXPECT_EQ(scanned.front().filePath, user() + "/applications/org.example.Notes.desktop");
    EXPECT_EQ(scanned.front().folder, user() + "/applications");
    EXPECT_EQ(scanned.front().icon, QStringLiteral("notes"));
    EXPECT_EQ(scanned.front().exec, QStringLiteral("true"));
}

TEST_F(DesktopEntriesTest, FindingAnIdIgnoresWhatOnlyMenusCareAbout)
{
    const DesktopEntries all = entries();
    struct Case {
        QString id;
        QString name; // empty: nothing
    };
    const Case cases[] = {
        {"org.example.Editor", "Editor (user)"}, // NoDisplay still launches
        {"elsewhere", "Elsewhere"},
        {"kde-konsole", "Konsole"},
        {"kde-deeper-tool", "Tool"},
        {"gone", ""}, // Hidden masks the lower entry
        {"uninstalled", ""},
        {"link", ""},
        {"garbage", ""},
        {"nothing", ""},
        {"", ""},
        {"../system2/applications/gone", ""},
        {".dotted", ""},
    };
    for (const Case& c : cases) {
        const auto found = all.find(c.id);
        // A null QString compares equal to an empty one, so a failed find matches the cases whose
        // name is "".
        EXPECT_EQ(found ? found->name : QString(), c.name) << c.id.toStdString();
    }
}

TEST(DesktopEntryIds, RejectTextsThatCannotBeIds)
{
    EXPECT_TRUE(DesktopEntries::isValidId(QStringLiteral("org.gnome.Nautilus")));
    EXPECT_TRUE(DesktopEntries::isValidId(QStringLiteral("firefox-esr")));
    // Separators, a leading dot and control characters are refused, and so is the empty text.
    for (const QString& bad : {QString(), QStringLiteral("a/b"), QStringLiteral(".hidden"), QStringLiteral("tab\there"),
                               QStringLiteral("nul\x01"), QStringLiteral("line\nbreak")})
        EXPECT_FALSE(DesktopEntries::isValidId(bad)) << bad.toStdString();
}
