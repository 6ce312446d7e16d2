#pragma once

#include "platform/x11/EwmhAtoms.h"

#include <QPointer>

#include <xcb/xcb.h>

#include <cstdint>

namespace quorbi::x11 {

class XConnection;

// Giving a window of ours the keyboard, and what the desktop offers for it: whether an EWMH
// window manager runs (then it decides who gets the focus), whether a compositor runs (then
// windows may be translucent), and the server's current time for requests that must carry
// one when no user event is at hand.
class WindowActivation {
public:
    // `connection` may be null (no display): nothing is running then, activation does
    // nothing and the time is 0.
    explicit WindowActivation(XConnection* connection);
    ~WindowActivation();
    WindowActivation(const WindowActivation&) = delete;
    WindowActivation& operator=(const WindowActivation&) = delete;

    // A window manager announces itself through _NET_SUPPORTING_WM_CHECK. Two round trips.
    bool hasEwmhWindowManager() const;
    // A compositing manager owns the screen's _NET_WM_CM_S<n> selection. One round trip.
    bool hasCompositor() const;

    // The server's time now, learnt from the PropertyNotify of a zero-length change on a small
    // unmapped window of our own; 0 when the server does not answer. One round trip.
    std::uint32_t serverTime();

    // Asks for `window` to be the active window as of `time` (an X server time, as an input
    // event carried it, or serverTime()): with an EWMH window manager a _NET_ACTIVE_WINDOW
    // message with source indication 2, which its focus-stealing prevention may still refuse;
    // without one the input focus is set directly. The window must be mapped.
    void activate(xcb_window_t window, std::uint32_t time) const;
    // Gives `window` the input focus directly as of `time`, whether or not a window manager
    // runs: for a window no window manager manages. When it unmaps, the focus goes back to
    // its parent (the root), and from there a window manager gives it to a window of its own.
    void focus(xcb_window_t window, std::uint32_t time) const;

private:
    QPointer<XConnection> m_connection;
    EwmhAtoms m_atoms;
    xcb_window_t m_timeWindow = XCB_WINDOW_NONE;
};

} // namespace quorbi::x11
