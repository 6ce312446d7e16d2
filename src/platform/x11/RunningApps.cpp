/*
 * Turns the window list that an EWMH window manager keeps on the root window into a list of
 * programs held in memory. X events reach handleEvent(), which passes the relevant ones to
 * changeSeen(); that queues a refresh() and restarts the wait before applicationsChanged.
 * refresh() gathers raw window properties through readClients(), and buildList() folds them into
 * one entry per process, calling identify() only for what the cache does not hold. The queued flag
 * and the generation counter tie the prompt re-read to the delayed signal.
 */
#include "platform/x11/RunningApps.h"

#include "base/Scheduler.h"
#include "platform/log/Logger.h"
#include "platform/x11/WindowProperty.h"
#include "platform/x11/XConnection.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace quorbi::x11 {

namespace {

const log::Logger& appLog()
{
    static const log::Logger logger(QStringLiteral("com.quorbi.app"), QStringLiteral("app"));
    return logger;
}

// XCB_ATOM_NONE counts as absent even when the list holds a zero, so an atom that is not set
// matches no window.
bool contains(const std::vector<std::uint32_t>& values, std::uint32_t value)
{
    return value != XCB_ATOM_NONE && std::find(values.begin(), values.end(), value) != values.end();
}

// A desktop-file ID from what _KDE_NET_WM_DESKTOP_FILE holds: an ID, a file name or a path.
QString desktopFileId(const QByteArray& value)
{
    QString id = QFileInfo(QString::fromUtf8(value)).fileName();
    // The suffix is 8 characters long: "/usr/share/applications/org.example.Editor.desktop" gives
    // "org.example.Editor", and a bare ID passes through unchanged.
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return id;
}

} // namespace

RunningApps::RunningApps(XConnection* connection, workspace::AppResolver resolver, base::Scheduler& scheduler,
                         QObject* parent)
    : RunningAppsSource(parent)
    , m_connection(connection)
    , m_resolver(std::move(resolver))
    , m_scheduler(scheduler)
{
    if (!m_connection || !m_connection->isAlive())
        return;
    xcb_connection_t* c = m_connection->connection();
    m_atoms = EwmhAtoms::intern(c, m_connection->screenNumber());
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Events are selected and the listener added before the first read, so a change that comes
    // after the read still raises an event. Reading first would leave a gap in which a new window
    // goes unnoticed until the next change.
    xcb_change_window_attributes(c, m_connection->root(), XCB_CW_EVENT_MASK, &eventMask);
    m_connection->flush();
    m_listenerId = m_connection->addListener([this](const xcb_generic_event_t* event) { handleEvent(event); });
    refresh();
}

RunningApps::~RunningApps()
{
    // The listener captured `this`, so it must be gone before the object is.
    if (m_connection)
        m_connection->removeListener(m_listenerId);
}

void RunningApps::handleEvent(const xcb_generic_event_t* event)
{
    // The top bit only marks events sent by another client with SendEvent; without the mask those
    // would match no type.
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_DESTROY_NOTIFY) {
        // A window manager that quits or crashes may leave its properties on the root behind.
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == m_checkWindow
            && m_checkWindow != XCB_WINDOW_NONE)
            changeSeen();
        return;
    }
    if (type != XCB_PROPERTY_NOTIFY)
        return;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window != m_connection->root())
        return;
    if (notify->atom == m_atoms.netClientList || notify->atom == m_atoms.netActiveWindow
        || notify->atom == m_atoms.netSupportingWmCheck)
        changeSeen();
}

// Starts two things: a re-read on the next turn of the event loop, and a signal once changes have
// paused. With changes at 0 and 200 ms, the callback due at 300 finds generation 2 instead of its
// own 1 and gives up; the one due at 500 emits.
void RunningApps::changeSeen()
{
    // Events read together (a burst of windows mapping) cost one re-read.
    if (!m_refreshQueued) {
        m_refreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag is down already when another refresh() ran in the meantime, and the
                // list is then current.
                if (m_refreshQueued)
                    refresh();
            },
            Qt::QueuedConnection);
    }
    const std::uint64_t generation = ++m_generation;
    m_scheduler.schedule(debounceDelay, this, [this, generation] {
        if (generation != m_generation)
            return; // a later change restarted the wait
        // Whoever handles the signal will read the list, so a re-read still waiting in the event
        // queue is done first.
        if (m_refreshQueued)
            refresh();
        emit applicationsChanged();
    });
}

