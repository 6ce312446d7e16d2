/*
 * Scans the slots in paint order; the returned pointer dangles once slotLayers reallocates.
 */
#include "radial/RingFrame.h"

namespace quorbi {

const RingFrame::Slot* RingFrame::slotWithId(const QUuid& id) const
{
    for (const Slot& slot : slotLayers) {
        if (slot.id == id)
            return &slot;
    }
    return nullptr;
}

} // namespace quorbi
