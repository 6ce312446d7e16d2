// The launchers against recording desktop entries and default handlers: which program each
// route reaches, with which arguments, and what is logged when it cannot.
#include "services/AppLaunchService.h"
#include "services/CommandScript.h"
#include "services/TerminalLaunchService.h"
#include "services/WebsiteLaunchService.h"

#include "LaunchTestSupport.h"
#include "support/DesktopFixture.h"
#include "support/TestServices.h"
#include "support/WorkspaceFixture.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorbi;

namespace {

// Runs the launchers against installed test programs that record how they were started. SetUp()
// prepares the desktop fixture and empties the records and the log; a test then calls a launcher,
// waits in started() for the program's record, and compares arguments, environment and log lines.
// Starts are asynchronous, so a true result does not prove that a program ran. Records and log
// lines pile up within a test, so both are cleared between steps that reach the same program or
// compare the whole log.
class LaunchServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORBI_REQUIRE_SERVICE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "The private session bus");
        // Called for its effect: the desktop entries must be in place before a launcher looks one
        // up.
        workspaceFixture();
        DesktopFixture::clearRecords();
        log::LogStore::shared().clear();
    }

    QStringList logged() const { return loggedLines(); }

    // The one start recorded under `name`.
    LaunchRecord started(const QString& name)
    {
        // The record is written by another process, so it has to be waited for. Exactly one is
        // expected, which also catches a double launch; with none, value(0) gives a default record
        // and the test fails without crashing.
        EXPECT_TRUE(DesktopFixture::waitForRecords(name)) << name.toStdString();
        const auto records = DesktopFixture::records(name);
        EXPECT_EQ(records.size(), 1) << name.toStdString();
        return records.value(0);
    }

    // Members are built in this order, and the launcher takes the resolver and both services, so
    // it must stay below them.
    std::shared_ptr<workspace::AppResolver> resolver = std::make_shared<workspace::AppResolver>();
    WebsiteLaunchService websites{resolver};
    TerminalLaunchService terminals{resolver};
    AppLaunchService launcher{websites, terminals, resolver};
    QTemporaryDir scratch;
};

} // namespace

TEST_F(LaunchServicesTest, ApplicationsStartByIdentifierAliasOrPathWithoutTheDatabaseAddress)
{
    // Both fields name an installed program, so the identifier has to win and the path must stay
    // unused.
    EXPECT_TRUE(
        launcher.launchApp(*ShortcutFields()
                                .bundleIdentifier("org.mozilla.firefox")
                                .appPath(workspaceFixture().localData + "/applications/org.example.Text.desktop")
                                .make()));
    const auto firefox = started(QStringLiteral("firefox"));
    EXPECT_EQ(firefox.arguments, QStringList());
    EXPECT_FALSE(firefox.sawDatabaseUrl);
    EXPECT_TRUE(DesktopFixture::records(QStringLiteral("text")).isEmpty()) << "the path is only the fallback";

    // The identifier cannot be found, so the path is used: the call succeeds, yet the failed first
    // attempt is still logged.
    EXPECT_TRUE(
        launcher.launchApp(*ShortcutFields()
                                .bundleIdentifier("com.example.Missing")
                                .appPath(workspaceFixture().localData + "/applications/org.example.Text.desktop")
                                .make()));
    EXPECT_FALSE(started(QStringLiteral("text")).sawDatabaseUrl);
    EXPECT_EQ(logged(), QStringList{"Failed to launch app with bundle ID: com.example.Missing"});
}

TEST_F(LaunchServicesTest, LaunchAppFollowsItsOwnOrderAndSkipsEmptyFields)
{
    struct Case {
        ShortcutFields fields;
        bool result;
        QStringList log;
    };
    // An empty field behaves like an absent one. A missing identifier with no path logs two lines,
    // one for each step that failed. A path that does not exist still answers true and logs
    // nothing. A web address comes before the identifier, and a bad one ends the call without
    // trying Firefox.
    const Case cases[] = {
        {ShortcutFields().bundleIdentifier("").appPath(""), false, {"Shortcut has no valid bundle ID or app path"}},
        {ShortcutFields(), false, {"Shortcut has no valid bundle ID or app path"}},
        {ShortcutFields().bundleIdentifier("com.example.Missing"),
         false,
         {"Failed to launch app with bundle ID: com.example.Missing", "Shortcut has no valid bundle ID or app path"}},
        {ShortcutFields().appPath("/nonexistent/application"), true, {}},
        {ShortcutFields().websiteURL("not a url").bundleIdentifier("org.mozilla.firefox"),
         false,
         {"Invalid URL: not a url"}},
    };
    for (const Case& c : cases) {
        log::LogStore::shared().clear();
        EXPECT_EQ(launcher.launchApp(*c.fields.make()), c.result);
        EXPECT_EQ(logged(), c.log);
    }
    // Absence cannot be waited for, so a wrongly started program gets a short while to leave its
    // record.
    QTest::qWait(200);
    EXPECT_TRUE(DesktopFixture::records(QStringLiteral("firefox")).isEmpty())
        << "a failed web open does not launch the application";
}

