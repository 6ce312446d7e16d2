#pragma once

#include <cstdint>

namespace quorbi::x11 {

// Puts a top-level window of ours on the desktop (workspace) the user is looking at, before it
// is brought forward, so that showing it never switches the user to another desktop.
class DesktopPlacing {
public:
    virtual ~DesktopPlacing() = default;

    // Asks the window manager to move the mapped top-level `window` (an X window id, a Qt
    // window's winId()) to the current desktop. Nothing without an EWMH window manager that
    // keeps desktops.
    virtual void moveToCurrentDesktop(std::uint32_t window) = 0;
};

} // namespace quorbi::x11
