// The blurred drop shadow, drawn again and again as views repaint: each drawing shows its own
// shape, colour, softness and place, however many were drawn before it.
#include "components/SoftShadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

using namespace quorbi;

namespace {

QPainterPath disc(QPointF centre, qreal diameter)
{
    QPainterPath path;
    path.addEllipse(centre, diameter / 2, diameter / 2);
    return path;
}

QImage shadowOf(const QPainterPath& shape, qreal radius, const QColor& color, QPointF offset = {})
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintSoftShadow(painter, shape, radius, color, offset);
    return image;
}

QImage cropped(const QImage& image, QPoint topLeft)
{
    return image.copy(QRect(topLeft, QSize(40, 40)));
}

} // namespace

TEST(SoftShadow, RepeatedShadowsKeepTheirOwnShapeColourSoftnessAndPlace)
{
    const QPainterPath shape = disc({20, 20}, 16);
    const QImage first = shadowOf(shape, 4, Qt::black);
    EXPECT_EQ(shadowOf(shape, 4, Qt::black), first) << "the same shadow again";

    // Moved by whole points: the same pixels, moved.
    const QImage moved = shadowOf(disc({50, 45}, 16), 4, Qt::black);
    EXPECT_EQ(cropped(moved, {30, 25}), cropped(first, {0, 0}));
    EXPECT_EQ(cropped(shadowOf(shape, 4, Qt::black, {30, 25}), {30, 25}), cropped(first, {0, 0}));

    // Another colour, softness or shape is not the one drawn before.
    const QImage red = shadowOf(shape, 4, Qt::red);
    EXPECT_EQ(red.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_NE(shadowOf(shape, 1, Qt::black).pixelColor(20, 29), first.pixelColor(20, 29)) << "a harder edge";
    EXPECT_EQ(shadowOf(disc({20, 20}, 24), 4, Qt::black).pixelColor(20, 20), QColor(Qt::black));
    QPainterPath square;
    square.addRect(12, 12, 16, 16);
    EXPECT_LT(shadowOf(square, 0, Qt::black).pixelColor(13, 13).lightness(),
              shadowOf(shape, 0, Qt::black).pixelColor(13, 13).lightness())
        << "a square of the disc's size fills its corners";
    EXPECT_GT(first.pixelColor(20, 31).lightness(),
              shadowOf(disc({20, 20}, 24), 4, Qt::black).pixelColor(20, 31).lightness())
        << "a larger disc reaches further";
}
