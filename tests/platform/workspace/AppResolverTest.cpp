// Resolving identifiers: entries, aliases, the default handlers behind roles, and the terminal.
#include "platform/workspace/AppResolver.h"

#include "support/WorkspaceFixture.h"
#include "support/DesktopFixture.h"

#include "QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorbi;
using quorbi::workspace::AppResolver;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old state is read in the initializers, before the body overwrites the variable.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // Whether the variable was set is remembered separately, because an unset and an empty
        // variable both read as empty bytes. Putting back an empty value in place of an unset one
        // would change the environment for later tests.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept and it is used again in the destructor, so the name must outlive
    // the object, as a string literal does.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class AppResolverTest : public ::testing::Test {
protected:
    void SetUp() override { workspaceFixture(); }
    AppResolver resolver;
};

} // namespace

TEST_F(AppResolverTest, IdentifiersReachEntriesThroughAliasesAndRoles)
{
    struct Case {
        QString identifier;
        QString id; // empty: nothing
    };
    // The last three texts resemble a valid identifier but hold a path step, a leading dot or a
    // line break. They must find nothing, although firefox-esr itself exists.
    const Case cases[] = {
        {"firefox-esr", "firefox-esr"},
        {"org.mozilla.firefox", "firefox-esr"}, // alias
        {"firefox", "firefox-esr"},
        {"org.alacritty", "Alacritty"},
        {"com.apple.Safari", "firefox-esr"}, // default for https
        {"com.apple.finder", "org.example.Files"}, // default for folders
        {"com.apple.Notes", "org.example.Text"}, // default for plain text
        {"com.apple.Music", ""}, // no handler for audio
        {"com.apple.iCal", ""}, // the plain-text editor takes calendars only as text
        {"com.apple.mail", ""},
        {"com.apple.MobileSMS", ""},
        {"com.google.Chrome", ""},
        {"co.zeit.hyper", ""},
        {"com.googlecode.iterm2", ""},
        {"", ""},
        {"../firefox-esr", ""},
        {".firefox-esr", ""},
        {"firefox-esr\n", ""},
    };
    for (const Case& c : cases) {
        const auto entry = resolver.resolve(c.identifier);
        // A missing entry becomes a null QString, which Qt treats as equal to an empty one, so the
        // rows without a result need no branch of their own.
        EXPECT_EQ(entry ? entry->id : QString(), c.id) << c.identifier.toStdString();
    }
    const auto safari = resolver.resolve(QStringLiteral("com.apple.Safari"));
    ASSERT_TRUE(safari);
    EXPECT_EQ(safari->filePath, workspaceFixture().systemData + "/applications/firefox-esr.desktop");
}

// Without a handler of its own type a role is played by the first application filed under its
// categories, never by an application of another kind.
TEST_F(AppResolverTest, RolesWithoutAHandlerOfTheirTypeGoToTheirKindOfApplication)
{
    // The added applications live in their own folder and leave the shared fixture as other tests
    // expect it.
    QTemporaryDir extra;
    ASSERT_TRUE(extra.isValid());
    const QString data = extra.path();
    DesktopFixture::writeEntry(data, "org.example.Calendar", "Type=Application\nName=Calendar\nExec=calendar\n"
                                                             "Categories=Office;Calendar;");
    DesktopFixture::writeEntry(data, "org.example.Chat", "Type=Application\nName=Chat\nExec=chat\n"
                                                         "Categories=Network;InstantMessaging;");
    DesktopFixture::writeEntry(data, "org.example.Mail", "Type=Application\nName=Mail\nExec=mail\n"
                                                         "Categories=Network;Email;");
    // A video player comes first by name but is no music player.
    DesktopFixture::writeEntry(data, "org.example.Movies", "Type=Application\nName=Movies\nExec=movies\n"
                                                           "Categories=AudioVideo;Player;");
    // Differs from Movies by the Audio category. Movies sorts before Music, so a match on
    // AudioVideo or Player alone would pick the wrong one.
    DesktopFixture::writeEntry(data, "org.example.Music", "Type=Application\nName=Music\nExec=music\n"
                                                          "Categories=AudioVideo;Audio;Player;");
    // The extra folder is put in front of the default ones, not in their place: Notes and Safari
    // must still find the fixture's default handlers.
    const AppResolver withApplications(
        workspace::DesktopEntries(QStringList{data + "/applications"} + workspace::DesktopEntries::defaultFolders()));

    struct Case {
        QString identifier;
        QString id; // empty: nothing
    };
    const Case cases[] = {
        {"com.apple.iCal", "org.example.Calendar"},
        {"com.apple.MobileSMS", "org.example.Chat"},
        {"com.apple.mail", "org.example.Mail"},
        {"com.apple.Music", "org.example.Music"},
        {"com.apple.Notes", "org.example.Text"}, // the default handler still comes first
        {"com.apple.Safari", "firefox-esr"},
        {"com.apple.Photos", ""}, // no category stands in for pictures
    };
    for (const Case& c : cases) {
        const auto entry = withApplications.resolve(c.identifier);
        EXPECT_EQ(entry ? entry->id : QString(), c.id) << c.identifier.toStdString();
    }
    // Roles still do not make an application count as installed.
    EXPECT_FALSE(withApplications.isInstalled(QStringLiteral("com.apple.iCal")));
}

