// The rounded rectangle with continuous corners.
#include "components/ContinuousCorners.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorbi;

namespace {

QPainterPath circularRoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

TEST(ContinuousCorners, NoUsableRadiusGivesThePlainRectangle)
{
    const QRectF rect(10, 20, 100, 40);
    for (const qreal radius : {0.0, -5.0, std::numeric_limits<qreal>::quiet_NaN(),
                               std::numeric_limits<qreal>::infinity(), -std::numeric_limits<qreal>::infinity()}) {
        SCOPED_TRACE(radius);
        const QPainterPath path = continuousRoundedRect(rect, radius);
        EXPECT_EQ(path.boundingRect(), rect);
        EXPECT_TRUE(path.contains(QPointF(10.5, 20.5))); // the very corner is filled
        EXPECT_TRUE(path.contains(QPointF(109.5, 59.5)));
    }
    EXPECT_TRUE(continuousRoundedRect(QRectF(0, 0, 0, 10), 4).boundingRect().isEmpty());
}

TEST(ContinuousCorners, CornersAreCutAndEdgesKept)
{
    const QRectF rect(10, 20, 100, 60);
    const QPainterPath path = continuousRoundedRect(rect, 10);
    EXPECT_EQ(path.boundingRect(), rect);
    EXPECT_TRUE(path.contains(rect.center()));
    // Each corner cut, each edge's middle kept.
    for (const QPointF corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
        EXPECT_FALSE(path.contains(corner + (rect.center() - corner) * 0.02)) << corner.x() << "," << corner.y();
    for (const QPointF edge : {QPointF(60, 20.5), QPointF(60, 79.5), QPointF(10.5, 50), QPointF(109.5, 50)})
        EXPECT_TRUE(path.contains(edge)) << edge.x() << "," << edge.y();
}

TEST(ContinuousCorners, TheCornerEasesInFurtherAlongTheEdgeThanAnArc)
{
    const QRectF rect(0, 0, 200, 100);
    const qreal radius = 20;
    const QPainterPath continuous = continuousRoundedRect(rect, radius);
    const QPainterPath circular = circularRoundedRect(rect, radius);
    // Just past where the arc meets the edge the arc's shape is full but the continuous corner still curves.
    const QPointF pastTheArc(radius + 0.5, 0.2);
    EXPECT_TRUE(circular.contains(pastTheArc));
    EXPECT_FALSE(continuous.contains(pastTheArc));
    // Far enough along the edge both are straight.
    EXPECT_TRUE(continuous.contains(QPointF(1.6 * radius, 0.3)));
    // On the diagonal both pass at the same distance from the corner, r(1 - 1/sqrt 2).
    const qreal inset = radius * (1 - 1 / std::sqrt(2.0));
    EXPECT_FALSE(continuous.contains(QPointF(inset - 0.3, inset - 0.3)));
    EXPECT_TRUE(continuous.contains(QPointF(inset + 0.3, inset + 0.3)));
}

TEST(ContinuousCorners, AllFourCornersAreMirrorImages)
{
    const QRectF rect(0, 0, 120, 80);
    const QPainterPath path = continuousRoundedRect(rect, 24);
    const QPainterPath mirrored = QTransform(-1, 0, 0, 1, 120, 0).map(path);
    const QPainterPath flipped = QTransform(1, 0, 0, -1, 0, 80).map(path);
    for (qreal y = 0.25; y < 80; y += 1.5) {
        for (qreal x = 0.25; x < 120; x += 1.5) {
            const QPointF point(x, y);
            ASSERT_EQ(path.contains(point), mirrored.contains(point)) << x << "," << y;
            ASSERT_EQ(path.contains(point), flipped.contains(point)) << x << "," << y;
        }
    }
}

TEST(ContinuousCorners, TheRadiusIsClampedToHalfTheShorterSide)
{
    const QRectF rect(0, 0, 100, 40);
    const QPainterPath huge = continuousRoundedRect(rect, 500);
    const QPainterPath half = continuousRoundedRect(rect, 20);
    EXPECT_EQ(huge.boundingRect(), rect);
    EXPECT_EQ(huge, half);
    // With no room for the longer reach the ends are half circles: a capsule.
    const QPainterPath capsule = circularRoundedRect(rect, 20);
    for (qreal y = 0.25; y < 40; y += 1) {
        for (qreal x = 0.25; x < 100; x += 1) {
            const QPointF point(x, y);
            // Curves are flattened differently by each path; ignore points hugging the outline.
            const QPointF centre(x < 50 ? 20 : 80, 20);
            const qreal distance = std::hypot(point.x() - centre.x(), point.y() - centre.y());
            if ((x < 20 || x > 80) && std::abs(distance - 20) < 0.5)
                continue;
            ASSERT_EQ(huge.contains(point), capsule.contains(point)) << x << "," << y;
        }
    }
}
