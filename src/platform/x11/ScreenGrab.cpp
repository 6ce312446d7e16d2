#include "platform/x11/ScreenGrab.h"

#include "platform/x11/XConnection.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <cstdlib>
#include <limits>
#include <optional>

namespace quorbi::x11 {

namespace {

// The image format of the root window's pixels, when they are 32 bits wide in our byte order.
std::optional<QImage::Format> rootFormat(xcb_connection_t* connection, int screenNumber)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return std::nullopt;
    const std::uint8_t depth = screens.data->root_depth;
    if (depth != 24 && depth != 32)
        return std::nullopt;
    for (xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth && formats.data->bits_per_pixel == 32)
            return depth == 24 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    }
    return std::nullopt;
}

void detach(void* address)
{
    shmdt(address);
}

} // namespace

QImage ScreenGrab::grab(XConnection& connection, const QRect& area)
{
    if (!connection.isAlive() || area.isEmpty() || area.width() > std::numeric_limits<std::uint16_t>::max()
        || area.height() > std::numeric_limits<std::uint16_t>::max() || area.left() < 0 || area.top() < 0
        || area.left() > std::numeric_limits<std::int16_t>::max()
        || area.top() > std::numeric_limits<std::int16_t>::max()) {
        return {};
    }
    xcb_connection_t* c = connection.connection();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
    if (!extension || !extension->present)
        return {};
    const std::optional<QImage::Format> format = rootFormat(c, connection.screenNumber());
    if (!format)
        return {};

    const auto bytesPerLine = static_cast<qsizetype>(area.width()) * 4;
    const auto size = static_cast<size_t>(bytesPerLine) * static_cast<size_t>(area.height());
    const int segment = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (segment < 0)
        return {};
    void* address = shmat(segment, nullptr, 0);
    const xcb_shm_seg_t shared = xcb_generate_id(c);
    xcb_generic_error_t* error = nullptr;
    if (address != reinterpret_cast<void*>(-1))
        error = xcb_request_check(c, xcb_shm_attach_checked(c, shared, static_cast<std::uint32_t>(segment), 0));
    // Both sides hold the segment now (or one never will); it goes when the last lets go of it.
    shmctl(segment, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1))
        return {};
    if (error) {
        std::free(error);
        shmdt(address);
        connection.scheduleDrain();
        return {};
    }

    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
        c,
        xcb_shm_get_image(c, connection.root(), static_cast<std::int16_t>(area.left()),
                          static_cast<std::int16_t>(area.top()), static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), std::numeric_limits<std::uint32_t>::max(),
                          XCB_IMAGE_FORMAT_Z_PIXMAP, shared, 0),
        &error);
    xcb_shm_detach(c, shared);
    connection.flush();
    connection.scheduleDrain();
    const bool whole = reply && reply->size >= size;
    std::free(reply);
    std::free(error);
    if (!whole) {
        shmdt(address);
        return {};
    }
    // The whole picture is read soon after (scaled down for the blur); mapping its pages in one
    // call costs about half of taking a fault on each. Kernels before 5.14 refuse, and the pages
    // then come in one by one as before.
    madvise(address, size, MADV_POPULATE_READ);
    return QImage(static_cast<uchar*>(address), area.width(), area.height(), bytesPerLine, *format, detach, address);
}

} // namespace quorbi::x11
