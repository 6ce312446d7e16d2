/*
 * Moves a window to the current desktop with the xcb-ewmh helpers. The constructor fetches the
 * EWMH atoms once and records in `ready` whether that worked; each move then reads the current
 * desktop, waits for the answer and sends the change request with it.
 */
#include "platform/x11/EwmhDesktopPlacing.h"

#include "platform/x11/XConnection.h"

#include <xcb/xcb_ewmh.h>

#include <cstdlib>

namespace quorbi::x11 {

namespace {

// A pager or other tool acting for the user: window managers move the window without asking
// whether the program may.
constexpr xcb_ewmh_client_source_type_t sourceTool = XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER;

} // namespace

// Defined here so that the header needs no xcb-ewmh types.
struct EwmhDesktopPlacing::Atoms {
    xcb_ewmh_connection_t ewmh{};
    bool ready = false;
};

EwmhDesktopPlacing::EwmhDesktopPlacing(XConnection* connection)
    : m_connection(connection)
    , m_atoms(std::make_unique<Atoms>())
{
    if (!m_connection || !m_connection->isAlive())
        return;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(m_connection->connection(), &m_atoms->ewmh);
    m_atoms->ready = cookies && xcb_ewmh_init_atoms_replies(&m_atoms->ewmh, cookies, nullptr);
    // Waiting for replies can take events off the socket into xcb's own queue, where watching the
    // socket no longer shows them.
    m_connection->scheduleDrain();
}

EwmhDesktopPlacing::~EwmhDesktopPlacing()
{
    // Wiping only frees the helper's memory, so it needs no live connection.
    if (m_atoms->ready)
        xcb_ewmh_connection_wipe(&m_atoms->ewmh);
}

void EwmhDesktopPlacing::moveToCurrentDesktop(std::uint32_t window)
{
    if (!m_atoms->ready || !m_connection || !m_connection->isAlive() || window == XCB_WINDOW_NONE)
        return;
    xcb_ewmh_connection_t* ewmh = &m_atoms->ewmh;
    const int screen = m_connection->screenNumber();
    std::uint32_t desktop = 0;
    const bool known =
        xcb_ewmh_get_current_desktop_reply(ewmh, xcb_ewmh_get_current_desktop(ewmh, screen), &desktop, nullptr);
    m_connection->scheduleDrain();
    if (!known)
        return;
    xcb_ewmh_request_change_wm_desktop(ewmh, screen, window, desktop, sourceTool);
    m_connection->flush();
}

} // namespace quorbi::x11