void RunningApps::refresh()
{
    // Cleared before any early return, so that the next change can queue a re-read again.
    m_refreshQueued = false;
    if (!m_connection || !m_connection->isAlive()) {
        m_applications.clear();
        return;
    }
    xcb_connection_t* c = m_connection->connection();
    const xcb_window_t root = m_connection->root();

    const auto checkCookie = WindowProperty::request(c, root, m_atoms.netSupportingWmCheck, 1);
    const auto listCookie = WindowProperty::request(c, root, m_atoms.netClientList, 65536);
    const WindowProperty::Reply checkReply = WindowProperty::wait(c, checkCookie);
    const WindowProperty::Reply listReply = WindowProperty::wait(c, listCookie);
    const std::optional<std::uint32_t> check = WindowProperty::value32(checkReply.get(), XCB_ATOM_WINDOW);
    std::vector<xcb_window_t> clients;
    for (const std::uint32_t window : WindowProperty::values32(listReply.get(), XCB_ATOM_WINDOW))
        clients.push_back(window);

    // The check window's own property proves the window manager is still there; its request
    // goes out with those of the clients, so a change costs two round trips in all.
    std::optional<xcb_get_property_cookie_t> selfCookie;
    // A property left on the root by a window manager that has gone still names its old check
    // window. Only a living one also carries the property on itself, pointing to itself.
    if (check && *check != XCB_WINDOW_NONE)
        selfCookie = WindowProperty::request(c, *check, m_atoms.netSupportingWmCheck, 1);
    std::vector<WindowInfo> windows = readClients(clients);
    bool windowManager = false;
    if (selfCookie) {
        const WindowProperty::Reply self = WindowProperty::wait(c, *selfCookie);
        // `check` holds a value here, so a missing or unreadable answer compares unequal and
        // counts as no window manager.
        windowManager = WindowProperty::value32(self.get(), XCB_ATOM_WINDOW) == check;
    }
    // Waiting for replies can move events from the socket into xcb's own queue, where a readable
    // socket no longer announces them; the connection is asked to drain them.
    m_connection->scheduleDrain();

    // Structure events are selected once per check window, which is what lets handleEvent() see
    // its destruction. `check` can be dereferenced because windowManager is true only when it was
    // set.
    if (windowManager && *check != m_checkWindow) {
        m_checkWindow = *check;
        const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, m_checkWindow, XCB_CW_EVENT_MASK, &structure);
        m_connection->flush();
    }
    if (!windowManager) {
        // Logged once in the life of this object, even if window managers come and go.
        if (!m_reportedNoWindowManager) {
            m_reportedNoWindowManager = true;
            appLog().notice("No EWMH window manager is running; no running applications can be listed");
        }
        m_applications.clear();
        m_identities.clear();
        return;
    }
    m_applications = buildList(windows);
}

std::vector<RunningApps::WindowInfo> RunningApps::readClients(const std::vector<xcb_window_t>& clients) const
{
    xcb_connection_t* c = m_connection->connection();
    // The order here is the order in which the replies are read below: replies[0] is the process
    // id, replies[5] the states. Adding or moving a property means changing both places, and the
    // array sizes with them.
    const std::array<xcb_atom_t, 6> properties{m_atoms.netWmPid,         XCB_ATOM_WM_CLASS,
                                               m_atoms.gtkApplicationId, m_atoms.kdeNetWmDesktopFile,
                                               m_atoms.netWmWindowType,  m_atoms.netWmState};
    // Every request first, then the replies: one round trip for the whole list.
    std::vector<std::array<xcb_get_property_cookie_t, 6>> cookies;
    cookies.reserve(clients.size());
    for (const xcb_window_t window : clients) {
        std::array<xcb_get_property_cookie_t, 6> perWindow{};
        for (std::size_t i = 0; i < properties.size(); ++i)
            perWindow[i] = WindowProperty::request(c, window, properties[i], 256);
        cookies.push_back(perWindow);
    }
    std::vector<WindowInfo> windows;
    windows.reserve(clients.size());
    for (std::size_t w = 0; w < clients.size(); ++w) {
        std::array<WindowProperty::Reply, 6> replies;
        for (std::size_t i = 0; i < properties.size(); ++i)
            replies[i] = WindowProperty::wait(c, cookies[w][i]);
        WindowInfo info;
        info.window = clients[w];
        // 0 stands for a window that names no process; buildList() then groups it by class.
        info.processId = WindowProperty::value32(replies[0].get(), XCB_ATOM_CARDINAL).value_or(0);
        const QList<QByteArray> windowClass = WindowProperty::strings(replies[1].get(), m_atoms.utf8String);
        // value() gives an empty string for a part that is not there, so a short or missing
        // WM_CLASS needs no check.
        info.instanceName = windowClass.value(0);
        info.className = windowClass.value(1);
        info.applicationId = WindowProperty::text(replies[2].get(), m_atoms.utf8String);
        info.desktopFile = WindowProperty::text(replies[3].get(), m_atoms.utf8String);
        const std::vector<std::uint32_t> types = WindowProperty::values32(replies[4].get(), XCB_ATOM_ATOM);
        const std::vector<std::uint32_t> states = WindowProperty::values32(replies[5].get(), XCB_ATOM_ATOM);
        // A managed window without a type is a normal one.
        const bool normal = types.empty() || contains(types, m_atoms.netWmWindowTypeNormal);
        // One match among several types is enough: a window listing dialog and normal is normal,
        // one listing only dialog is not.
        info.isRegular = normal && !contains(states, m_atoms.netWmStateSkipTaskbar);
        windows.push_back(std::move(info));
    }
    return windows;
}

