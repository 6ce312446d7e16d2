#include "radial/ClickOutsideMonitor.h"
#include "platform/x11/InputEvent.h"
#include "support/FakeRawInputSource.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace quorbi;

namespace {

struct PressCase {
    const char* name;
    std::optional<QPoint> toolkitPress; // where the toolkit delivered a press to the ring, at time 500
    std::uint32_t tapTime; // of the press the tap reports
    QPoint pointer; // where the pointer is when the press is handled
    bool outside;
};

} // namespace

// The tap's press is handled on a later turn than the toolkit's, and the pointer may have left the
// ring by then (a right click that opened a menu, then a move away): where the toolkit saw that
// very press decides; a press it never saw is judged where the pointer is.
TEST(ClickOutsideMonitorTest, APressIsPlacedWhereTheToolkitSawItElseAtThePointer)
{
    const QPoint onRing(300, 300);
    const QPoint away(1200, 780);
    const std::vector<PressCase> cases = {
        {"a press on the ring, the pointer gone since", onRing, 500, away, false},
        {"a press the toolkit never saw, pointer away", onRing, 600, away, true},
        {"a press the toolkit never saw, pointer on the ring", std::nullopt, 600, onRing, false},
        {"a press of unknown time, pointer away", onRing, 0, away, true},
    };
    QWidget ring;
    ring.setGeometry(100, 100, 400, 400);
    ring.show();
    FakeRawInputSource rawInput;
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        int outside = 0;
        ClickOutsideMonitor monitor(
            &rawInput, [&] { return c.pointer; }, [&] { ++outside; });
        if (c.toolkitPress) {
            const QPointF local = ring.mapFromGlobal(QPointF(*c.toolkitPress));
            QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(*c.toolkitPress), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            press.setTimestamp(500);
            QApplication::sendEvent(&ring, &press);
        }
        x11::InputEvent event;
        event.type = x11::InputEventType::rightMouseDown;
        event.buttonNumber = 1;
        event.time = c.tapTime;
        rawInput.sendButton(event);
        QCoreApplication::processEvents();
        EXPECT_EQ(outside, c.outside ? 1 : 0);
    }
}
