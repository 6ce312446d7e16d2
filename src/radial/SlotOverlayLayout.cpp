/*
 * Derives each overlay position from the icon square centred on the origin, so a change to
 * iconRect moves badge, remove button and key cap with it. Sizes are asked of the components that
 * draw them, and toCanvas applies the slot's scale and centre as the last step.
 */
#include "radial/SlotOverlayLayout.h"

#include "components/BadgeDisc.h"
#include "components/DeleteButtonPainter.h"

namespace quorbi {

QRectF SlotOverlayLayout::iconRect(const RingFrame::Slot& slot)
{
    const double side = slot.icon.side;
    return {-side / 2, -side / 2, side, side};
}

// For an icon of side 64 and an edge of 20, the frame starts at x = 32 - 20 = 12, y = -32.
QPointF SlotOverlayLayout::topTrailingFrame(const RingFrame::Slot& slot, qreal edge)
{
    const QRectF icon = iconRect(slot);
    return {icon.right() - edge, icon.top()};
}

QPointF SlotOverlayLayout::badgeFrame(const RingFrame::Slot& slot, const RingFrame::Badge& badge)
{
    return topTrailingFrame(slot, BadgeDisc(QString(), badge.iconSize).diameter());
}

QPointF SlotOverlayLayout::deleteButtonFrame(const RingFrame::Slot& slot, const RingFrame::DeleteButton& button)
{
    return topTrailingFrame(slot, DeleteButtonPainter(button.iconSize).diameter());
}

QRectF SlotOverlayLayout::deleteButtonRect(const RingFrame::Slot& slot, const RingFrame::DeleteButton& button)
{
    return DeleteButtonPainter(button.iconSize).buttonRect(deleteButtonFrame(slot, button));
}

QPointF SlotOverlayLayout::keyCapTopLeft(const RingFrame::Slot& slot, const RingFrame::KeyCap& keyCap,
                                         const QSizeF& plateSize)
{
    using Alignment = RingFrame::KeyCapAlignment;
    const QRectF icon = iconRect(slot);
    const double width = plateSize.width();
    const double height = plateSize.height();
    double x = icon.left();
    switch (keyCap.alignment) {
    case Alignment::bottomLeading:
    case Alignment::topLeading:
        x = icon.left();
        break;
    case Alignment::bottomCenter:
    case Alignment::topCenter:
        // A plate 20 wide gets x = -10; at the bottom of a 64 icon, a height of 12 gives y = 20.
        x = icon.center().x() - width / 2;
        break;
    case Alignment::bottomTrailing:
    case Alignment::topTrailing:
        x = icon.right() - width;
        break;
    }
    const bool top = keyCap.alignment == Alignment::topLeading || keyCap.alignment == Alignment::topCenter
        || keyCap.alignment == Alignment::topTrailing;
    const double y = top ? icon.top() : icon.bottom() - height;
    // Added before scaling, so the offset grows with the slot.
    return QPointF(x, y) + keyCap.offset;
}

QPointF SlotOverlayLayout::runningDotCentre(const RingFrame::RunningDot& dot)
{
    return {0, dot.offsetY};
}

QPointF SlotOverlayLayout::toCanvas(const RingFrame::Slot& slot, QPointF local)
{
    return slot.centre + local * slot.scale;
}

// Corner and size take the same scale. With centre (100, 100) and scale 1.5, a 64 icon runs from
// (52, 52) and is 96 wide, still centred.
QRectF SlotOverlayLayout::toCanvas(const RingFrame::Slot& slot, const QRectF& local)
{
    return {toCanvas(slot, local.topLeft()), local.size() * slot.scale};
}

} // namespace quorbi
