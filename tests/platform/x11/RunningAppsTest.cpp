// The running programs read from a real window list: openbox manages xterm and window clients
// with classes, application ids and states of their own, matched to desktop entries written
// into the temporary $XDG_DATA_HOME (the system's folders are kept out by the test's
// environment).
#include "platform/x11/RunningApps.h"
#include "platform/log/LogStore.h"
#include "platform/workspace/AppResolver.h"
#include "support/DesktopFixture.h"
#include "support/ManualScheduler.h"

#include "DesktopSession.h"
#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorbi;
using namespace std::chrono_literals;
using x11::RunningApplication;

namespace {

class RunningAppsOnXvfb : public DesktopSession {
protected:
    void SetUp() override
    {
        DesktopSession::SetUp();
        // Returning from the base SetUp after a skip or a fatal failure does not end this
        // function, so it has to look for itself before it prepares anything.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString data = DesktopFixture::dataHome();
        const QString app = QStringLiteral("Type=Application\n");
        // The window class of this program differs from the entry's file name, so only
        // StartupWMClass links the two.
        DesktopFixture::writeEntry(data, "org.quorbi.Editor",
                                   app + "Name=Quorbi Editor\nExec=quorbi-editor\nStartupWMClass=QuorbiEditorWindow");
        DesktopFixture::writeEntry(data, "quorbi-notes", app + "Name=Quorbi Notes\nExec=quorbi-notes");
        DesktopFixture::writeEntry(data, "org.quorbi.Viewer", app + "Name=Quorbi Viewer\nExec=quorbi-viewer");
        DesktopFixture::writeEntry(data, "org.quorbi.Board", app + "Name=Quorbi Board\nExec=quorbi-board");
        // Neither the file name nor a StartupWMClass points to xterm here. The match has to come
        // from the program in Exec, with its arguments left aside.
        DesktopFixture::writeEntry(data, "terminal-for-tests", app + "Name=Test Terminal\nExec=xterm -title tests");
        // The log store is shared by the whole process. Clearing it lets noWindowManagerLines
        // count only what the current test causes.
        log::LogStore::shared().clear();
    }

    // Waits until the list holds an entry for each of these processes.
    bool waitForProcesses(const x11::RunningApps& apps, const std::vector<qint64>& pids)
    {
        // The list is fetched anew on every try, since it changes as events from the X server are
        // handled. One entry for each process is enough here; duplicates are left for entriesOf to
        // show.
        return pumpUntil([&] {
            const auto list = apps.runningApplications();
            return std::all_of(pids.begin(), pids.end(), [&](qint64 pid) {
                return std::any_of(list.begin(), list.end(),
                                   [pid](const RunningApplication& app) { return app.processId == pid; });
            });
        });
    }

    // Returns every match and not just the first, so that a process listed twice shows up in a
    // comparison.
    static QList<RunningApplication> entriesOf(const QList<RunningApplication>& list, qint64 pid)
    {
        QList<RunningApplication> found;
        for (const RunningApplication& app : list) {
            if (app.processId == pid)
                found << app;
        }
        return found;
    }

    int noWindowManagerLines()
    {
        int count = 0;
        for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime())) {
            if (entry.message.contains(QLatin1String("No EWMH window manager")))
                ++count;
        }
        return count;
    }

    // Time moves only when a test advances it, so the delay before an announcement can be checked
    // to the millisecond.
    ManualScheduler scheduler;
};

} // namespace

