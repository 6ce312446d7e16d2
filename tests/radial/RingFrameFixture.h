#pragma once

// Ring frames built by hand: a 400 x 400 canvas with the background circle, the close button and
// slots of solid-colour icons, sized as the default settings size them (menu scale 1.6).
#include "radial/RingFrame.h"
#include "radial/RingPainter.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QUuid>

#include <gtest/gtest.h>

namespace quorbi::testing {

constexpr double menuScale = 1.6;
constexpr double appIconSide = 40 * menuScale; // 64
constexpr double stackSide = 60 * menuScale; // the icon background, the largest layer: 96
constexpr double canvasSide = 400;

// A solid-colour PNG, decoded as the icon cache decodes stored icon bytes.
QImage solidIcon(const QColor& color, int side = 128);

// The canvas with its background circle and close button, no slots.
RingFrame emptyFrame();

// An application slot showing a solid-colour icon on its icon background.
RingFrame::Slot appSlot(QPointF centre, const QColor& iconColor);

// The slot's layers without the icon background, so only the icon covers the canvas.
RingFrame::Slot bareSlot(QPointF centre, const QColor& iconColor);

// The frame painted onto an opaque canvas of `fill`.
QImage render(RingPainter& painter, const RingFrame& frame, const QColor& fill,
              const RingPainter::Backdrop& backdrop = {}, qreal ratio = 1);

// Within a small distance per channel: antialiasing, scaling and blending are not exact.
::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 6);

// `top` at `opacity` over the opaque `bottom`.
QColor over(const QColor& top, double opacity, const QColor& bottom);

} // namespace quorbi::testing
