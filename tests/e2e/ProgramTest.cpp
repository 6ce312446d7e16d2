// The real program on the test X server, with its own home, session bus and tray watcher:
// first start, the ring at launch and by hot key, a second start, the tray's exported menu, the
// way out by SIGTERM, the keys of a menu open on the ring and the rescue of a store it cannot open.
#include "model/AppSettings.h"
#include "model/CurrentSchema.h"
#include "model/Menu.h"
#include "model/MenuRepository.h"
#include "model/Ring.h"
#include "model/RingRepository.h"
#include "model/Shortcut.h"
#include "platform/store/ModelContainer.h"
#include "services/DataSeeder.h"
#include "services/IconCache.h"
#include "support/ProgramSession.h"
#include "support/TestServices.h"

#include "QtPrinters.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace quorbi;

namespace {

// What a store holds, as far as these tests compare it.
struct Contents {
    // Stays -1 when the store can't be opened, so a check against a real version number fails
    // instead of matching by chance.
    int userVersion = -1;
    QStringList shortcuts; // names, by ring index and position
    QStringList menus;
    int rings = 0;
    int settings = 0;
};

// Opens the store read-only, so looking at it does not migrate or seed it. If it can't be opened,
// a non-fatal failure is recorded and the caller goes on with the default values, whose
// comparisons then fail too.
Contents readContents(const QString& path)
{
    Contents contents;
    auto opened = store::ModelContainer::openReadOnly(path, CurrentSchema::schema());
    if (!opened) {
        ADD_FAILURE() << opened.error().description.toStdString();
        return contents;
    }
    contents.userVersion = opened.value()->openReport().userVersionFound;
    auto& context = opened.value()->mainContext();
    if (auto shortcuts = context.fetch<Shortcut>()) {
        auto list = shortcuts.value();
        // The fetch asks for no order, so the list is sorted here to make two stores comparable.
        // The ring index decides first and the position breaks ties: (0, 7) comes before (1, 0).
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return std::pair(a->ringIndex(), a->positionInRing()) < std::pair(b->ringIndex(), b->positionInRing());
        });
        for (const auto& shortcut : list)
            contents.shortcuts << shortcut->name();
    }
    // Menu names stay in the order the fetch gives them; unlike the shortcuts they are not sorted,
    // so comparing two lists compares that order as well.
    if (auto menus = context.fetch<Menu>()) {
        for (const auto& menu : menus.value())
            contents.menus << menu->name();
    }
    if (auto rings = context.fetch<Ring>())
        contents.rings = int(rings.value().size());
    if (auto settings = context.fetch<AppSettings>())
        contents.settings = int(settings.value().size());
    return contents;
}

// What first-run seeding puts into an empty store.
Contents seededContents()
{
    // The folder lives until the function returns, which is after the seeded store has been read
    // back.
    QTemporaryDir dir;
    const QString path = dir.filePath("default.store");
    {
        // The inner scope closes the writing container before readContents opens the same file.
        auto opened = store::ModelContainer::open(path, CurrentSchema::schema());
        // The ASSERT macros need a function returning void, so this one expects and then returns
        // empty contents by hand.
        EXPECT_TRUE(opened);
        if (!opened)
            return {};
        auto& context = opened.value()->mainContext();
        IconCache icons;
        MenuRepository menus(context);
        RingRepository rings(context);
        DataSeeder seeder(icons);
        // The expected contents come from running the seeder itself, so a change to the seeded
        // shortcuts or menus needs no second list in these tests.
        EXPECT_TRUE(seeder.seedIfNeeded(context, rings, &menus));
    }
    return readContents(path);
}

