#pragma once

#include "platform/x11/InputEvent.h"

#include <functional>
#include <memory>

namespace quorbi::x11 {

// One subscription to global input, alive as long as the object is; destroying it removes it.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

// Global keyboard and mouse-button events, whichever window has them. Key taps only listen.
// Button taps may ask for the event to be swallowed; whether that can be honoured is the
// source's to say (`canSwallowEvents`).
class RawInputSource {
public:
    using KeyCallback = std::function<void(const InputEvent&)>;
    // Returns true to ask that the event not reach any window.
    using ButtonCallback = std::function<bool(const InputEvent&)>;

    virtual ~RawInputSource() = default;

    // Key-down and modifier (flags-changed) events. Nothing when global input is unavailable.
    virtual std::unique_ptr<InputTap> createKeyTap(KeyCallback callback) = 0;
    // Primary, secondary and other mouse-button presses and releases.
    virtual std::unique_ptr<InputTap> createButtonTap(ButtonCallback callback) = 0;
    virtual bool canSwallowEvents() const = 0;
};

} // namespace quorbi::x11