TEST_F(LaunchServicesTest, FoldersAndFilesOpenInTheirDefaultHandlers)
{
    const QString folder = scratch.path() + "/My Folder";
    QDir().mkpath(folder);
    // The space and "$(x)" would be split or expanded by a shell; the handler must receive the
    // name unchanged as one argument.
    const QString file = scratch.path() + "/notes $(x).txt";
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain words\n");
    text.close();

    EXPECT_TRUE(launcher.openFolder(folder));
    EXPECT_EQ(started(QStringLiteral("files")).arguments.size(), 1);
    // started() insists on a single record per name, and the next step reaches the same program.
    DesktopFixture::clearRecords();
    EXPECT_TRUE(launcher.openFile(folder)) << "a folder given as a file opens as a folder";
    EXPECT_EQ(started(QStringLiteral("files")).arguments.size(), 1);
    DesktopFixture::clearRecords();
    EXPECT_TRUE(launcher.openFile(file));
    const auto opened = started(QStringLiteral("text"));
    EXPECT_EQ(opened.arguments, QStringList{file});
    EXPECT_FALSE(opened.sawDatabaseUrl);

    log::LogStore::shared().clear();
    // An existing file is not accepted as a folder, and an empty path is refused by both calls.
    // The messages end with the path as given, so the empty ones end after the colon.
    EXPECT_FALSE(launcher.openFolder(file));
    EXPECT_FALSE(launcher.openFolder(QString()));
    EXPECT_FALSE(launcher.openFile(scratch.path() + "/missing"));
    EXPECT_FALSE(launcher.openFile(QString()));
    EXPECT_EQ(
        logged(),
        (QStringList{"Folder does not exist at path: " + file, "Folder does not exist at path: ",
                     "File does not exist at path: " + scratch.path() + "/missing", "File does not exist at path: "}));
}

TEST_F(LaunchServicesTest, WebAddressesOpenInThePreferredBrowserOrTheDefaultOne)
{
    EXPECT_TRUE(websites.openWebsite(QStringLiteral("https://example.com/a?b=1"), std::nullopt));
    EXPECT_EQ(started(QStringLiteral("firefox")).arguments, QStringList{"https://example.com/a?b=1"});
    DesktopFixture::clearRecords();

    EXPECT_TRUE(
        websites.openWebsite(QStringLiteral("https://example.com/pref"), QStringLiteral("org.mozilla.firefox")));
    const auto preferred = started(QStringLiteral("firefox"));
    EXPECT_EQ(preferred.arguments, QStringList{"https://example.com/pref"});
    EXPECT_FALSE(preferred.sawDatabaseUrl);
    DesktopFixture::clearRecords();

    // The wanted browser is not installed, so the address goes to the default one; the fallback is
    // logged although the call succeeds.
    EXPECT_TRUE(launcher.launchApp(
        *ShortcutFields().websiteURL("https://example.com/chrome").preferredBrowser("com.google.Chrome").make()));
    EXPECT_EQ(started(QStringLiteral("firefox")).arguments, QStringList{"https://example.com/chrome"});
    EXPECT_EQ(logged(), QStringList{"Preferred browser not found: com.google.Chrome, falling back to default"});

    log::LogStore::shared().clear();
    // An empty browser name is treated as no preference: the log has no "Preferred browser not
    // found" line, just the failure of the default route.
    EXPECT_FALSE(websites.openWebsite(QStringLiteral("example.com"), QString()));
    EXPECT_FALSE(websites.openWebsite(QStringLiteral("quorbi-unknown://x"), std::nullopt));
    EXPECT_EQ(logged(), (QStringList{"Failed to open URL: example.com", "Failed to open URL: quorbi-unknown://x"}));

    log::LogStore::shared().clear();
    EXPECT_TRUE(websites.openWebsite(QStringLiteral("https://example.com/late"), QStringLiteral("org.example.Broken")))
        << "the failure is only known later";
    // The launch error arrives after the call has returned, so the event loop has to run until it
    // is logged, for at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logged().isEmpty(); }, 20000));
    ASSERT_EQ(logged().size(), 1);
    EXPECT_TRUE(logged().first().startsWith(QLatin1String("Failed to open URL in preferred browser: ")));

    // A relative address that a browser would take for one of its options is not handed over.
    log::LogStore::shared().clear();
    EXPECT_FALSE(websites.openWebsite(QStringLiteral("--new-instance"), QStringLiteral("org.mozilla.firefox")));
    EXPECT_EQ(logged(), QStringList{"Failed to open URL in preferred browser: Not an address: --new-instance"});
}