// Being resolvable and being installed are different questions. Safari and Finder resolve to
// default handlers in the first test, yet they do not count as installed here; of the roles asked
// about, only the terminal does.
TEST_F(AppResolverTest, InstalledCountsEntriesAndAliasesButOnlyTheTerminalRole)
{
    EXPECT_TRUE(resolver.isInstalled(QStringLiteral("org.mozilla.firefox")));
    EXPECT_TRUE(resolver.isInstalled(QStringLiteral("org.alacritty")));
    EXPECT_FALSE(resolver.isInstalled(QStringLiteral("com.apple.Safari")));
    EXPECT_FALSE(resolver.isInstalled(QStringLiteral("com.apple.finder")));
    EXPECT_FALSE(resolver.isInstalled(QStringLiteral("com.google.Chrome")));
    EXPECT_TRUE(resolver.isInstalled(QStringLiteral("com.apple.Terminal")));
}

TEST_F(AppResolverTest, TheDefaultTerminalIsTheNamedProgramThenTheAlternativeThenAKnownEntry)
{
    QTemporaryDir bin;
    const QString alternative = bin.path() + "/x-terminal-emulator";
    // Makes a link named x-terminal-emulator that leads to the recorder program, so the
    // alternative exists without a real terminal.
    QFile::link(DesktopFixture::recorderPath(), alternative);
    // Replaces the whole search path, so terminals installed on the machine cannot be found by
    // name. It stays in force for all three stages of the test.
    ScopedEnv path("PATH", bin.path().toUtf8());

    {
        // Given as a full path, so it is found although its folder is not on PATH.
        ScopedEnv terminal("TERMINAL", DesktopFixture::recorderPath().toUtf8());
        const auto entry = resolver.defaultTerminal();
        ASSERT_TRUE(entry);
        // This entry is built from the program itself, so there is no desktop file behind it.
        EXPECT_FALSE(entry->hasFile());
        EXPECT_EQ(entry->exec, DesktopFixture::recorderPath());
        // The role identifier must give the same entry as the direct call, so both follow the same
        // order of preference.
        EXPECT_EQ(resolver.resolve(QStringLiteral("com.apple.Terminal")), entry);
    }
    {
        // A name that PATH cannot resolve is passed over, not treated as an error, and the
        // alternative takes its turn. Its entry is named after the link, while exec holds the
        // link's full path.
        ScopedEnv terminal("TERMINAL", "not-installed-terminal");
        const auto entry = resolver.defaultTerminal();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->exec, alternative);
        EXPECT_EQ(entry->id, QStringLiteral("x-terminal-emulator"));
    }
    // Removing the link empties the only folder on PATH, so the alternative is gone too and a
    // terminal known from the desktop entries is used, this time one with a file.
    QFile::remove(alternative);
    const auto entry = resolver.defaultTerminal();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, QStringLiteral("Alacritty"));
    EXPECT_TRUE(entry->hasFile());
}