// Works in two passes: windows are first merged by process, then each merged process is
// identified. Identifying during the merge could settle on a poor match before a later window
// supplies the application id.
QList<RunningApplication> RunningApps::buildList(const std::vector<WindowInfo>& windows)
{
    // One entry per process, in the order the client list first shows it. Windows that name
    // no process stand for one each, by their window class.
    struct Process {
        QByteArray key;
        WindowInfo identity;
        bool isRegular = false;
    };
    std::vector<Process> processes;
    for (const WindowInfo& window : windows) {
        // The zero byte keeps the two parts of the class apart, so "ab" with "c" and "a" with "bc"
        // stay different keys.
        QByteArray key = window.processId > 0 ? "pid " + QByteArray::number(window.processId)
                                              : "class " + window.instanceName + '\0' + window.className;
        // With neither process nor class, the window id keeps unrelated windows from being merged
        // into one entry.
        if (window.processId <= 0 && window.instanceName.isEmpty() && window.className.isEmpty())
            key = "window " + QByteArray::number(window.window);
        auto it = std::find_if(processes.begin(), processes.end(), [&](const Process& p) { return p.key == key; });
        if (it == processes.end()) {
            processes.push_back({key, window, window.isRegular});
            continue;
        }
        // What identifies the process best: an application id, then the class of a regular
        // window.
        WindowInfo& known = it->identity;
        if (known.applicationId.isEmpty())
            known.applicationId = window.applicationId;
        if (known.desktopFile.isEmpty())
            known.desktopFile = window.desktopFile;
        // The class of the first regular window replaces that of a helper window. If a process
        // shows a skip-taskbar "Tray" and then a regular "Editor", it becomes "Editor", and a
        // later regular "Palette" changes nothing. Both parts are taken together so that they
        // describe the same window, and isRegular is updated only afterwards because this test
        // needs its old value.
        if ((!it->isRegular && window.isRegular && !window.className.isEmpty()) || known.className.isEmpty()) {
            known.instanceName = window.instanceName;
            known.className = window.className;
        }
        it->isRegular = it->isRegular || window.isRegular;
    }

    QHash<QByteArray, Identity> identities;
    QList<RunningApplication> applications;
    for (const Process& process : processes) {
        const WindowInfo& info = process.identity;
        // What the windows say is part of the key, so a process that sets its application id late
        // is identified anew.
        const QByteArray cacheKey = process.key + '\n' + info.applicationId + '\n' + info.desktopFile + '\n'
            + info.instanceName + '\n' + info.className;
        Identity identity;
        if (const auto cached = m_identities.constFind(cacheKey); cached != m_identities.constEnd())
            identity = *cached;
        else
            identity = identify(info);
        // Only processes seen in this pass are carried over, which drops the entries of those that
        // have ended. A failed match is kept too and is not retried while the key stays the same.
        identities.insert(cacheKey, identity);
        applications.append(
            RunningApplication{identity.bundleIdentifier, identity.localizedName, process.isRegular, info.processId});
    }
    m_identities = std::move(identities);
    return applications;
}

// Goes from the most explicit hint to the least, each step running only if those before it found
// no entry. An application id that resolves to nothing therefore does not stop the search by class
// or executable.
RunningApps::Identity RunningApps::identify(const WindowInfo& window)
{
    std::optional<workspace::DesktopEntry> entry;
    if (!window.applicationId.isEmpty())
        entry = m_resolver.resolve(QString::fromUtf8(window.applicationId));
    if (!entry && !window.desktopFile.isEmpty())
        entry = m_resolver.resolve(desktopFileId(window.desktopFile));
    if (!entry && (!window.instanceName.isEmpty() || !window.className.isEmpty()))
        entry =
            m_resolver.findByWindowClass(QString::fromUtf8(window.instanceName), QString::fromUtf8(window.className));
    if (!entry && window.processId > 0) {
        // For process 4711 this reads where the link /proc/4711/exe points, the path of the
        // running program.
        const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(window.processId)).symLinkTarget();
        entry = m_resolver.findByExecutable(executable);
    }

    Identity identity;
    // Each field is filled on its own and an empty string is left out: an entry with an ID but no
    // name gives that ID together with the window class as name.
    if (entry && !entry->id.isEmpty())
        identity.bundleIdentifier = entry->id;
    if (entry && !entry->name.isEmpty())
        identity.localizedName = entry->name;
    else if (!window.className.isEmpty())
        identity.localizedName = QString::fromUtf8(window.className);
    else if (!window.instanceName.isEmpty())
        identity.localizedName = QString::fromUtf8(window.instanceName);
    return identity;
}

} // namespace quorbi::x11
