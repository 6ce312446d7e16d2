#pragma once

#include "platform/x11/EwmhAtoms.h"

#include <QByteArray>
#include <QPointer>

#include <xcb/xcb.h>

namespace quorbi::x11 {

class XConnection;

// Makes a top-level window the ring's panel in the window manager's eyes: the program's
// WM_CLASS and the role "ring", on every desktop, kept above other windows, left off the
// taskbar and the pager, and a utility window. Window managers read the properties when the
// window is mapped and take changes of a mapped window only as client messages, so there is
// one call for each case. The window is any top-level window id (a Qt window's winId()),
// written through our own connection.
class PanelWindowSetup {
public:
    // `connection` may be null (no display): every call is then a no-op.
    explicit PanelWindowSetup(XConnection* connection);

    // The role the panel carries in WM_WINDOW_ROLE.
    static QByteArray role();

    // Writes the properties on a window that is not mapped yet: WM_CLASS (`instanceName`,
    // `className`), WM_WINDOW_ROLE, _NET_WM_DESKTOP 0xFFFFFFFF, _NET_WM_WINDOW_TYPE utility and
    // _NET_WM_STATE above, skip-taskbar and skip-pager, added to the states already there.
    void prepareUnmapped(xcb_window_t window, const QByteArray& instanceName, const QByteArray& className) const;

    // Asks the window manager to put a mapped window on every desktop and to add the three
    // states (source indication 2: a pager or other tool acting for the user). Without a
    // window manager nobody reads the messages, and nothing needs them.
    void applyToMapped(xcb_window_t window) const;

private:
    void sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2,
                    std::uint32_t d3) const;
    bool usable() const;

    QPointer<XConnection> m_connection;
    EwmhAtoms m_atoms;
};

} // namespace quorbi::x11