// Gives the first column of the first row as text. A file that doesn't open, a statement that
// doesn't compile and a result without rows all give a null string, which compares equal to an
// empty one and reads as 0 through toInt().
QString sqliteText(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QString result;
    // Read-only without the create flag: a missing store makes the open fail instead of leaving a
    // new empty file behind.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // The column's text belongs to the statement, so it is copied into the QString before the
        // statement is finalized.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The statement has to go before the connection: sqlite3_close refuses to close while one
        // is still open. Finalizing a null statement, as after a failed prepare, does nothing.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// One dbusmenu layout node: (id, properties, children).
struct MenuNode {
    int id = 0;
    QVariantMap properties;
    std::vector<MenuNode> children;
};

// Reads one node and, by recursion, the tree below it. Reading moves a cursor through the
// argument, so the calls must follow the wire order: id, properties, then the array of children.
MenuNode readNode(const QDBusArgument& argument)
{
    MenuNode node;
    argument.beginStructure();
    argument >> node.id >> node.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        // Each child comes wrapped in a variant, with its own structure still undecoded inside.
        // Taking the variant out moves this array to its next element; the recursive call then
        // reads from the inner argument.
        QDBusVariant child;
        argument >> child;
        node.children.push_back(readNode(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    return node;
}

// Halving whole numbers can lose half a pixel, so one pixel either way is accepted on each axis. A
// frame at x 100 with width 401 has its centre at 300: a point at 299 or 301 passes, one at 302
// does not.
bool centredAt(const QRect& frame, QPoint point)
{
    const QPoint centre(frame.x() + frame.width() / 2, frame.y() + frame.height() / 2);
    return std::abs(centre.x() - point.x()) <= 1 && std::abs(centre.y() - point.y()) <= 1;
}

std::string describe(const std::optional<ProgramSession::Window>& window)
{
    if (!window)
        return "no ring panel";
    return QStringLiteral("panel %1,%2 %3x%4")
        .arg(window->frame.x())
        .arg(window->frame.y())
        .arg(window->frame.width())
        .arg(window->frame.height())
        .toStdString();
}

} // namespace

// Gives each test a fresh session and a pointer at a known place. Tests start programs through
// launch(), not through the session directly, and name them by launch order from 0; the panel
// helpers poll, since the program works in another process.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
        QUORBI_REQUIRE_SERVICE(display, "The test X server (QUORBI_TEST_DISPLAY)");
        session = std::make_unique<ProgramSession>(display, QStringLiteral(QUORBI_PROGRAM));
        // An empty string means the session is ready; otherwise it says what went wrong. A fatal
        // failure here keeps the test body from running, but TearDown still runs.
        const QString problem = session->prepare();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // Placed before any launch, because the ring is expected to open centred on the pointer.
        ASSERT_TRUE(session->xdotool({"mousemove", "600", "380"}));
    }

    void TearDown() override
    {
        // The session is null when SetUp stopped before making it. The programs' output is printed
        // just for a failed test, and before the reset below, which destroys the session that
        // holds it.
        if (session && HasFailure()) {
            for (int i = 0; i < int(programCount); ++i)
                std::cerr << "program " << i << " said:\n" << session->output(i).toStdString() << '\n';
        }
        session.reset();
    }

    // Counts the launches so that TearDown can print the output of each program, including those
    // that have already ended.
    QProcess& launch()
    {
        ++programCount;
        return session->launch();
    }

    std::optional<ProgramSession::Window> waitForPanel(int index = 0)
    {
        std::optional<ProgramSession::Window> panel;
        // The condition stores what it tests, so the window returned is the very one that ended
        // the wait. On a timeout the last poll has left it empty, and so the caller gets no value.
        ProgramSession::pumpUntil([&] { return (panel = session->ringPanel(session->programPid(index))).has_value(); });
        return panel;
    }
    bool waitForNoPanel(int index = 0)
    {
        return ProgramSession::pumpUntil([&] { return !session->ringPanel(session->programPid(index)); });
    }

    // The panel at launch and after Alt+Space sits centred on the pointer; Escape takes it away.
    void expectRingFollowsItsKeys()
    {
        // Read once, and valid for both checks below, since no step in between moves the pointer.
        // The assertions here return from this helper alone; the calling test carries on after it.
        const QPoint pointer = session->pointer();
        auto panel = waitForPanel();
        ASSERT_TRUE(panel) << "the ring is not shown at launch";
        EXPECT_TRUE(centredAt(panel->frame, pointer)) << describe(panel);

        ASSERT_TRUE(session->xdotool({"key", "Escape"}));
        // The first panel has to be gone before Alt+Space is sent, or the next wait could find the
        // old one and pass without the hot key having worked.
        EXPECT_TRUE(waitForNoPanel()) << "Escape left the ring shown";
        ASSERT_TRUE(session->xdotool({"key", "alt+space"}));
        panel = waitForPanel();
        ASSERT_TRUE(panel) << "Alt+Space did not show the ring";
        EXPECT_TRUE(centredAt(panel->frame, pointer)) << describe(panel);
    }

    std::unique_ptr<ProgramSession> session;
    std::size_t programCount = 0;
};

