#pragma once

#include "platform/touch/ContactFrame.h"

#include <QString>

#include <functional>

namespace quorbi::touch {

// One touchpad that can be listened to. Frames are delivered on the thread that started it
// (the GUI thread), from its event loop, never from inside start().
class TouchpadDevice {
public:
    using FrameHandler = std::function<void(const ContactFrame&)>;

    virtual ~TouchpadDevice() = default;

    virtual QString path() const = 0;

    // Starts delivering frames to `handler` (replacing an earlier one).
    virtual void start(FrameHandler handler) = 0;
    // Stops delivering and drops the handler; safe to call when not started.
    virtual void stop() = 0;
};

} // namespace quorbi::touch
