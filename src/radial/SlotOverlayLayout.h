#pragma once

#include "radial/RingFrame.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace quorbi {

// Where the parts of a slot sit, in the slot's own coordinates: the origin at the slot's centre,
// lengths before the slot's scale. The painter draws there and the hit tester looks there, so a
// click lands on what was drawn. Left to right: "trailing" is the right-hand side.
class SlotOverlayLayout {
public:
    // The icon's square, centred on the slot.
    static QRectF iconRect(const RingFrame::Slot& slot);
    // The top-left corner of a square overlay frame of `edge` laid at the icon's top-trailing
    // corner (its top-right corner on the icon's).
    static QPointF topTrailingFrame(const RingFrame::Slot& slot, qreal edge);
    // The frames of the badge disc and the remove button, as their painters take them.
    static QPointF badgeFrame(const RingFrame::Slot& slot, const RingFrame::Badge& badge);
    static QPointF deleteButtonFrame(const RingFrame::Slot& slot, const RingFrame::DeleteButton& button);
    // The remove button's clickable square at rest.
    static QRectF deleteButtonRect(const RingFrame::Slot& slot, const RingFrame::DeleteButton& button);
    // The top-left corner of a key-cap plate of `plateSize`: aligned on the icon as the cap's
    // alignment says, then moved by its offset.
    static QPointF keyCapTopLeft(const RingFrame::Slot& slot, const RingFrame::KeyCap& keyCap, const QSizeF& plateSize);
    static QPointF runningDotCentre(const RingFrame::RunningDot& dot);

    // From the slot's coordinates to the canvas's: the slot's scale about its centre.
    static QPointF toCanvas(const RingFrame::Slot& slot, QPointF local);
    static QRectF toCanvas(const RingFrame::Slot& slot, const QRectF& local);
};

} // namespace quorbi
