#include "radial/RingHitTester.h"

#include "radial/SlotOverlayLayout.h"

#include <cmath>

namespace quorbi {

namespace {

bool isShown(double scale, double opacity)
{
    // Nothing takes the pointer where nothing is seen: a faded-out or shrunk-away element, or one
    // whose numbers are not finite, lets it through.
    return std::isfinite(scale) && std::isfinite(opacity) && scale > 0 && opacity > 0;
}

bool insideCircle(QPointF point, QPointF centre, double diameter, double scale)
{
    const double radius = diameter * scale / 2;
    if (!std::isfinite(radius) || radius <= 0)
        return false;
    const QPointF d = point - centre;
    return d.x() * d.x() + d.y() * d.y() <= radius * radius;
}

bool deleteButtonHit(const RingFrame::Slot& slot, QPointF point)
{
    if (!slot.deleteButton || !(slot.deleteButton->opacity > 0))
        return false;
    const QRectF square =
        SlotOverlayLayout::toCanvas(slot, SlotOverlayLayout::deleteButtonRect(slot, *slot.deleteButton));
    return square.isValid() && square.contains(point);
}

} // namespace

RingHit RingHitTester::hitTest(const RingFrame& frame, QPointF point)
{
    // Slots from the top: the later of two with the same z was painted above, and a higher z is
    // painted above whatever its place in the list.
    const RingFrame::Slot* top = nullptr;
    bool onDeleteButton = false;
    for (auto it = frame.slotLayers.rbegin(); it != frame.slotLayers.rend(); ++it) {
        const RingFrame::Slot& slot = *it;
        if ((top && slot.z <= top->z) || !isShown(slot.scale, slot.opacity))
            continue;
        if (deleteButtonHit(slot, point)) {
            top = &slot;
            onDeleteButton = true;
        } else if (insideCircle(point, slot.centre, slot.stackSide, slot.scale)) {
            top = &slot;
            onDeleteButton = false;
        }
    }
    if (top)
        return {onDeleteButton ? RingHit::Kind::deleteButton : RingHit::Kind::slot, top->id};

    const RingFrame::CloseButton& close = frame.closeButton;
    if (close.present && isShown(close.scale, close.opacity)
        && insideCircle(point, close.centre, close.diameter, close.scale))
        return {RingHit::Kind::closeButton, {}};
    const RingFrame::BackgroundCircle& background = frame.background;
    if (background.present && isShown(background.scale, background.opacity)
        && insideCircle(point, background.centre, background.diameter, background.scale))
        return {RingHit::Kind::backgroundCircle, {}};
    return {};
}

} // namespace quorbi
