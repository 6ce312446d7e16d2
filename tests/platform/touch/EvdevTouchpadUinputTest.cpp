// Drives a real (virtual) touchpad made through uinput. Needs write access to /dev/uinput;
// skipped where there is none.
#include "platform/touch/EvdevTouchpad.h"

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace quorbi;
using namespace quorbi::touch;

namespace {

// Owns the description of the pad and the kernel device made from it. Either pointer may still be
// null on destruction, so a create() that stopped half-way is cleaned up too.
struct VirtualTouchpad {
    libevdev* device = nullptr;
    libevdev_uinput* uinput = nullptr;

    ~VirtualTouchpad()
    {
        if (uinput)
            libevdev_uinput_destroy(uinput);
        if (device)
            libevdev_free(device);
    }

    // A two-slot pad that reports touch and the finger count, like many laptop pads.
    bool create(QString* why)
    {
        device = libevdev_new();
        libevdev_set_name(device, "quorbi test touchpad");
        libevdev_enable_property(device, INPUT_PROP_POINTER);
        // Key codes take no extra data, hence the nullptr; the EV_ABS codes below each need an
        // input_absinfo with their range.
        for (unsigned code : {BTN_LEFT, BTN_TOUCH, BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP})
            libevdev_enable_event_code(device, EV_KEY, code, nullptr);
        // Both axes run from 0 to 1000, so a raw 200 should come back as 0.2.
        input_absinfo position{};
        position.maximum = 1000;
        position.resolution = 10;
        for (unsigned code : {ABS_X, ABS_Y, ABS_MT_POSITION_X, ABS_MT_POSITION_Y})
            libevdev_enable_event_code(device, EV_ABS, code, &position);
        // The maximum is the highest slot index, not a count: 1 means slots 0 and 1, which the
        // test reads back as a slotCount of 2.
        input_absinfo slotRange{};
        slotRange.maximum = 1;
        libevdev_enable_event_code(device, EV_ABS, ABS_MT_SLOT, &slotRange);
        input_absinfo tracking{};
        tracking.maximum = 65535;
        libevdev_enable_event_code(device, EV_ABS, ABS_MT_TRACKING_ID, &tracking);
        // With LIBEVDEV_UINPUT_OPEN_MANAGED libevdev opens /dev/uinput itself and closes it again
        // on destroy. Failure comes back as a negative errno, hence strerror(-rc).
        const int rc = libevdev_uinput_create_from_device(device, LIBEVDEV_UINPUT_OPEN_MANAGED, &uinput);
        if (rc < 0) {
            *why = QString::fromLocal8Bit(strerror(-rc));
            return false;
        }
        return true;
    }

    void write(unsigned type, unsigned code, int value) { libevdev_uinput_write_event(uinput, type, code, value); }
};

// Runs the event loop while polling, since frames are delivered from it, and gives up after about
// five seconds. The condition is evaluated once more after the loop, so it runs at least twice
// even when it succeeds at once; it must bear being repeated.
bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return condition();
}

} // namespace

TEST(EvdevTouchpadUinput, ReadsFramesFromARealDeviceNode)
{
    if (access("/dev/uinput", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/uinput here";
    VirtualTouchpad pad;
    QString why;
    if (!pad.create(&why))
        GTEST_SKIP() << "uinput refused the device: " << why.toStdString();
    const char* node = libevdev_uinput_get_devnode(pad.uinput);
    ASSERT_NE(node, nullptr);

    // The node can take a moment to get its permissions from udev.
    QString problem;
    std::unique_ptr<EvdevTouchpad> touchpad;
    // Because waitFor asks again after a success, the node is opened a second time and that device
    // replaces the first.
    ASSERT_TRUE(waitFor([&] {
        touchpad = EvdevTouchpad::open(TouchpadCandidate{QString::fromLocal8Bit(node), false}, &problem);
        return touchpad != nullptr;
    })) << problem.toStdString();
    EXPECT_EQ(touchpad->name(), QStringLiteral("quorbi test touchpad"));
    EXPECT_EQ(touchpad->geometry().slotCount, 2);

    std::vector<ContactFrame> frames;
    touchpad->start([&frames](const ContactFrame& frame) { frames.push_back(frame); });

    // First report: two tracked fingers at x 200 and 400, while BTN_TOOL_TRIPLETAP counts three.
    // The third has no slot, so it is expected at the centre, (200 + 400) / 2 = 300, which is 0.3.
    pad.write(EV_ABS, ABS_MT_SLOT, 0);
    pad.write(EV_ABS, ABS_MT_TRACKING_ID, 1);
    pad.write(EV_ABS, ABS_MT_POSITION_X, 200);
    pad.write(EV_ABS, ABS_MT_SLOT, 1);
    pad.write(EV_ABS, ABS_MT_TRACKING_ID, 2);
    pad.write(EV_ABS, ABS_MT_POSITION_X, 400);
    pad.write(EV_KEY, BTN_TOUCH, 1);
    pad.write(EV_KEY, BTN_TOOL_TRIPLETAP, 1);
    pad.write(EV_SYN, SYN_REPORT, 0);
    // Second report: tracking id -1 empties each slot and both keys are released, so the frame has
    // no contacts.
    pad.write(EV_ABS, ABS_MT_SLOT, 0);
    pad.write(EV_ABS, ABS_MT_TRACKING_ID, -1);
    pad.write(EV_ABS, ABS_MT_SLOT, 1);
    pad.write(EV_ABS, ABS_MT_TRACKING_ID, -1);
    pad.write(EV_KEY, BTN_TOUCH, 0);
    pad.write(EV_KEY, BTN_TOOL_TRIPLETAP, 0);
    pad.write(EV_SYN, SYN_REPORT, 0);

    ASSERT_TRUE(waitFor([&] { return frames.size() >= 2; }));
    ASSERT_EQ(frames[0].contacts.size(), 3u);
    EXPECT_NEAR(frames[0].contacts[0].x, 0.2f, 1e-6);
    EXPECT_NEAR(frames[0].contacts[2].x, 0.3f, 1e-6);
    EXPECT_TRUE(frames[1].contacts.empty());
    // Not strictly greater, as two reports written back to back may carry the same time.
    EXPECT_GE(frames[1].timestamp, frames[0].timestamp);

    // Stopped: nothing more arrives.
    touchpad->stop();
    pad.write(EV_ABS, ABS_MT_TRACKING_ID, 3);
    pad.write(EV_SYN, SYN_REPORT, 0);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(frames.size(), 2u);
}
