#pragma once

namespace quorbi::triggers {

// Receives the recognised trackpad gesture, on the GUI thread, on a later turn of the event loop
// than the frame that completed it.
class TrackpadGestureManagerDelegate {
public:
    virtual ~TrackpadGestureManagerDelegate() = default;
    virtual void trackpadGestureDetected() = 0;
};

} // namespace quorbi::triggers
