/*
 * Works on a live X server from two sides: child processes started with DISPLAY pointing at it,
 * and the test's own xcb connection, which is borrowed and must outlive this object. What the
 * children cause arrives later as events, so a caller runs a client first and then waits with
 * pumpUntil or settle before checking. The waits and the screen queries use the connection
 * unchecked, so they need an object made with one.
 */
#include "X11TestDesktop.h"

#include "platform/x11/InputEvent.h"
#include "platform/x11/RawInputSource.h"
#include "platform/x11/XConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

using namespace quorbi;

X11TestDesktop::X11TestDesktop(QByteArray display, x11::XConnection* connection, std::chrono::milliseconds waitLimit)
    : m_display(std::move(display))
    , m_connection(connection)
    , m_waitLimit(waitLimit)
{
}

QProcessEnvironment X11TestDesktop::environment() const
{
    QProcessEnvironment result = QProcessEnvironment::systemEnvironment();
    result.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(m_display));
    return result;
}

QString X11TestDesktop::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    // Blocks for up to 20 seconds without running the event loop. A failure is recorded but does
    // not stop the test, and whatever output there was is still returned.
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString() << " did not finish";
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool X11TestDesktop::pumpUntil(const std::function<bool()>& done) const
{
    QDeadlineTimer deadline(m_waitLimit);
    while (!done() && !deadline.hasExpired()) {
        QGuiApplication::sync();
        m_connection->sync();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asked once more, so a condition met in the last pass counts even if the time ran out.
    return done();
}

void X11TestDesktop::settle() const
{
    // Handling events can send new requests whose own events come only with the next pass, hence
    // more than one.
    for (int i = 0; i < 3; ++i) {
        QGuiApplication::sync();
        m_connection->sync();
        QCoreApplication::processEvents();
    }
}

std::uint32_t X11TestDesktop::pressTime(x11::RawInputSource& rawInput) const
{
    // 0 stands for no press yet, and is also what the caller gets if none arrives within the wait
    // limit.
    std::uint32_t time = 0;
    auto tap = rawInput.createKeyTap([&](const x11::InputEvent& event) { time = event.time; });
    xdotool({QStringLiteral("key"), QStringLiteral("F13")});
    pumpUntil([&] { return time != 0; });
    return time;
}

QColor X11TestDesktop::screenPixel(QPoint point) const
{
    xcb_connection_t* c = m_connection->connection();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c,
                                                       xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_connection->root(),
                                                                     static_cast<std::int16_t>(point.x()),
                                                                     static_cast<std::int16_t>(point.y()), 1, 1, ~0u),
                                                       nullptr);
    QColor colour;
    if (reply && xcb_get_image_data_length(reply) >= 4) {
        const std::uint8_t* data = xcb_get_image_data(reply);
        // Reads the pixel as blue, green, red: bytes 10, 20, 30 become QColor(30, 20, 10). Without
        // at least four bytes the colour stays invalid.
        colour = QColor(data[2], data[1], data[0]);
    }
    std::free(reply);
    return colour;
}

bool X11TestDesktop::compositorRuns() const
{
    xcb_connection_t* c = m_connection->connection();
    const char* name = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    // If the atom could not be had, the owner stays null and the answer is false; free accepts
    // null for both.
    xcb_get_selection_owner_reply_t* owner =
        atom ? xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr) : nullptr;
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(atom);
    std::free(owner);
    return owned;
}
