// The screen read through shared memory on the test X server: the same pixels the plain request
// gives, nothing for areas the server refuses, and the shared memory gone with the last image.
#include "platform/x11/ScreenGrab.h"

#include "e2e/X11Session.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace quorbi;

namespace {

class ScreenGrabOnXvfb : public X11Session {
protected:
    void TearDown() override
    {
        // The connection is used without a check because windows is filled only by showSquare,
        // which needs a connection itself. With no connection the list is empty and the loop does
        // nothing.
        for (const xcb_window_t window : windows)
            xcb_destroy_window(connection->connection(), window);
        // xcb buffers requests, so the destroy requests may not reach the server until they are
        // flushed.
        if (connection)
            connection->flush();
    }

    // A window of one colour that no window manager frames, mapped.
    void showSquare(const QRect& rect, std::uint32_t rgb)
    {
        xcb_connection_t* c = connection->connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t window = xcb_generate_id(c);
        // The values must follow the order of the mask bits: the background pixel first, then
        // override-redirect. The 1 is what keeps a window manager from framing or moving the
        // window.
        const std::uint32_t values[] = {rgb, 1};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, connection->root(), static_cast<std::int16_t>(rect.x()),
                          static_cast<std::int16_t>(rect.y()), static_cast<std::uint16_t>(rect.width()),
                          static_cast<std::uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c, window);
        windows.push_back(window);
        // Waits for the server to take the requests, so that a grab made next finds the square on
        // the screen.
        connection->sync();
    }

    // The same area through the plain request, whose reply carries the pixels.
    QImage plainGrab(const QRect& area)
    {
        xcb_connection_t* c = connection->connection();
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, connection->root(), static_cast<std::int16_t>(area.x()),
                          static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), ~0u),
            nullptr);
        if (!reply)
            return {};
        // A QImage built on foreign memory does not own it. The deep copy is needed because the
        // reply holding the pixels is freed right after. The stride of width * 4 takes 32 bits per
        // pixel for granted.
        const QImage image =
            QImage(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32)
                .copy();
        std::free(reply);
        return image;
    }

    // Linux lists System V shared memory in this file under names that start with SYSV, so
    // counting that word counts the attached segments. Gives -1 when the file cannot be opened.
    static int sharedMappings()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return -1;
        return static_cast<int>(maps.readAll().count("SYSV"));
    }

    std::vector<xcb_window_t> windows;
};

} // namespace

TEST_F(ScreenGrabOnXvfb, GivesThePixelsThePlainRequestGives)
{
    showSquare(QRect(50, 60, 120, 90), 0xd03020);
    // Overlaps the lower right part of the first square and lies on top of it, so the compared
    // area holds both colours, an overlap and bare background.
    showSquare(QRect(130, 100, 80, 80), 0x2060f0);
    const QRect area(40, 50, 200, 150);

    const QImage shared = x11::ScreenGrab::grab(*connection, area);
    ASSERT_FALSE(shared.isNull());
    EXPECT_EQ(shared.size(), area.size());
    EXPECT_EQ(shared.format(), QImage::Format_RGB32);
    const QImage plain = plainGrab(area);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(shared, plain);
    // Image pixels count from the corner of the area at (40, 50). So (15, 15) is screen point (55,
    // 65), inside the first square only, and (150, 100) is (190, 150), inside the second only.
    EXPECT_EQ(qRgb(0xd0, 0x30, 0x20), shared.pixel(15, 15));
    EXPECT_EQ(qRgb(0x20, 0x60, 0xf0), shared.pixel(150, 100));
}

TEST_F(ScreenGrabOnXvfb, AreasTheServerCannotGrabGiveNothing)
{
    xcb_connection_t* c = connection->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    const struct {
        const char* what;
        QRect area;
    } cases[] = {
        {"empty", QRect(10, 10, 0, 10)},
        {"partly beyond the right edge", QRect(width - 50, 10, 100, 100)},
        {"partly beyond the bottom edge", QRect(10, height - 50, 100, 100)},
        {"left of the screen", QRect(-20, 10, 100, 100)},
    };
    for (const auto& grab : cases) {
        SCOPED_TRACE(grab.what);
        EXPECT_TRUE(x11::ScreenGrab::grab(*connection, grab.area).isNull());
        // The connection is still usable afterwards.
        EXPECT_FALSE(x11::ScreenGrab::grab(*connection, QRect(0, 0, 16, 16)).isNull());
    }
}

TEST_F(ScreenGrabOnXvfb, TheSharedMemoryGoesWithTheLastImage)
{
    // The process may have other segments attached already, so the checks compare with this count
    // and not with zero.
    const int before = sharedMappings();
    ASSERT_GE(before, 0);
    {
        const QImage image = x11::ScreenGrab::grab(*connection, QRect(0, 0, 300, 200));
        ASSERT_FALSE(image.isNull());
        // QImage shares its pixels between copies, so two images still mean one mapping. It must
        // last until both are gone at the end of the block.
        const QImage copy = image;
        EXPECT_EQ(sharedMappings(), before + 1);
    }
    EXPECT_EQ(sharedMappings(), before);
    // A refused grab leaves none behind either.
    EXPECT_TRUE(x11::ScreenGrab::grab(*connection, QRect(-5, 0, 50, 50)).isNull());
    EXPECT_EQ(sharedMappings(), before);
}
