#pragma once

#include <xcb/xcb.h>

namespace quorbi::x11 {

// The atoms this layer speaks to window managers with, interned in one round trip. An atom the
// server could not intern stays XCB_ATOM_NONE, which no property or message ever matches.
struct EwmhAtoms {
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t wmWindowRole = XCB_ATOM_NONE;
    xcb_atom_t netSupportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t netClientList = XCB_ATOM_NONE;
    xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
    xcb_atom_t netWmPid = XCB_ATOM_NONE;
    xcb_atom_t netWmDesktop = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowType = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowTypeNormal = XCB_ATOM_NONE;
    xcb_atom_t netWmWindowTypeUtility = XCB_ATOM_NONE;
    xcb_atom_t netWmState = XCB_ATOM_NONE;
    xcb_atom_t netWmStateAbove = XCB_ATOM_NONE;
    xcb_atom_t netWmStateSkipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t netWmStateSkipPager = XCB_ATOM_NONE;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    xcb_atom_t kdeNetWmDesktopFile = XCB_ATOM_NONE;
    // The compositing manager's selection of the connection's screen (_NET_WM_CM_S<n>).
    xcb_atom_t netWmCmScreen = XCB_ATOM_NONE;
    // A property of our own, changed on a window of our own to learn the server's time.
    xcb_atom_t quorbiTimestamp = XCB_ATOM_NONE;

    // Every atom above for a connection whose default screen is `screenNumber`.
    static EwmhAtoms intern(xcb_connection_t* connection, int screenNumber);
};

} // namespace quorbi::x11
