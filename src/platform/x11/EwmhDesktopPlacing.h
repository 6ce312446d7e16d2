#pragma once

#include "platform/x11/DesktopPlacing.h"

#include <QPointer>

#include <memory>

namespace quorbi::x11 {

class XConnection;

// DesktopPlacing through EWMH (xcb-ewmh): reads the root window's _NET_CURRENT_DESKTOP and
// sends a _NET_WM_DESKTOP request for the window with that number (source indication 2, a tool
// acting for the user). Nothing is sent when the root has no current desktop (no EWMH window
// manager) or when the connection is gone.
class EwmhDesktopPlacing final : public DesktopPlacing {
public:
    // `connection` may be null (no display): every call is then a no-op.
    explicit EwmhDesktopPlacing(XConnection* connection);
    ~EwmhDesktopPlacing() override;
    EwmhDesktopPlacing(const EwmhDesktopPlacing&) = delete;
    EwmhDesktopPlacing& operator=(const EwmhDesktopPlacing&) = delete;

    void moveToCurrentDesktop(std::uint32_t window) override;

private:
    struct Atoms;
    QPointer<XConnection> m_connection;
    std::unique_ptr<Atoms> m_atoms;
};

} // namespace quorbi::x11