TEST_F(ProgramTest, FirstStartSeedsTheStoreShowsTheRingAndEndsCleanlyOnSigterm)
{
    launch();
    expectRingFollowsItsKeys();

    // Starts at a value that is not success, so a status that was never filled in can't pass as a
    // clean exit.
    int status = -1;
    ASSERT_TRUE(session->terminate(0, &status));
    EXPECT_EQ(status, 0);
    // Looked at before anything else opens the store (a reader leaves companions of its own).
    EXPECT_FALSE(QFile::exists(session->storePath() + "-wal"));
    // SQLite answers this check with the single row "ok" when it finds no damage; otherwise the
    // first row describes a problem.
    EXPECT_EQ(sqliteText(session->storePath(), "PRAGMA integrity_check"), "ok");
    const Contents expected = seededContents();
    const Contents stored = readContents(session->storePath());
    EXPECT_EQ(stored.userVersion, 15);
    EXPECT_EQ(stored.shortcuts, expected.shortcuts);
    EXPECT_EQ(stored.menus, expected.menus);
    EXPECT_EQ(stored.rings, expected.rings);
    EXPECT_EQ(stored.settings, 1);
    // Guards the comparison above: two empty lists would be equal as well, and would prove nothing
    // about seeding.
    EXPECT_FALSE(expected.shortcuts.isEmpty());
}

TEST_F(ProgramTest, ASecondStartShowsTheRunningRingAndLeaves)
{
    launch();
    ASSERT_TRUE(waitForPanel());
    ASSERT_TRUE(session->xdotool({"key", "Escape"}));
    // With the ring hidden first, a panel seen after the second start must have been shown because
    // of that start.
    ASSERT_TRUE(waitForNoPanel());

    QProcess& second = launch();
    ASSERT_TRUE(second.waitForFinished(20000));
    // Checked along with the exit code because a code has meaning just for a process that ended by
    // itself, not for one that crashed.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(session->program(0).state(), QProcess::Running);
    EXPECT_TRUE(waitForPanel()) << "the running program did not show its ring";
    EXPECT_FALSE(session->ringPanel(second.processId()));
}

TEST_F(ProgramTest, TheHeifAndPostgresClientLibrariesWaitUntilTheyAreUsed)
{
    launch();
    ASSERT_TRUE(waitForPanel());
    ASSERT_TRUE(session->xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitForNoPanel());
    // The kernel lists here the files mapped into the process, shared libraries among them.
    // Showing and hiding the ring first lets start-up pass, so the list describes a program at
    // rest.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(session->programPid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // Neither is needed before the user imports a HEIF icon or opens the release notes.
    EXPECT_FALSE(mapped.contains("/libheif.so")) << "libheif is loaded at rest";
    EXPECT_FALSE(mapped.contains("/libpq.so")) << "libpq is loaded at rest";
}

