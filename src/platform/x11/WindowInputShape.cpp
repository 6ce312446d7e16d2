#include "platform/x11/WindowInputShape.h"

#include "platform/x11/XConnection.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace quorbi::x11 {

namespace {

// X rectangles carry 16-bit coordinates and sizes; a rectangle beyond them is cut to what they hold.
xcb_rectangle_t toXRectangle(const QRect& rect)
{
    constexpr int low = std::numeric_limits<std::int16_t>::min();
    constexpr int high = std::numeric_limits<std::int16_t>::max();
    const int left = std::clamp(rect.left(), low, high);
    const int top = std::clamp(rect.top(), low, high);
    const int right = std::clamp(rect.right() + 1, low, high);
    const int bottom = std::clamp(rect.bottom() + 1, low, high);
    return xcb_rectangle_t{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                           static_cast<std::uint16_t>(std::max(0, right - left)),
                           static_cast<std::uint16_t>(std::max(0, bottom - top))};
}

} // namespace

WindowInputShape::WindowInputShape(XConnection* connection)
    : m_connection(connection)
{
    if (!m_connection || !m_connection->isAlive())
        return;
    xcb_connection_t* c = m_connection->connection();
    // A request of an extension the server lacks would close the connection: ask first.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shape_id);
    if (!extension || !extension->present)
        return;
    xcb_shape_query_version_reply_t* version = xcb_shape_query_version_reply(c, xcb_shape_query_version(c), nullptr);
    m_connection->scheduleDrain();
    // Input shapes came with version 1.1.
    m_available =
        version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 1));
    std::free(version);
    // The request's length field bounds how many rectangles one request may carry: a header of
    // 16 bytes, then 8 bytes a rectangle, the length counted in 4-byte units.
    const std::uint64_t maximumBytes = std::uint64_t(xcb_get_maximum_request_length(c)) * 4;
    m_maximumRectangles = maximumBytes > 16 ? static_cast<std::size_t>((maximumBytes - 16) / 8) : 0;
}

bool WindowInputShape::isAvailable() const
{
    return m_available;
}

bool WindowInputShape::usable() const
{
    return m_available && m_connection && m_connection->isAlive();
}

void WindowInputShape::set(xcb_window_t window, const std::vector<QRect>& rectangles) const
{
    if (!usable() || window == XCB_WINDOW_NONE)
        return;
    std::vector<xcb_rectangle_t> xRectangles;
    xRectangles.reserve(rectangles.size());
    for (const QRect& rect : rectangles) {
        if (!rect.isEmpty())
            xRectangles.push_back(toXRectangle(rect));
    }
    // Too many to send: the window takes the pointer everywhere, as it did before it was shaped.
    if (xRectangles.size() > m_maximumRectangles) {
        clear(window);
        return;
    }
    xcb_shape_rectangles(m_connection->connection(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         window, 0, 0, static_cast<std::uint32_t>(xRectangles.size()), xRectangles.data());
    m_connection->flush();
}

void WindowInputShape::clear(xcb_window_t window) const
{
    if (!usable() || window == XCB_WINDOW_NONE)
        return;
    // No pixmap: the input shape goes back to the whole window.
    xcb_shape_mask(m_connection->connection(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_PIXMAP_NONE);
    m_connection->flush();
}

} // namespace quorbi::x11
