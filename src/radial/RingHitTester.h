#pragma once

#include "radial/RingFrame.h"

#include <QPointF>
#include <QRegion>
#include <QUuid>

namespace quorbi {

// What lies under a point of a ring frame: the topmost element that takes the pointer, searched
// in reverse paint order. Slots take it inside the circle inscribed in their scaled stack, their
// remove button inside its own square; the close button and the background circle inside their
// circles; everything else is the tap area.
struct RingHit {
    enum class Kind { tapArea, backgroundCircle, closeButton, slot, deleteButton };
    Kind kind = Kind::tapArea;
    // The slot's shortcut id for slot and deleteButton.
    QUuid slotId;

    bool operator==(const RingHit&) const = default;
};

class RingHitTester {
public:
    static RingHit hitTest(const RingFrame& frame, QPointF point);
    // Every point where hitTest finds more than the tap area, as whole pixels of the canvas (a
    // pixel counts when an element reaches into it).
    static QRegion pointerArea(const RingFrame& frame);
};

} // namespace quorbi
