// EvdevTouchpad read through a FIFO, with the fake libevdev of this test program standing in
// for the kernel's event node and the real library.
#include "platform/touch/EvdevTouchpad.h"

#include "QtPrinters.h"
#include "support/TouchEventFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace quorbi;
using namespace quorbi::touch;
using quorbi::testing::touchEvent;

namespace {

class FifoTouchpad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("event0"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QString problem;
        touchpad = EvdevTouchpad::open(TouchpadCandidate{path, true}, &problem);
        ASSERT_TRUE(touchpad) << problem.toStdString();
        writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
    }
    void TearDown() override
    {
        touchpad.reset(); // before the writer goes, or the FIFO reports its end forever
        if (writer >= 0)
            ::close(writer);
    }

    void write(const std::vector<input_event>& events)
    {
        for (const input_event& event : events)
            ASSERT_EQ(::write(writer, &event, sizeof event), static_cast<ssize_t>(sizeof event));
    }

    // Lets the socket notifier see what was written.
    void pump()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<EvdevTouchpad> touchpad;
    int writer = -1;
};

const std::vector<input_event> twoFrames{
    touchEvent(0.01, EV_ABS, ABS_MT_SLOT, 0),         touchEvent(0.01, EV_ABS, ABS_MT_TRACKING_ID, 7),
    touchEvent(0.01, EV_ABS, ABS_MT_POSITION_X, 500), touchEvent(0.01, EV_SYN, SYN_REPORT, 0),
    touchEvent(0.02, EV_ABS, ABS_MT_TRACKING_ID, -1), touchEvent(0.02, EV_SYN, SYN_REPORT, 0),
};

TEST_F(FifoTouchpad, DeliversOneFramePerReport)
{
    std::vector<ContactFrame> frames;
    touchpad->start([&](const ContactFrame& frame) { frames.push_back(frame); });
    write(twoFrames);
    pump();
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_EQ(frames[0].contacts.size(), 1u);
    EXPECT_NEAR(frames[0].contacts[0].x, 0.5f, 1e-6);
    EXPECT_TRUE(frames[1].contacts.empty());
}

TEST_F(FifoTouchpad, AHandlerThatStopsTheDeviceGetsNoFurtherFrame)
{
    int frames = 0;
    touchpad->start([&](const ContactFrame&) {
        ++frames;
        touchpad->stop();
    });
    write(twoFrames);
    pump();
    EXPECT_EQ(frames, 1);
}

// The owner of a device may drop it from a frame handler (a trigger that switches touchpad
// reading off); the read loop must not touch it afterwards, whichever frame it was delivering.
TEST_F(FifoTouchpad, AHandlerMayDestroyTheDevice)
{
    const std::vector<std::vector<input_event>> streams{
        twoFrames,
        // a dropped report: the state read again is delivered as a frame of its own
        {touchEvent(0.01, EV_SYN, SYN_DROPPED, 0), touchEvent(0.01, EV_SYN, SYN_REPORT, 0),
         touchEvent(0.02, EV_ABS, ABS_MT_TRACKING_ID, 3), touchEvent(0.02, EV_SYN, SYN_REPORT, 0)},
    };
    for (const auto& stream : streams) {
        if (!touchpad) {
            QString problem;
            touchpad = EvdevTouchpad::open(TouchpadCandidate{path, true}, &problem);
            ASSERT_TRUE(touchpad) << problem.toStdString();
        }
        int frames = 0;
        touchpad->start([&](const ContactFrame&) {
            ++frames;
            touchpad.reset();
        });
        write(stream);
        pump();
        EXPECT_EQ(frames, 1);
        EXPECT_FALSE(touchpad);
        // Drain what the destroyed device left unread before the next round.
        input_event rest{};
        const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        while (::read(reader, &rest, sizeof rest) > 0) { }
        ::close(reader);
    }
}

} // namespace
