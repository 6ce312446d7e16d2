#pragma once

#include <QPointer>
#include <QRect>

#include <xcb/xcb.h>

#include <cstddef>
#include <vector>

namespace quorbi::x11 {

class XConnection;

// Where a top-level window takes the pointer: presses, wheel steps and motion outside its input
// shape go to whatever lies below it, while it still shows everything it draws there. Written on
// any window id (a Qt window's winId()) through our own connection; needs the server's SHAPE
// extension at version 1.1 or later.
class WindowInputShape {
public:
    // `connection` may be null (no display): every call is then a no-op.
    explicit WindowInputShape(XConnection* connection);

    // Whether the server can shape a window's input; when not, the calls below do nothing.
    bool isAvailable() const;

    // The window takes the pointer only inside `rectangles`, in its own coordinates and in the
    // server's pixels; none at all lets every press through.
    void set(xcb_window_t window, const std::vector<QRect>& rectangles) const;
    // The window takes the pointer everywhere again.
    void clear(xcb_window_t window) const;

private:
    bool usable() const;

    QPointer<XConnection> m_connection;
    bool m_available = false;
    std::size_t m_maximumRectangles = 0;
};

} // namespace quorbi::x11
