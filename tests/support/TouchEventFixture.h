#pragma once

// Recorded touchpad event streams, kept as text in tests/fixtures/touch/:
//
//   # comment
//   geometry slots=2 x=0:1000 y=0:800 touch=yes
//   0.010000 EV_ABS ABS_MT_SLOT 0
//   0.010000 EV_SYN SYN_REPORT 0
//
// Event lines are seconds, type name, code name (as libevdev names them) and value.

#include "platform/touch/ContactFrame.h"
#include "platform/touch/TouchpadState.h"

#include <QString>

#include <linux/input.h>

#include <optional>
#include <vector>

namespace quorbi::testing {

struct TouchEventFixture {
    touch::TouchpadGeometry geometry;
    std::vector<input_event> events;
};

// Reads the named fixture; no value (and `error` set) when it cannot be read or parsed.
std::optional<TouchEventFixture> loadTouchEventFixture(const QString& name, QString* error);
// The same for fixture text; `name` only labels the errors.
std::optional<TouchEventFixture> parseTouchEventFixture(const QString& text, const QString& name, QString* error);

// One kernel event at `seconds` (0 to 1e9, split into whole seconds and microseconds); no value
// for a time outside that range or not a number.
std::optional<input_event> touchEventAt(double seconds, unsigned type, unsigned code, int value);
// The same for a time written in a test; one outside the range fails the test.
input_event touchEvent(double seconds, unsigned type, unsigned code, int value);

} // namespace quorbi::testing
