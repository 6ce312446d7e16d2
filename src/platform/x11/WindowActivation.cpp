/*
 * Hands the keyboard focus to a window, through the window manager when one runs and directly
 * otherwise, and answers the questions that go with it. activate() asks hasEwmhWindowManager() on
 * each call and falls back to focus(); both take a server time, which serverTime() can supply.
 * Nothing about the desktop is remembered between calls except the atoms and the small window
 * serverTime() creates on first use.
 */
#include "platform/x11/WindowActivation.h"

#include "platform/x11/WindowProperty.h"
#include "platform/x11/XConnection.h"

#include <cstdlib>
#include <optional>

namespace quorbi::x11 {

namespace {

// See PanelWindowSetup: a tool acting for the user.
constexpr std::uint32_t sourceTool = 2;

} // namespace

WindowActivation::WindowActivation(XConnection* connection)
    : m_connection(connection)
{
    if (m_connection && m_connection->isAlive())
        m_atoms = EwmhAtoms::intern(m_connection->connection(), m_connection->screenNumber());
}

WindowActivation::~WindowActivation()
{
    // The window exists only if serverTime() was called. The flush sends the request now, as no
    // later call from here would.
    if (m_timeWindow != XCB_WINDOW_NONE && m_connection && m_connection->isAlive()) {
        xcb_destroy_window(m_connection->connection(), m_timeWindow);
        m_connection->flush();
    }
}

bool WindowActivation::hasEwmhWindowManager() const
{
    if (!m_connection || !m_connection->isAlive())
        return false;
    const bool found =
        WindowProperty::ewmhWindowManager(m_connection->connection(), m_connection->root(), m_atoms).has_value();
    // Events that arrived while the replies were awaited may sit in xcb's queue, so the connection
    // is asked to drain it.
    m_connection->scheduleDrain();
    return found;
}

bool WindowActivation::hasCompositor() const
{
    if (!m_connection || !m_connection->isAlive() || m_atoms.netWmCmScreen == XCB_ATOM_NONE)
        return false;
    xcb_connection_t* c = m_connection->connection();
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_atoms.netWmCmScreen), nullptr);
    // A failed request gives a null reply and counts as no compositor.
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    m_connection->scheduleDrain();
    return owned;
}

// Makes the server stamp an event for us: a listener is installed, a property change sent, and
// sync() delivers the notification before it returns.
std::uint32_t WindowActivation::serverTime()
{
    if (!m_connection || !m_connection->isAlive() || m_atoms.quorbiTimestamp == XCB_ATOM_NONE)
        return 0;
    xcb_connection_t* c = m_connection->connection();
    if (m_timeWindow == XCB_WINDOW_NONE) {
        m_timeWindow = xcb_generate_id(c);
        const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Property events are selected at creation, so the first change is already reported. An
        // input-only window must have depth 0 and border width 0, or the server rejects it.
        xcb_create_window(c, 0, m_timeWindow, m_connection->root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    }
    std::optional<std::uint32_t> time;
    const xcb_window_t window = m_timeWindow;
    const xcb_atom_t property = m_atoms.quorbiTimestamp;
    const XConnection::ListenerId listener = m_connection->addListener([&](const xcb_generic_event_t* event) {
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == window && notify->atom == property)
            time = notify->time;
    });
    // Appending nothing changes nothing but still makes the server report the change, stamped
    // with its time.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_INTEGER, 32, 0, nullptr);
    // The notification comes before the answer to the round trip, which hands it to us.
    m_connection->sync();
    // The listener refers to local variables of this call, so it must not outlive it.
    m_connection->removeListener(listener);
    // 0 is also XCB_CURRENT_TIME, so focus() given this value acts as of the moment the server
    // handles the request.
    return time.value_or(0);
}

void WindowActivation::activate(xcb_window_t window, std::uint32_t time) const
{
    if (!m_connection || !m_connection->isAlive() || window == XCB_WINDOW_NONE)
        return;
    xcb_connection_t* c = m_connection->connection();
    if (hasEwmhWindowManager()) {
        // The event is zeroed first, so the data fields not set below go out as 0.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_atoms.netActiveWindow;
        message.data.data32[0] = sourceTool;
        message.data.data32[1] = time;
        message.data.data32[2] = XCB_WINDOW_NONE;
        // Sent to the root window with the substructure masks, it reaches the window manager,
        // which selects them there; the window to activate is named only inside the message.
        xcb_send_event(c, 0, m_connection->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        m_connection->flush();
    } else {
        // Nobody manages focus: take it.
        focus(window, time);
    }
}

void WindowActivation::focus(xcb_window_t window, std::uint32_t time) const
{
    if (!m_connection || !m_connection->isAlive() || window == XCB_WINDOW_NONE)
        return;
    // As of the user's action, so that a later action wins.
    xcb_set_input_focus(m_connection->connection(), XCB_INPUT_FOCUS_PARENT, window, time);
    m_connection->flush();
}

} // namespace quorbi::x11
