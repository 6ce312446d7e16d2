/*
 * Builds ring frames by hand, paints them into an image and compares colours, so painting can be
 * checked without the frame builder or a clock. A test starts from the empty frame, adds slots to
 * it, renders it over a fill and compares pixels with a blend worked out separately. Sizes derive
 * from the constants in the header, so they change together with the menu scale.
 */
#include "RingFrameFixture.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>

namespace quorbi::testing {

QImage solidIcon(const QColor& color, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed expectation does not stop the function, so an encoding error is reported here and
    // the caller still gets an image, possibly a null one.
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    QImage decoded;
    EXPECT_TRUE(decoded.loadFromData(png, "PNG"));
    return decoded;
}

RingFrame emptyFrame()
{
    RingFrame frame;
    frame.canvasSize = QSizeF(canvasSide, canvasSide);
    frame.centre = QPointF(canvasSide / 2, canvasSide / 2);
    frame.background.present = true;
    frame.background.centre = frame.centre;
    frame.background.diameter = 340;
    frame.background.scale = menuScale * 0.3;
    frame.background.opacity = 1;
    frame.background.color = Qt::white;
    frame.closeButton.present = true;
    frame.closeButton.centre = frame.centre;
    // 40 × 1.6 × 0.6 = 38.4, and the glyph below is 14 × 1.6 × 0.6 = 13.44.
    frame.closeButton.diameter = 40 * menuScale * 0.6;
    frame.closeButton.glyphSize = 14 * menuScale * 0.6;
    frame.closeButton.opacity = 1;
    return frame;
}

RingFrame::Slot appSlot(QPointF centre, const QColor& iconColor)
{
    RingFrame::Slot slot = bareSlot(centre, iconColor);
    slot.hasIconBackground = true;
    // The background is 96 across and the icon 64, which leaves a band 16 wide around the icon
    // where only the tint covers the canvas.
    slot.backgroundDiameter = stackSide;
    slot.backgroundTint = QColor::fromRgbF(1, 1, 1, 0.1f);
    slot.backgroundStroke = Qt::transparent;
    slot.backgroundStrokeWidth = 3 * menuScale;
    return slot;
}

RingFrame::Slot bareSlot(QPointF centre, const QColor& iconColor)
{
    RingFrame::Slot slot;
    // A new id per call keeps slots in one frame distinct.
    slot.id = QUuid::createUuid();
    slot.centre = centre;
    slot.stackSide = stackSide;
    slot.icon.kind = RingFrame::SlotIcon::Kind::image;
    slot.icon.image = solidIcon(iconColor);
    slot.icon.side = appIconSide;
    return slot;
}

QImage render(RingPainter& painter, const RingFrame& frame, const QColor& fill, const RingPainter::Backdrop& backdrop,
              qreal ratio)
{
    const int pixels = static_cast<int>(std::lround(canvasSide * ratio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // The ratio must be set before the painter is opened: it lets the painter work in the 400-unit
    // canvas while the image holds more pixels, 800 a side at a ratio of 2.
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    QPainter qpainter(&image);
    painter.paint(qpainter, frame, backdrop);
    qpainter.end();
    return image;
}

::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance)
{
    // Each channel is compared on its own, and alpha is left out.
    const bool close = std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not near "
                                         << expected.name().toStdString();
}

QColor over(const QColor& top, double opacity, const QColor& bottom)
{
    // The colour's own alpha and the layer's opacity multiply: alpha 0.5 at opacity 0.5 gives a =
    // 0.25, so a channel of 1 over 0 becomes 0.25. The result is opaque, which is right only over
    // an opaque bottom.
    const double a = top.alphaF() * opacity;
    const auto mix = [a](double t, double b) { return t * a + b * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(top.redF(), bottom.redF())),
                            static_cast<float>(mix(top.greenF(), bottom.greenF())),
                            static_cast<float>(mix(top.blueF(), bottom.blueF())));
}

} // namespace quorbi::testing
