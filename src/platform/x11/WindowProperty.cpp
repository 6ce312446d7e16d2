/*
 * Each read is a pair of steps: request() sends without blocking and wait() collects the reply, so
 * a caller can send several requests before waiting on the first. The decoders check type and
 * format before touching the bytes and also accept a null reply, so wait()'s result can go
 * straight into them. The window manager lookup is built from these same steps.
 */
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
    // A window that is gone answers with an error, which the null error pointer discards.
    return Reply(xcb_get_property_reply(connection, cookie, nullptr));
}

std::vector<std::uint32_t> WindowProperty::values32(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    // A missing property comes back with type None, so a `type` of None is refused too; otherwise
    // an atom that was never resolved would match it.
    if (!reply || reply->type != type || type == XCB_ATOM_NONE || reply->format != 32)
        return {};
    const int length = xcb_get_property_value_length(reply);
    if (length <= 0)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // The length is in bytes, so 12 bytes make three values.
    return std::vector<std::uint32_t>(values, values + length / 4);
}

std::optional<std::uint32_t> WindowProperty::value32(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    const std::vector<std::uint32_t> values = values32(reply, type);
    if (values.empty())
        return std::nullopt;
    return values.front();
}

QList<QByteArray> WindowProperty::strings(const xcb_get_property_reply_t* reply, xcb_atom_t utf8String)
{
    const bool isText = reply && reply->format == 8
        && (reply->type == XCB_ATOM_STRING || (utf8String != XCB_ATOM_NONE && reply->type == utf8String));
    if (!isText)
        return {};
    const int length = xcb_get_property_value_length(reply);
    if (length <= 0)
        return {};
    QByteArray value(static_cast<const char*>(xcb_get_property_value(reply)), length);
    // Only one NUL is dropped, because split() would turn it into an extra empty entry: "a\0b\0"
    // is cut to "a\0b" and gives two strings.
    if (value.endsWith('\0'))
        value.chop(1);
    return value.split('\0');
}

QByteArray WindowProperty::text(const xcb_get_property_reply_t* reply, xcb_atom_t utf8String)
{
    const QList<QByteArray> values = strings(reply, utf8String);
    return values.isEmpty() ? QByteArray() : values.front();
}

std::optional<xcb_window_t> WindowProperty::ewmhWindowManager(xcb_connection_t* connection, xcb_window_t root,
                                                              const EwmhAtoms& atoms)
{
    if (!connection || atoms.netSupportingWmCheck == XCB_ATOM_NONE)
        return std::nullopt;
    const Reply onRoot = wait(connection, request(connection, root, atoms.netSupportingWmCheck, 1));
    const std::optional<std::uint32_t> check = value32(onRoot.get(), XCB_ATOM_WINDOW);
    if (!check || *check == XCB_WINDOW_NONE)
        return std::nullopt;
    const Reply onCheck = wait(connection, request(connection, *check, atoms.netSupportingWmCheck, 1));
    // `check` holds a value here, so an empty read from a vanished window compares unequal and is
    // rejected as well.
    if (value32(onCheck.get(), XCB_ATOM_WINDOW) != check)
        return std::nullopt;
    return *check;
}

} // namespace quorbi::x11
