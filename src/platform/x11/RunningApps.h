#pragma once

#include "platform/workspace/AppResolver.h"
#include "platform/x11/EwmhAtoms.h"
#include "platform/x11/RunningAppsSource.h"

#include <QHash>
#include <QPointer>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorbi::base {
class Scheduler;
}

namespace quorbi::x11 {

class XConnection;

// The running programs as the window manager's client list shows them (EWMH), one entry per
// process, kept current from PropertyNotify events on the root window: _NET_CLIENT_LIST
// changes when a program maps or closes a window, _NET_ACTIVE_WINDOW when another becomes
// active. Each change re-reads the list at once, with every property request of the clients
// sent before the first reply is awaited, so reading runningApplications() never waits for
// the server; applicationsChanged follows 300 ms after the last change of a burst.
//
// A process is regular when at least one of its windows is a normal window (or has no type,
// which EWMH reads as normal) not marked skip-taskbar. Its identifier is the desktop-file ID of
// the entry the workspace finds for it: by the application id the window carries
// (_GTK_APPLICATION_ID, then _KDE_NET_WM_DESKTOP_FILE), then by WM_CLASS, then by the program
// /proc/<pid>/exe names. Its name is the entry's, else the WM_CLASS class.
//
// Without an EWMH window manager there is no client list, and the list is empty; one that
// starts or quits later is noticed. The root window's event mask of the connection is set here
// (property changes): nothing else on the same connection may set another.
class RunningApps final : public RunningAppsSource {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds debounceDelay{300};

    // `connection` may be null (no display): the list then stays empty. The connection and
    // the scheduler must outlive this object. The list is read once here.
    RunningApps(XConnection* connection, workspace::AppResolver resolver, base::Scheduler& scheduler,
                QObject* parent = nullptr);
    ~RunningApps() override;

    QList<RunningApplication> runningApplications() const override { return m_applications; }

    // Reads the client list and its windows' properties again now; no signal.
    void refresh();

private:
    // What one client window says about itself.
    struct WindowInfo {
        xcb_window_t window = XCB_WINDOW_NONE;
        qint64 processId = 0;
        QByteArray applicationId; // _GTK_APPLICATION_ID
        QByteArray desktopFile; // _KDE_NET_WM_DESKTOP_FILE
        QByteArray instanceName; // WM_CLASS, first part
        QByteArray className; // WM_CLASS, second part
        bool isRegular = false;
    };
    struct Identity {
        std::optional<QString> bundleIdentifier;
        std::optional<QString> localizedName;
    };

    void handleEvent(const xcb_generic_event_t* event);
    void changeSeen();
    std::vector<WindowInfo> readClients(const std::vector<xcb_window_t>& clients) const;
    QList<RunningApplication> buildList(const std::vector<WindowInfo>& windows);
    Identity identify(const WindowInfo& window);

    QPointer<XConnection> m_connection;
    workspace::AppResolver m_resolver;
    base::Scheduler& m_scheduler;
    EwmhAtoms m_atoms;
    std::uint64_t m_listenerId = 0;
    // The window manager's check window, watched so that its end is noticed.
    xcb_window_t m_checkWindow = XCB_WINDOW_NONE;
    QList<RunningApplication> m_applications;
    // What each process was identified as, by what its window said, kept while it runs: a
    // process is matched against the desktop entries once.
    QHash<QByteArray, Identity> m_identities;
    std::uint64_t m_generation = 0;
    bool m_refreshQueued = false;
    bool m_reportedNoWindowManager = false;
};

} // namespace quorbi::x11
