#pragma once

#include "platform/touch/ContactFrame.h"

namespace quorbi::triggers {

class TrackpadGestureManager;

// Which gesture manager the frames of every listening touchpad go to: the one that started
// listening last. Managers given the same one share the touchpads that way; the program makes
// one for all of its managers. Main thread only.
class ActiveTrackpadManager {
public:
    TrackpadGestureManager* manager() const { return m_manager; }
    void setManager(TrackpadGestureManager* manager) { m_manager = manager; }
    // Clears the active manager if it is `manager`; another one keeps the frames.
    void release(const TrackpadGestureManager* manager);

    // Hands a frame to the active manager's recogniser, if there is one.
    void deliver(const touch::ContactFrame& frame) const;

private:
    TrackpadGestureManager* m_manager = nullptr;
};

} // namespace quorbi::triggers
