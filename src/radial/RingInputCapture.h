#pragma once

#include "radial/ArrowKeyDirection.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quorbi::x11 {
class InputTap;
class RawInputSource;
struct InputEvent;
} // namespace quorbi::x11

namespace quorbi {

// Turns the ring's keys, wheel and middle click into callbacks, whichever widget has them.
//
// Keys (Escape, Return, the four arrows) act only while enabled: in the ring window an
// application event filter takes them (also when the callback is unset, so they never reach the
// focused widget); an open popup menu and every other window of ours keep theirs; while no window
// of ours has the focus, a raw key tap sees them and hands them to the GUI thread, where they act
// only if still enabled, the ring window still shown, and the toolkit has not delivered that key
// (or a later one) to a window of ours in the meantime.
// Wheel steps and middle presses act while the pointer is within the ring window's frame and the
// ring window is shown; a wheel step over our settings window or another window of ours that
// lies over the ring is left alone.
class RingInputCapture : public QObject {
    Q_OBJECT
public:
    // The macOS key code that an X keycode stands for in the keymap in force, or nothing.
    using KeyCodeLookup = std::function<std::optional<std::uint32_t>(std::uint32_t xKeycode)>;

    // `ringWindow` is the ring's top-level window; `rawInput` may be null (no global keys).
    RingInputCapture(QWidget* ringWindow, x11::RawInputSource* rawInput, KeyCodeLookup keyCodeLookup,
                     QObject* parent = nullptr);
    ~RingInputCapture() override;

    std::function<void(double delta)> onScroll;
    std::function<void()> onMiddleClick;
    std::function<void()> onEscape;
    std::function<void()> onEnter;
    std::function<void(ArrowKeyDirection)> onArrowKey;

    bool enableScrollMonitoring() const { return m_enableScrollMonitoring; }
    void setEnableScrollMonitoring(bool enable);
    bool isEnabled() const { return m_isEnabled; }
    // Installs the key monitors when true, removes them when false.
    void setEnabled(bool enabled);

    // Whether a wheel step at this screen point belongs to the ring window.
    bool shouldCaptureScroll(const QPoint& globalPosition) const;

    // Test hooks: the pointer's position (default QCursor::pos()) and whether a window of ours
    // has the keyboard focus (default: the application has a focus window).
    void setCursorPositionSource(std::function<QPoint()> source) { m_cursorPosition = std::move(source); }
    void setOwnFocusSource(std::function<bool()> source) { m_ownWindowHasFocus = std::move(source); }

    bool hasGlobalKeyMonitor() const;
    bool hasLocalKeyMonitor() const { return m_localKeysInstalled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupKeyMonitors();
    void handleGlobalKey(const x11::InputEvent& event);
    // Whether a key delivered to `receiver` is the ring's to take.
    bool keyIsForTheRing(const QObject* receiver) const;
    void dispatchKey(std::uint32_t macKeyCode);
    // Whether the toolkit has given a window of ours the key pressed at this server time, or a
    // later one: the tap's connection is read on the GUI thread's own turns, so its copy of a key
    // can come after the toolkit's, when the key has already acted (a menu entry that opened the
    // settings window) and the focus is on its way elsewhere. Time 0 (unknown) says no.
    bool toolkitHadKeyAt(std::uint32_t time) const;
    QPoint cursorPosition() const;
    bool ringWindowShownAt(const QPoint& globalPosition) const;

    QPointer<QWidget> m_ringWindow;
    x11::RawInputSource* m_rawInput;
    KeyCodeLookup m_keyCodeLookup;
    bool m_enableScrollMonitoring = true;
    bool m_isEnabled = true;
    bool m_localKeysInstalled = false;
    std::unique_ptr<x11::InputTap> m_globalKeyTap;
    std::function<QPoint()> m_cursorPosition;
    std::function<bool()> m_ownWindowHasFocus;
    // The server time of the newest key press the toolkit delivered to any window of ours.
    std::optional<std::uint32_t> m_lastToolkitKeyTime;
};

} // namespace quorbi
