#include "platform/x11/WindowProperty.h"

#include "platform/x11/EwmhAtoms.h"

namespace quorbi::x11 {

xcb_get_property_cookie_t WindowProperty::request(xcb_connection_t* connection, xcb_window_t window,
                                                  xcb_atom_t property, std::uint32_t maxLongs)
{
    return xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, maxLongs);
}

WindowProperty::Reply WindowProperty::wait(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    return Reply(xcb_get_property_reply(connection, cookie, nullptr));
}

std::vector<std::uint32_t> WindowProperty::values32(const xcb_get_property_reply_t*, xcb_atom_t)
{
    return {};
}

std::optional<std::uint32_t> WindowProperty::value32(const xcb_get_property_reply_t*, xcb_atom_t)
{
    return std::nullopt;
}

QList<QByteArray> WindowProperty::strings(const xcb_get_property_reply_t*, xcb_atom_t)
{
    return {};
}

QByteArray WindowProperty::text(const xcb_get_property_reply_t*, xcb_atom_t)
{
    return {};
}

std::optional<xcb_window_t> WindowProperty::ewmhWindowManager(xcb_connection_t*, xcb_window_t, const EwmhAtoms&)
{
    return std::nullopt;
}

} // namespace quorbi::x11
