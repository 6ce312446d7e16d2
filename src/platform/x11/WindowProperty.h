#pragma once

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi::x11 {

struct EwmhAtoms;

// Reading window properties: a request, its reply, and the reply's value in the shape the
// caller expects. Windows belong to other programs, so a missing property, a window that is
// gone, or a value of another type or format all read as "nothing" rather than as an error.
class WindowProperty {
public:
    struct FreeReply {
        void operator()(void* reply) const { std::free(reply); }
    };
    using Reply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

    // Asks for up to `maxLongs` 32-bit units of the property, of any type.
    static xcb_get_property_cookie_t request(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                             std::uint32_t maxLongs = 1024);
    // Null when the window is gone or the server did not answer.
    static Reply wait(xcb_connection_t* connection, xcb_get_property_cookie_t cookie);

    // The 32-bit values of a property of `type` (CARDINAL, WINDOW, ATOM); empty otherwise.
    static std::vector<std::uint32_t> values32(const xcb_get_property_reply_t* reply, xcb_atom_t type);
    static std::optional<std::uint32_t> value32(const xcb_get_property_reply_t* reply, xcb_atom_t type);
    // The 8-bit value of a STRING or UTF8_STRING property, split at its NUL bytes ("a\0b\0" is
    // {"a", "b"}; a missing last NUL is forgiven); empty otherwise.
    static QList<QByteArray> strings(const xcb_get_property_reply_t* reply, xcb_atom_t utf8String);
    // The first of strings().
    static QByteArray text(const xcb_get_property_reply_t* reply, xcb_atom_t utf8String);

    // The window of a running EWMH window manager: the root's _NET_SUPPORTING_WM_CHECK names a
    // window whose own property names itself (a stale value left by a window manager that
    // quit names a window that is gone). Two round trips.
    static std::optional<xcb_window_t> ewmhWindowManager(xcb_connection_t* connection, xcb_window_t root,
                                                         const EwmhAtoms& atoms);
};

} // namespace quorbi::x11