TEST_F(ProgramTest, TheTrayExportsItsMenuAndShowMenuCentresTheRing)
{
    launch();
    // The program registers on the bus in its own time, so the first entry can't be read straight
    // after the launch.
    ASSERT_TRUE(ProgramSession::pumpUntil([&] { return !session->watcher().registrations().empty(); }))
        << "no tray item registered with the watcher";
    const auto registration = session->watcher().registrations().front();
    QDBusConnection bus = session->bus();

    QDBusMessage getMenu = QDBusMessage::createMethodCall(registration.service, "/StatusNotifierItem",
                                                          "org.freedesktop.DBus.Properties", "Get");
    getMenu << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
    const QDBusMessage menuReply = bus.call(getMenu, QDBus::Block, 10000);
    ASSERT_EQ(menuReply.type(), QDBusMessage::ReplyMessage) << menuReply.errorMessage().toStdString();
    // The reply holds a variant, and that variant holds an object path. A value of another type
    // turns into an empty path here, which the next assertion catches.
    const QString menuPath =
        menuReply.arguments().first().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    ASSERT_FALSE(menuPath.isEmpty());

    QDBusMessage getLayout =
        QDBusMessage::createMethodCall(registration.service, menuPath, "com.canonical.dbusmenu", "GetLayout");
    // Asks for the tree below node 0, the root, to unlimited depth (-1) and, with an empty name
    // list, with all properties.
    getLayout << 0 << -1 << QStringList();
    const QDBusMessage layoutReply = bus.call(getLayout, QDBus::Block, 10000);
    ASSERT_EQ(layoutReply.type(), QDBusMessage::ReplyMessage) << layoutReply.errorMessage().toStdString();
    // GetLayout answers with a revision number first, so the layout is the second argument.
    const MenuNode root = readNode(layoutReply.arguments().at(1).value<QDBusArgument>());
    QStringList items;
    int showMenu = -1;
    for (const MenuNode& child : root.children) {
        // The protocol leaves out properties that have their default value, so a missing "visible"
        // counts as true.
        if (child.properties.value("visible", true).toBool() == false)
            continue;
        if (child.properties.value("type").toString() == "separator") {
            items << "-";
            continue;
        }
        // Access key marks are stripped, so "_Show Menu" and "&Show Menu" both compare as "Show
        // Menu".
        const QString label = child.properties.value("label").toString().remove(u'_').remove(u'&');
        items << label;
        if (label == "Show Menu")
            showMenu = child.id;
    }
    EXPECT_EQ(items,
              QStringList({"Show Menu", "-", "Settings...", "-", "Export Config...", "Import Config...", "-",
                           "Check for Updates...", "-", "Quit Quorbi"}));
    // Still -1 if no visible item had that label; the test stops here instead of sending a click
    // to an id that does not exist.
    ASSERT_GE(showMenu, 0);

    // Hidden first, then shown from the tray, with the pointer away from the middle.
    ASSERT_TRUE(waitForPanel());
    ASSERT_TRUE(session->xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitForNoPanel());
    ASSERT_TRUE(session->xdotool({"mousemove", "520", "330"}));
    QDBusMessage event =
        QDBusMessage::createMethodCall(registration.service, menuPath, "com.canonical.dbusmenu", "Event");
    // Item id, event name, event data and timestamp. The types make up the call's signature: the
    // data must be a variant and the timestamp unsigned, hence the wrapped 0 and the 0u.
    event << showMenu << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    const QDBusMessage eventReply = bus.call(event, QDBus::Block, 10000);
    EXPECT_NE(eventReply.type(), QDBusMessage::ErrorMessage) << eventReply.errorMessage().toStdString();

    const auto panel = waitForPanel();
    ASSERT_TRUE(panel) << "Show Menu did not show the ring";
    // Shown from the tray, the ring is expected in the middle of the available area, not at the
    // pointer as with the hot key.
    const QRect available = session->availableArea();
    EXPECT_TRUE(
        centredAt(panel->frame, QPoint(available.x() + available.width() / 2, available.y() + available.height() / 2)))
        << describe(panel);
}

// With "Menu Bar Icon" turned off the program puts nothing in the tray, and starting it again
// is still the way to reach it: the running one shows its ring.
TEST_F(ProgramTest, WithTheMenuBarIconOffNoTrayItemRegistersAndASecondStartStillShowsTheRing)
{
    // The first run creates the store and also shows that the icon does register by default;
    // without that, the empty list at the end would prove little.
    launch();
    ASSERT_TRUE(ProgramSession::pumpUntil([&] { return !session->watcher().registrations().empty(); }))
        << "no tray item registered with the watcher";
    int status = -1;
    ASSERT_TRUE(session->terminate(0, &status));
    ASSERT_EQ(status, 0);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(session->storePath()).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE ZAPPSETTINGS SET ZSHOWMENUBARICON = 0", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // An UPDATE that matches no row still returns SQLITE_OK, so the value is read back before the
    // test relies on it.
    ASSERT_EQ(sqliteText(session->storePath(), "SELECT ZSHOWMENUBARICON FROM ZAPPSETTINGS"), "0");
    // Forgets the first run's registration, which would otherwise fail the last check.
    session->watcher().clear();

    launch();
    // Index 1 is this second launch; index 0 has already ended. The start further down is index 2,
    // and its effect is looked for on index 1.
    ASSERT_TRUE(waitForPanel(1)) << "the ring is not shown at launch";
    ASSERT_TRUE(session->xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitForNoPanel(1));
    QProcess& again = launch();
    ASSERT_TRUE(again.waitForFinished(20000));
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_TRUE(waitForPanel(1)) << "the running program did not show its ring";
    EXPECT_TRUE(session->watcher().registrations().empty()) << "the hidden icon registered a tray item";
}