TEST(WebsiteAddresses, AreTakenAsTypedAndRefusedWhenEmptyBlankOrControl)
{
    struct Case {
        QString text;
        bool accepted;
    };
    // Addresses are not trimmed or completed: a space at either end is refused, while
    // "example.com" passes without a scheme, even though opening it in the default browser fails
    // later. The 0x7f row covers a control character above the printable range, and the last row
    // has an IPv6 bracket that is never closed.
    const Case cases[] = {
        {"https://example.com", true},
        {"example.com", true},
        {"mailto:someone@example.com", true},
        {"", false},
        {" https://example.com", false},
        {"https://example.com ", false},
        {"https://exa mple.com", false},
        {"https://example.com\t", false},
        {"https://example.com\n/x", false},
        {QStringLiteral("https://example.com/\x7f"), false},
        {"http://[::1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebsiteLaunchService::parseAddress(c.text).has_value(), c.accepted) << c.text.toStdString();
}

TEST_F(LaunchServicesTest, KnownTablesCountAliasesButOnlyTheTerminalRole)
{
    // The full table has seven rows whatever is installed; the installed list keeps the rows whose
    // identifier leads to a program here.
    EXPECT_EQ(websites.knownBrowsers().size(), 7);
    EXPECT_EQ(websites.installedKnownApps(), (KnownApps{{"Firefox", "org.mozilla.firefox"}}));
    EXPECT_EQ(terminals.knownTerminalApps().size(), 7);
    // "com.apple.Terminal" is listed because an alias counts as installed, and the row keeps its
    // own identifier, not that of the program behind it.
    EXPECT_EQ(terminals.installedKnownApps(),
              (KnownApps{{"Alacritty", "org.alacritty"}, {"Terminal", "com.apple.Terminal"}}));
}

TEST_F(LaunchServicesTest, ATerminalGetsItsOwnArgumentsAndTheScriptAsOneArgument)
{
    // The space in the folder name shows that the script path is handed over whole and not split
    // into words.
    const QString runtime = scratch.path() + "/run time";
    QDir().mkpath(runtime);
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.toUtf8());
    // Quotes of both kinds, a substitution, a continued line and a format string would each change
    // if the command passed through another round of quoting or expansion.
    const QString command = "echo \"a b\" 'c' ; echo $(date) \\\n && printf '%s\\n' done";

    EXPECT_TRUE(launcher.runTerminalCommand(command, QStringLiteral("org.example.Term")));
    const auto record = started(QStringLiteral("term"));
    // Three arguments come before the script: "--profile", "My Profile" and "-e". The quoted
    // profile name must remain one argument.
    ASSERT_EQ(record.arguments.size(), 4);
    EXPECT_EQ(record.arguments.mid(0, 3), (QStringList{"--profile", "My Profile", "-e"}));
    EXPECT_FALSE(record.sawDatabaseUrl);
    const QString script = record.arguments.last();
    EXPECT_TRUE(script.startsWith(runtime + "/quorbi-")) << script.toStdString();
    EXPECT_TRUE(script.endsWith(".command"));
    // Without ".command" the name is "quorbi-" and the id; dropping those 7 characters leaves the
    // id, which must be in upper case.
    const QString uuid = QFileInfo(script).completeBaseName().mid(7);
    EXPECT_EQ(uuid, uuid.toUpper());
    for (const QString& argument : record.arguments)
        EXPECT_FALSE(argument.contains(QLatin1String("echo"))) << "the command travels only inside the file";

    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The command stands unchanged between "clear" and the last line. "exec $SHELL" is written
    // literally and expanded when the script runs, replacing it with a shell so the terminal stays
    // open after the command ends.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "#!" + CommandScript::loginShell() + " -i\nclear\n" + command + "\nexec $SHELL\n");
    // The keyword "struct" is required because the function stat() has the same name as the type.
    struct stat status { };
    ASSERT_EQ(stat(QFile::encodeName(script).constData(), &status), 0);
    // The mask keeps the permission bits and the special bits but drops the file type. The owner
    // needs execute permission because the terminal runs the file as a program; nobody else may
    // read the command.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST_F(LaunchServicesTest, TheDefaultTerminalTakesAnAbsentIdentifierAndAnEmptyOneIsNotFound)
{
    const QString program = DesktopFixture::writeRecordingProgram(QStringLiteral("default-terminal"));
    // Names the program to use when no terminal identifier is given, and is restored when the test
    // ends.
    ScopedEnv terminal("TERMINAL", program.toUtf8());
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", scratch.path().toUtf8());

    EXPECT_TRUE(launcher.runTerminalCommand(QString(), std::nullopt));
    const auto record = started(QStringLiteral("default-terminal"));
    // This program has no arguments of its own, so just "-e" and the script are passed.
    ASSERT_EQ(record.arguments.size(), 2);
    EXPECT_EQ(record.arguments.first(), QStringLiteral("-e"));
    QFile script(record.arguments.last());
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().endsWith("clear\n\nexec $SHELL\n")) << "an empty command leaves an empty line";

    log::LogStore::shared().clear();
    // An empty identifier is looked up and not found, unlike an absent one, which means the
    // default terminal. Each failure logs two lines: the reason first, then the command that was
    // not run.
    EXPECT_FALSE(launcher.runTerminalCommand(QStringLiteral("ls"), QString()));
    EXPECT_FALSE(launcher.runTerminalCommand(QStringLiteral("ls"), QStringLiteral("com.googlecode.iterm2")));
    EXPECT_EQ(logged(),
              (QStringList{"Terminal app not found: ", "Failed to run terminal command: ls",
                           "Terminal app not found: com.googlecode.iterm2", "Failed to run terminal command: ls"}));
}

TEST_F(LaunchServicesTest, WithoutARuntimeFolderScriptsGoIntoAPrivateFolderThatMustStayPrivate)
{
    // With this variable unset, scripts go to a folder under TMPDIR whose name ends in the user
    // id, so users sharing a temporary folder do not collide.
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmp("TMPDIR", scratch.path().toUtf8());
    const QString folder = scratch.path() + "/quorbi-" + QString::number(getuid());

    EXPECT_TRUE(launcher.runTerminalCommand(QStringLiteral("true"), QStringLiteral("org.example.Term")));
    EXPECT_TRUE(started(QStringLiteral("term")).arguments.last().startsWith(folder + "/"));
    struct stat status { };
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    // The first run made the folder; opening it to others must now make the next run fail. The
    // launcher refuses such a folder and does not tighten its mode, since files in it may already
    // have been seen or replaced.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    log::LogStore::shared().clear();
    EXPECT_FALSE(launcher.runTerminalCommand(QStringLiteral("true"), QStringLiteral("org.example.Term")));
    ASSERT_EQ(logged().size(), 2);
    EXPECT_TRUE(logged().first().startsWith(QLatin1String("Failed to create command script: ")));
    EXPECT_TRUE(logged().first().contains(QLatin1String("open to other users")));

    // Giving a folder to another owner takes root, so this part runs only then. The mode goes back
    // to 0700 first, otherwise the check for open permissions could fail before the one for
    // ownership.
    if (getuid() == 0) {
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0700), 0);
        ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        log::LogStore::shared().clear();
        EXPECT_FALSE(launcher.runTerminalCommand(QStringLiteral("true"), QStringLiteral("org.example.Term")));
        ASSERT_FALSE(logged().isEmpty());
        EXPECT_TRUE(logged().first().contains(QLatin1String("belongs to another user")));
    }
}

