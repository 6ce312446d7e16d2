#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

namespace quorbi::x11 {

// What stands in for the Accessibility trust of the platform the program was written for:
// global triggers work when the X11 input layer works, that is when an X server answers on
// the display and speaks XInput 2.1 or later. A pure Wayland session has no X display, so the
// answer there is false. Each call asks the server afresh on a short-lived connection.
class InputAccess {
public:
    // `displayName` empty: $DISPLAY.
    static bool inputLayerWorks(const QByteArray& displayName = {});

    // Whether the server behind `connection` speaks XInput 2.1 or later. Announces 2.2 on the
    // way, which is what makes the server send raw events whoever holds a grab, so a connection
    // that selects raw events asks here first.
    static bool negotiateRawEvents(xcb_connection_t* connection);
};

} // namespace quorbi::x11
