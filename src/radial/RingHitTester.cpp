#include "radial/RingHitTester.h"

#include "radial/SlotOverlayLayout.h"

#include <cmath>
#include <optional>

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

// The pixels a rectangle of the canvas reaches into; nothing when it is not finite or lies far
// beyond any canvas (whole pixels must fit an int).
std::optional<QRect> pixelsReached(const QRectF& rect)
{
    constexpr double limit = 1 << 24;
    if (!rect.isValid() || !std::isfinite(rect.left()) || !std::isfinite(rect.top()) || !std::isfinite(rect.right())
        || !std::isfinite(rect.bottom()) || rect.left() < -limit || rect.top() < -limit || rect.right() > limit
        || rect.bottom() > limit)
        return std::nullopt;
    return rect.toAlignedRect();
}

QRegion circleArea(QPointF centre, double diameter, double scale)
{
    const double radius = diameter * scale / 2;
    if (!std::isfinite(radius) || radius <= 0)
        return {};
    const std::optional<QRect> square =
        pixelsReached(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
    // A pixel wider all round, so that every pixel the circle touches is in, not only those
    // wholly inside it.
    return square ? QRegion(square->adjusted(-1, -1, 1, 1), QRegion::Ellipse) : QRegion();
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

QRegion RingHitTester::pointerArea(const RingFrame& frame)
{
    QRegion area;
    for (const RingFrame::Slot& slot : frame.slotLayers) {
        if (!isShown(slot.scale, slot.opacity))
            continue;
        area += circleArea(slot.centre, slot.stackSide, slot.scale);
        if (slot.deleteButton && slot.deleteButton->opacity > 0) {
            const QRectF square =
                SlotOverlayLayout::toCanvas(slot, SlotOverlayLayout::deleteButtonRect(slot, *slot.deleteButton));
            if (const std::optional<QRect> pixels = pixelsReached(square))
                area += *pixels;
        }
    }
    const RingFrame::CloseButton& close = frame.closeButton;
    if (close.present && isShown(close.scale, close.opacity))
        area += circleArea(close.centre, close.diameter, close.scale);
    const RingFrame::BackgroundCircle& background = frame.background;
    if (background.present && isShown(background.scale, background.opacity))
        area += circleArea(background.centre, background.diameter, background.scale);
    return area;
}

} // namespace quorbi
