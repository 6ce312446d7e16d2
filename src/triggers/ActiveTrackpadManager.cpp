/*
 * Routes contact frames to one current manager, dropping them while none is set.
 */
#include "triggers/ActiveTrackpadManager.h"

#include "triggers/TrackpadGestureManager.h"

namespace quorbi::triggers {

void ActiveTrackpadManager::release(const TrackpadGestureManager* manager)
{
    // A manager already replaced must not cut off its successor.
    if (m_manager == manager)
        m_manager = nullptr;
}

void ActiveTrackpadManager::deliver(const touch::ContactFrame& frame) const
{
    if (m_manager)
        m_manager->handleContactFrame(frame.contacts, frame.timestamp);
}

} // namespace quorbi::triggers
