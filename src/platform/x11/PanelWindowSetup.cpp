/*
 * Describes a window to the window manager by two routes: writing properties on the window itself,
 * or sending client messages to the root window. Both routes use the atoms interned once in the
 * constructor and first check that the connection can still be used. xcb only buffers requests, so
 * each route ends with a flush.
 */
#include "platform/x11/PanelWindowSetup.h"

#include "platform/x11/WindowProperty.h"
#include "platform/x11/XConnection.h"

#include <algorithm>
#include <vector>

namespace quorbi::x11 {

namespace {

// Every desktop, in _NET_WM_DESKTOP.
constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
constexpr std::uint32_t stateAdd = 1;
// Source indication of a pager or other tool that acts on the user's behalf: window managers
// take such requests without their focus-stealing checks.
constexpr std::uint32_t sourceTool = 2;

} // namespace

PanelWindowSetup::PanelWindowSetup(XConnection* connection)
    : m_connection(connection)
{
    // Without a live connection the atoms keep their defaults; the public calls check usable()
    // before they read them.
    if (usable())
        m_atoms = EwmhAtoms::intern(m_connection->connection(), m_connection->screenNumber());
}

QByteArray PanelWindowSetup::role()
{
    return QByteArrayLiteral("ring");
}

void PanelWindowSetup::prepareUnmapped(xcb_window_t window, const QByteArray& instanceName,
                                       const QByteArray& className) const
{
    if (!usable() || window == XCB_WINDOW_NONE)
        return;
    xcb_connection_t* c = m_connection->connection();
    // Requested before the writes and collected after them, so the round trip overlaps with the
    // other work. The state property is not written until the reply is in.
    const xcb_get_property_cookie_t stateCookie = WindowProperty::request(c, window, m_atoms.netWmState);

    // WM_CLASS is two null-terminated strings back to back: "ab" and "Cd" make six bytes, and
    // size() counts both nulls.
    const QByteArray windowClass = instanceName + '\0' + className + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(windowClass.size()), windowClass.constData());
    const QByteArray ring = role();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_atoms.wmWindowRole, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(ring.size()), ring.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_atoms.netWmDesktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_atoms.netWmWindowType, XCB_ATOM_ATOM, 32, 1,
                        &m_atoms.netWmWindowTypeUtility);

    // The toolkit may have put states of its own there already; they stay.
    const WindowProperty::Reply current = WindowProperty::wait(c, stateCookie);
    // Waiting for a reply can move events from the socket into xcb's queue, where the socket no
    // longer signals them.
    m_connection->scheduleDrain();
    std::vector<std::uint32_t> states = WindowProperty::values32(current.get(), XCB_ATOM_ATOM);
    // The write below replaces the whole list, so it must be the old states plus the missing ones.
    // A state already present is not added twice, which makes a repeated call harmless.
    for (const xcb_atom_t wanted :
         {m_atoms.netWmStateAbove, m_atoms.netWmStateSkipTaskbar, m_atoms.netWmStateSkipPager}) {
        if (std::find(states.begin(), states.end(), wanted) == states.end())
            states.push_back(wanted);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_atoms.netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    m_connection->flush();
}

void PanelWindowSetup::applyToMapped(xcb_window_t window) const
{
    if (!usable() || window == XCB_WINDOW_NONE)
        return;
    sendToRoot(window, m_atoms.netWmDesktop, allDesktops, sourceTool, 0, 0);
    // A state message has room for two atoms, so three states take two messages; the 0 marks the
    // unused second slot.
    sendToRoot(window, m_atoms.netWmState, stateAdd, m_atoms.netWmStateAbove, 0, sourceTool);
    sendToRoot(window, m_atoms.netWmState, stateAdd, m_atoms.netWmStateSkipTaskbar, m_atoms.netWmStateSkipPager,
               sourceTool);
    m_connection->flush();
}

void PanelWindowSetup::sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1,
                                  std::uint32_t d2, std::uint32_t d3) const
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = d0;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[3] = d3;
    // The message goes to the root window, where the window manager listens with these masks;
    // message.window only names the window it is about.
    xcb_send_event(m_connection->connection(), 0, m_connection->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

bool PanelWindowSetup::usable() const
{
    // The QPointer turns null when the connection object is destroyed, so it is tested before the
    // call.
    return m_connection && m_connection->isAlive();
}

} // namespace quorbi::x11