TEST_F(RunningAppsOnXvfb, ProgramsAreNamedByTheirDesktopEntriesOneEntryPerProcess)
{
    // Has to come first: without a window manager the list stays empty.
    startWindowManager();
    struct Case {
        const char* what;
        QStringList arguments; // of the window client; empty: xterm
        RunningApplication expected; // processId filled in below
    };
    // The third member of the expected value is false for the window that skips the taskbar and
    // for the utility window; both are still listed. In "application id before class" the class
    // alone would lead to the Editor entry, so getting the Viewer proves which of the two wins.
    const QList<Case> cases{
        {"StartupWMClass", {"--class", "editor,QuorbiEditorWindow"}, {"org.quorbi.Editor", "Quorbi Editor", true, 0}},
        {"file name, any case", {"--class", "notes,Quorbi-Notes"}, {"quorbi-notes", "Quorbi Notes", true, 0}},
        {"application id before class",
         {"--class", "editor,QuorbiEditorWindow", "--app-id", "org.quorbi.Viewer"},
         {"org.quorbi.Viewer", "Quorbi Viewer", true, 0}},
        {"desktop file",
         {"--class", "board,Board", "--desktop-file", "org.quorbi.Board.desktop"},
         {"org.quorbi.Board", "Quorbi Board", true, 0}},
        {"executable", {}, {"terminal-for-tests", "Test Terminal", true, 0}},
        {"no entry: the class names it", {"--class", "thing,UnknownThing"}, {std::nullopt, "UnknownThing", true, 0}},
        {"three windows, one process",
         {"--class", "notes,Quorbi-Notes", "--windows", "3"},
         {"quorbi-notes", "Quorbi Notes", true, 0}},
        {"skips the taskbar",
         {"--class", "notes,Quorbi-Notes", "--skip-taskbar"},
         {"quorbi-notes", "Quorbi Notes", false, 0}},
        {"utility window",
         {"--class", "notes,Quorbi-Notes", "--type", "utility"},
         {"quorbi-notes", "Quorbi Notes", false, 0}},
        {"explicitly normal",
         {"--class", "notes,Quorbi-Notes", "--type", "normal"},
         {"quorbi-notes", "Quorbi Notes", true, 0}},
    };
    std::vector<qint64> pids;
    for (const Case& c : cases) {
        QProcess* process = nullptr;
        if (c.arguments.isEmpty())
            process = start(QStringLiteral("xterm"), {});
        else
            startClient(c.arguments, &process);
        ASSERT_TRUE(process) << c.what;
        // Kept in the order of the cases, because the loop below pairs a case with its process by
        // index.
        pids.push_back(process->processId());
    }

    x11::RunningApps apps(connection.get(), workspace::AppResolver(), scheduler);
    ASSERT_TRUE(waitForProcesses(apps, pids));
    const auto list = apps.runningApplications();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        RunningApplication expected = cases[i].expected;
        expected.processId = pids[static_cast<std::size_t>(i)];
        // Compares with a list of exactly one entry, so both a missing entry and a second one
        // fail. This is what checks that three windows of one process are merged.
        EXPECT_EQ(entriesOf(list, expected.processId), QList<RunningApplication>{expected}) << cases[i].what;
    }
}

TEST_F(RunningAppsOnXvfb, WindowsWithoutPropertiesAreListedWithoutAName)
{
    startWindowManager();
    const xcb_window_t bare = startClient({"--bare"});
    const xcb_window_t nameless = startClient({"--no-pid", "--class", "thing,UnknownThing"});
    // Neither window tells its process, so waitForProcesses cannot be used. Both must be managed
    // before the list object is made, because the list is read once below without waiting.
    ASSERT_TRUE(pumpUntil([&] { return isManaged(bare) && isManaged(nameless); }));

    x11::RunningApps apps(connection.get(), workspace::AppResolver(), scheduler);
    const auto list = apps.runningApplications();
    // Without a process id the entry carries 0. The two windows stay separate entries and are not
    // merged as one process 0.
    EXPECT_TRUE(list.contains(RunningApplication{std::nullopt, std::nullopt, true, 0}));
    EXPECT_TRUE(list.contains(RunningApplication{std::nullopt, QStringLiteral("UnknownThing"), true, 0}));
}

