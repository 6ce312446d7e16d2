// The X time of the input that fired a trigger travels with it: hot-key presses from the key
// grabber and raw key and button events, each stamped by the server between two readings of
// its clock.
#include "platform/x11/KeyGrabber.h"
#include "platform/x11/RawInput.h"
#include "platform/x11/WindowActivation.h"

#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorbi;

namespace {

class EventTimeOnXvfb : public DesktopSession { };

constexpr std::uint32_t macSpace = 49;
constexpr std::uint32_t carbonOption = 0x800;

} // namespace

TEST_F(EventTimeOnXvfb, AHotKeyPressCarriesTheTimeOfTheKeyPress)
{
    x11::WindowActivation clock(connection.get());
    x11::KeyGrabber grabber(connection.get());
    std::vector<x11::HotKeyPress> presses;
    grabber.setPressHandler([&](const x11::HotKeyPress& press) { presses.push_back(press); });
    ASSERT_EQ(grabber.registerHotKey(macSpace, carbonOption, {0x71726269, 7}).status, x11::HotKeyStatus::noError);

    const std::uint32_t before = clock.serverTime();
    xdotool({"key", "alt+space"});
    settle();
    const std::uint32_t after = clock.serverTime();

    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].id.id, 7u);
    EXPECT_NE(before, 0u);
    EXPECT_GE(presses[0].time, before);
    EXPECT_LE(presses[0].time, after);
}

TEST_F(EventTimeOnXvfb, RawKeyAndButtonEventsCarryTheirTimes)
{
    x11::WindowActivation clock(connection.get());
    x11::RawInput input(connection.get());
    ASSERT_TRUE(input.isAvailable());
    std::vector<x11::InputEvent> events;
    auto keys = input.createKeyTap([&](const x11::InputEvent& e) { events.push_back(e); });
    auto buttons = input.createButtonTap([&](const x11::InputEvent& e) {
        events.push_back(e);
        return false;
    });
    settle();

    const std::uint32_t before = clock.serverTime();
    xdotool({"key", "b", "click", "1"});
    settle();
    const std::uint32_t after = clock.serverTime();

    ASSERT_EQ(events.size(), 3u); // the key, the press and the release of the button
    std::uint32_t previous = before;
    for (const x11::InputEvent& event : events) {
        EXPECT_GE(event.time, previous);
        EXPECT_LE(event.time, after);
        previous = event.time;
    }
}
