#pragma once

#include <QPoint>

#include <functional>

namespace quorbi::base {
class MonotonicClock;
class Scheduler;
} // namespace quorbi::base

namespace quorbi::x11 {
class RawInputSource;
class XConnection;
} // namespace quorbi::x11

namespace quorbi {

// What the ring's window reaches of the desktop, handed in so that the program gives the real
// parts and tests give fakes. Every pointer may be null where noted; the scheduler and the
// clock must outlive the window manager.
struct RingWindowPlatform {
    // Our own X connection for the panel's window properties and activation; null without an X
    // server (offscreen): the panel is then shown by the toolkit alone.
    x11::XConnection* connection = nullptr;
    // Global key and button events (click outside, keys while another program has the focus);
    // null: neither is watched.
    x11::RawInputSource* rawInput = nullptr;
    base::Scheduler* scheduler = nullptr;
    const base::MonotonicClock* clock = nullptr;
    // The pointer's position on the screen; empty: QCursor::pos().
    std::function<QPoint()> cursorPosition;
};

} // namespace quorbi