TEST_F(RunningAppsOnXvfb, ABurstOfChangesIsAnnouncedOnceAfterItsLastChange)
{
    startWindowManager();
    x11::RunningApps apps(connection.get(), workspace::AppResolver(), scheduler);
    QSignalSpy changed(&apps, &x11::RunningAppsSource::applicationsChanged);

    std::vector<qint64> pids;
    for (int i = 0; i < 3; ++i) {
        QProcess* process = nullptr;
        startClient({"--class", "notes,Quorbi-Notes"}, &process);
        ASSERT_TRUE(process);
        pids.push_back(process->processId());
    }
    // The list follows at once; the announcement waits for the burst to be over.
    ASSERT_TRUE(waitForProcesses(apps, pids));
    // The windows came in through real X events, but the scheduler's clock has not moved yet, so
    // the announcement is still pending.
    EXPECT_EQ(changed.count(), 0);
    scheduler.advance(299ms);
    EXPECT_EQ(changed.count(), 0);
    scheduler.advance(1ms);
    EXPECT_EQ(changed.count(), 1);
    // More time brings no second signal: the wait does not repeat by itself.
    scheduler.advance(1000ms);
    EXPECT_EQ(changed.count(), 1);

    // A change within the wait starts it again: one announcement, 300 ms after the last.
    QProcess* late = nullptr;
    startClient({"--class", "editor,QuorbiEditorWindow"}, &late);
    ASSERT_TRUE(late);
    // Taken while the client runs, since QProcess gives 0 as the id of a process that has ended.
    const qint64 latePid = late->processId();
    ASSERT_TRUE(waitForProcesses(apps, {latePid}));
    scheduler.advance(200ms);
    stop(late);
    ASSERT_TRUE(pumpUntil([&] { return entriesOf(apps.runningApplications(), latePid).isEmpty(); }));
    // 499 ms have now passed since the client appeared but only 299 ms since it went. The count
    // staying at 1 shows that the second change restarted the wait; the next millisecond completes
    // it.
    scheduler.advance(299ms);
    EXPECT_EQ(changed.count(), 1);
    scheduler.advance(1ms);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(RunningAppsOnXvfb, WithoutAWindowManagerTheListIsEmptyUntilOneStarts)
{
    QProcess* client = nullptr;
    const xcb_window_t window = startClient({"--class", "notes,Quorbi-Notes"}, &client);
    ASSERT_NE(window, XCB_WINDOW_NONE);

    x11::RunningApps apps(connection.get(), workspace::AppResolver(), scheduler);
    QSignalSpy changed(&apps, &x11::RunningAppsSource::applicationsChanged);
    EXPECT_TRUE(apps.runningApplications().isEmpty());
    apps.refresh();
    EXPECT_TRUE(apps.runningApplications().isEmpty());
    // Both the construction and the refresh found no window manager, yet only one line was logged.
    EXPECT_EQ(noWindowManagerLines(), 1);

    startWindowManager();
    // The client was there before the window manager and is listed once that has taken it over. No
    // refresh is called here, so the list has to notice the new window manager by itself.
    ASSERT_TRUE(waitForProcesses(apps, {client->processId()}));
    // Runs whatever is still waiting, so the changes of the start-up end in a single announcement.
    scheduler.runAll();
    EXPECT_EQ(changed.count(), 1);

    // A window manager that quits leaves the list empty again, without saying so twice.
    stopWindowManager();
    ASSERT_TRUE(pumpUntil([&] { return apps.runningApplications().isEmpty(); }));
    EXPECT_EQ(noWindowManagerLines(), 1);
}

TEST(RunningAppsWithoutDisplay, AMissingConnectionGivesAnEmptyList)
{
    ManualScheduler scheduler;
    // A null connection must be accepted by the constructor as well as by refresh. The test uses
    // no fixture and so needs no X server.
    x11::RunningApps apps(nullptr, workspace::AppResolver(), scheduler);
    apps.refresh();
    EXPECT_TRUE(apps.runningApplications().isEmpty());
}