TEST_F(ProgramTest, TheRingKeepsItsKeysUnderAWindowManager)
{
    // Started before the program, so the ring's first window already appears under the manager.
    const QString problem = session->startWindowManager();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    launch();
    expectRingFollowsItsKeys();
}

TEST_F(ProgramTest, AMenuOpenOnTheRingTakesTheKeysTheRingWouldTake)
{
    const QString problem = session->startWindowManager();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    launch();
    const auto panel = waitForPanel();
    ASSERT_TRUE(panel) << "the ring is not shown at launch";
    const qint64 pid = session->programPid();
    // True if some window of the program is on screen and meets the condition. The list is fetched
    // anew on each call, so it can be polled.
    auto viewable = [&](const std::function<bool(const ProgramSession::Window&)>& wanted) {
        for (const ProgramSession::Window& window : session->windowsOf(pid)) {
            if (window.viewable && wanted(window))
                return true;
        }
        return false;
    };
    // A menu is recognised by exclusion: not the ring's panel, not the settings window, and wider
    // than one pixel. Another kind of window opened by the program would count as a menu here.
    auto isMenu = [&](const ProgramSession::Window& window) {
        return window.id != panel->id && window.title != "Quorbi Settings" && window.frame.width() > 1;
    };
    auto isPanel = [&](const ProgramSession::Window& window) { return window.id == panel->id; };
    auto isSettings = [](const ProgramSession::Window& window) { return window.title == "Quorbi Settings"; };
    // Removing an item is expected to keep its row and blank the name, so the blank names are
    // counted while the program runs.
    auto emptiedSlots = [&] {
        return sqliteText(session->storePath(), "SELECT count(*) FROM ZSHORTCUT WHERE ZNAME = ''").toInt();
    };
    // The seeded first ring's slot left of the centre: its menu reads Remove Item, Open Settings,
    // Enter Edit Mode.
    const QPoint centre = panel->frame.center();
    // Right-clicks the slot 154 pixels left of the centre: with the centre at 600,380 the pointer
    // goes to 446,380. An assertion failing in here leaves the lambda, not the test.
    auto openSlotMenu = [&] {
        ASSERT_TRUE(session->xdotool({"mousemove", QString::number(centre.x() - 154), QString::number(centre.y())}));
        // A click while the slots still fan out from the centre meets none of them: click again.
        bool opened = false;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
            ASSERT_TRUE(session->xdotool({"click", "3"}));
            // Two seconds for each of at most five clicks; the loop ends as soon as a menu is
            // seen, so an open menu isn't clicked away.
            opened = ProgramSession::pumpUntil([&] { return viewable(isMenu); }, 2000);
        }
        ASSERT_TRUE(opened) << "no menu opened on the slot";
        // Away from the menu, so the pointer chooses nothing.
        ASSERT_TRUE(session->xdotool({"mousemove", "1200", "780"}));
    };

    // Which window has the keyboard, as the server says.
    auto focused = [&] {
        // The tool prints the window id as a decimal number. If it fails the result is 0, which
        // matches no window.
        const std::optional<QByteArray> out = session->x11Tool("xdotool", {"getwindowfocus"});
        return out ? out->trimmed().toULongLong() : 0;
    };

    openSlotMenu();
    ASSERT_TRUE(session->xdotool({"key", "Escape"}));
    EXPECT_TRUE(ProgramSession::pumpUntil([&] { return !viewable(isMenu); })) << "Escape left the menu open";
    EXPECT_TRUE(viewable(isPanel)) << "Escape closed the ring under its menu";
    // Focus moves some time after the menu has closed, so it is polled rather than read once.
    EXPECT_TRUE(ProgramSession::pumpUntil([&] { return focused() == panel->id; }, 5000))
        << "the ring did not get the keyboard back from its menu";

    openSlotMenu();
    // Nothing is selected when the menu opens: the first Down reaches Remove Item, the second Open
    // Settings, and Return chooses it.
    ASSERT_TRUE(session->xdotool({"key", "Down", "Down", "Return"}));
    EXPECT_TRUE(ProgramSession::pumpUntil([&] { return viewable(isSettings); })) << "Open Settings was not chosen";
    EXPECT_TRUE(viewable(isPanel));
    EXPECT_FALSE(session->output().contains("Launching shortcut")) << "Return launched the ring's selection";
    auto settingsFocused = [&] {
        // Asked once per poll, so that all windows are compared with the same answer.
        const quint64 focus = focused();
        for (const ProgramSession::Window& window : session->windowsOf(pid)) {
            if (isSettings(window) && window.id == focus)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(ProgramSession::pumpUntil(settingsFocused, 5000))
        << "the ring kept the keyboard from the settings window";

    // Starting from zero, a count of one afterwards can be put down to this removal.
    ASSERT_EQ(emptiedSlots(), 0);
    openSlotMenu();
    ASSERT_TRUE(session->xdotool({"key", "Down", "Return"}));
    EXPECT_TRUE(ProgramSession::pumpUntil([&] { return emptiedSlots() == 1; })) << "Remove Item was not chosen";
    EXPECT_TRUE(viewable(isPanel));
    EXPECT_TRUE(ProgramSession::pumpUntil([&] { return focused() == panel->id; }, 5000))
        << "the ring did not get the keyboard back from its menu";
}

TEST_F(ProgramTest, AStoreNoRungOpensIsRescuedOnceTheUserAccepts)
{
    // The program has not run yet, so the folder for its store must be made by the test.
    ASSERT_TRUE(QDir().mkpath(session->dataFolder()));
    {
        auto opened = store::ModelContainer::open(session->storePath(), CurrentSchema::schema());
        ASSERT_TRUE(opened);
        auto& context = opened.value()->mainContext();
        for (const QString name : {"Alpha", "Beta"}) {
            Shortcut::Values values;
            values.id = QUuid::createUuid();
            values.name = name;
            values.bundleIdentifier = "org.example." + name;
            values.ringIndex = 1;
            values.positionInRing = name == "Alpha" ? 0 : 1;
            ASSERT_TRUE(context.insert(Shortcut::create(values)));
        }
        // Saved before the scope ends, so both shortcuts are in the file when it is edited below.
        ASSERT_TRUE(context.save());
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(session->storePath()).constData(), &db), SQLITE_OK);
        // One above the 15 that the program's own stores carry. The rows stay intact, so the
        // rescue has something to bring back.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 16", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    launch();
    std::optional<ProgramSession::Window> alert;
    ASSERT_TRUE(ProgramSession::pumpUntil([&] {
        return (alert = session->viewableDialog(session->programPid())).has_value();
    })) << "no recovery alert";
    EXPECT_EQ(alert->title, "Quorbi");
    // Nothing is touched before the answer.
    EXPECT_EQ(QDir(session->dataFolder()).entryList({"quorbi-backup-*"}, QDir::Files), QStringList());
    // No window manager runs in this test to focus the alert, so it is done by hand; --sync waits
    // until the focus has arrived, or Return could go elsewhere.
    ASSERT_TRUE(session->xdotool({"windowfocus", "--sync", QString::number(alert->id)}));
    ASSERT_TRUE(session->xdotool({"key", "Return"}));

    ASSERT_TRUE(ProgramSession::pumpUntil([&] {
        return session->output().contains("Successfully imported data from:");
    })) << "the snapshot was not restored";
    const QStringList copies = QDir(session->dataFolder()).entryList({"quorbi-backup-*.sqlite"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // The copy must still hold both shortcuts in order: Alpha at position 0, Beta at position 1.
    EXPECT_EQ(readContents(session->dataFolder() + "/" + copies.first()).shortcuts, QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(QDir(session->dataFolder() + "/Backups").entryList({"quorbi-backup-*.json"}, QDir::Files).size(), 1);
    // The success alert follows once the program runs.
    EXPECT_TRUE(ProgramSession::pumpUntil([&] {
        const auto dialog = session->viewableDialog(session->programPid());
        // The first alert may still be on screen at this moment, so a different window id is
        // required.
        return dialog && dialog->id != alert->id;
    })) << "no alert after the restore";

    int status = -1;
    // The second alert has not been answered, so this also checks that SIGTERM ends the program
    // cleanly while a dialog is open.
    ASSERT_TRUE(session->terminate(0, &status));
    EXPECT_EQ(status, 0);
    const Contents restored = readContents(session->storePath());
    EXPECT_EQ(restored.userVersion, 15);
    // Tests for presence rather than an equal list, so other shortcuts beside the two rescued ones
    // are allowed.
    EXPECT_TRUE(restored.shortcuts.contains("Alpha")) << restored.shortcuts.join(", ").toStdString();
    EXPECT_TRUE(restored.shortcuts.contains("Beta")) << restored.shortcuts.join(", ").toStdString();
}