TEST(TerminalArguments, EachTerminalIsToldToRunAProgramInItsOwnWay)
{
    struct Case {
        QString id;
        // The program and arguments from the desktop entry, already split into words.
        QStringList exec;
        // What has to stand between those words and the program to run.
        QStringList expected;
    };
    // Most terminals take "-e", but kitty takes the program directly and needs nothing. For
    // wezterm the existing arguments matter: plain "wezterm" needs "start" and "--", while a
    // command that already has "start" needs just "--". An unknown id is recognised by the file
    // name of its program, so "/opt/kitty/bin/kitty" counts as kitty; if that is unknown too, "-e"
    // is used.
    const Case cases[] = {
        {"org.gnome.Terminal", {"gnome-terminal"}, {"--"}},
        {"org.kde.konsole", {"konsole"}, {"-e"}},
        {"xfce4-terminal", {"xfce4-terminal"}, {"-x"}},
        {"kitty", {"kitty"}, {}},
        {"Alacritty", {"alacritty"}, {"-e"}},
        {"com.mitchellh.ghostty", {"ghostty"}, {"-e"}},
        {"org.wezfurlong.wezterm", {"wezterm"}, {"start", "--"}},
        {"org.wezfurlong.wezterm", {"wezterm", "start", "--cwd", "."}, {"--"}},
        {"debian-xterm", {"xterm"}, {"-e"}},
        {"lxterm", {"/usr/bin/lxterm"}, {"-e"}},
        {"mystery", {"/opt/kitty/bin/kitty"}, {}},
        {"mystery", {"mystery-term"}, {"-e"}},
    };
    for (const Case& c : cases) {
        // Only the id is filled in, because the command is passed separately and the choice rests
        // on these two.
        workspace::DesktopEntry entry;
        entry.id = c.id;
        EXPECT_EQ(TerminalLaunchService::runProgramArguments(entry, c.exec), c.expected) << c.id.toStdString();
    }
}
