// Where the ring editor's preview draws rings, dots and caption, and which ring a click selects.
#include "radial/RingPreviewGeometry.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorbi;

namespace {

// Only index, spacing and start angle vary here. The stored radius stays 100 for each ring, yet
// the tests expect preview radii such as 40 and 85, so the preview works out its own scale from
// list order and spacing.
std::shared_ptr<Ring> ring(std::int64_t index, std::optional<double> spacing = std::nullopt, double startAngle = 0)
{
    return Ring::create({.id = QUuid::createUuid(),
                         .index = index,
                         .radius = 100,
                         .maxCapacity = 8,
                         .isVisible = true,
                         .startAngle = startAngle,
                         .spacing = spacing});
}

std::shared_ptr<Shortcut> entry(std::int64_t ringIndex, std::int64_t position)
{
    return Shortcut::create({.id = QUuid::createUuid(), .ringIndex = ringIndex, .positionInRing = position});
}

// The tolerance absorbs rounding from sine and cosine, which rarely give an exact 0 or 1 at
// quarter turns.
void expectNear(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

} // namespace

TEST(RingPreviewGeometryTest, RadiiGrowByEachFurtherRingsOwnSpacing)
{
    const struct {
        const char* what;
        RingList rings;
        QList<double> radii;
        double height;
    } cases[] = {
        {"no rings", {}, {}, 200},
        {"one ring", {ring(1)}, {40}, 200},
        {"absent, 1.5, 0.5", {ring(1), ring(2, 1.5), ring(3, 0.5)}, {40, 85, 100}, 230},
        // The first ring's own spacing plays no part; an absent one counts as 1.0 further out.
        {"first spacing ignored", {ring(1, 3.0), ring(2)}, {40, 70}, 200},
        {"five rings", {ring(1), ring(2), ring(3), ring(4), ring(5, 2.0)}, {40, 70, 100, 130, 190}, 410},
        // Out of index order: positions in the list count, the largest index sets the height.
        {"list order", {ring(2), ring(1, 2.0)}, {40, 100}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stops before the loop, which reads both lists by the same position.
        ASSERT_EQ(c.rings.size(), c.radii.size());
        for (qsizetype i = 0; i < c.rings.size(); ++i)
            EXPECT_DOUBLE_EQ(RingPreviewGeometry::previewRingRadius(c.rings, c.rings[i]->index()), c.radii[i]);
        EXPECT_DOUBLE_EQ(RingPreviewGeometry::previewHeight(c.rings), c.height);
    }
    // An unknown index falls back to the innermost radius instead of failing.
    EXPECT_DOUBLE_EQ(RingPreviewGeometry::previewRingRadius({ring(1), ring(2)}, 7), 40) << "an index no ring has";
}

// A spacing of 1.51 puts the last ring at 40 + 45.3 + 15 = 100.3, so the height of 230.6 becomes
// 231. Spacings that give no usable height end at the minimum of 200. The integer result matters:
// converting a NaN or an out-of-range double to int is undefined in C++.
TEST(RingPreviewGeometryTest, TheLayoutHeightIsAWholeNumberAndSurvivesUnusableSpacings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::optional<double> spacing;
        int height;
    } cases[] = {
        {"ordinary", 1.5, 230}, {"fraction rounds up", 1.51, 231}, {"not a number", nan, 200},
        {"infinite", inf, 200}, {"beyond any layout", 1e300, 200}, {"negative", -5.0, 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RingPreviewGeometry::previewHeightInPoints({ring(1), ring(2, c.spacing), ring(3, 0.5)}), c.height)
            << c.what;
}

TEST(RingPreviewGeometryTest, DotsStartAtTwelveOClockAndFollowClockwise)
{
    // The y axis points down, so a dot above the centre has the smaller y.
    const QPointF centre(100, 100);
    const QList<QPointF> four = RingPreviewGeometry::dotCentres(0, 4, centre, 40);
    ASSERT_EQ(four.size(), 4);
    expectNear(four[0], {100, 60}); // above
    expectNear(four[1], {140, 100}); // right
    expectNear(four[2], {100, 140}); // below
    expectNear(four[3], {60, 100}); // left

    // With a single dot the start angle alone decides the place: 45 degrees clockwise from the
    // top.
    const QList<QPointF> one = RingPreviewGeometry::dotCentres(45, 1, centre, 40);
    ASSERT_EQ(one.size(), 1);
    expectNear(one[0], {100 + 40 * std::sqrt(0.5), 100 - 40 * std::sqrt(0.5)}); // upper right

    // Zero or negative counts give an empty list, so a caller can loop over the result without
    // checking first.
    EXPECT_TRUE(RingPreviewGeometry::dotCentres(0, 0, centre, 40).isEmpty());
    EXPECT_TRUE(RingPreviewGeometry::dotCentres(0, -3, centre, 40).isEmpty());

    EXPECT_EQ(RingPreviewGeometry::captionCentre(centre, 40), QPointF(100, 45)) << "15 above the circle's top";
}

TEST(RingPreviewGeometryTest, EntriesAreTheShortcutsNamingTheRingInListOrder)
{
    // Ring 2 holds position 3 before position 0, so sorting by position would swap the two results
    // and fail. The null entry must be skipped, not dereferenced.
    const ShortcutList shortcuts{entry(2, 3), entry(1, 0), nullptr, entry(2, 0)};
    const ShortcutList second = RingPreviewGeometry::entriesOf(shortcuts, 2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0], shortcuts[0]);
    EXPECT_EQ(second[1], shortcuts[3]);
    EXPECT_TRUE(RingPreviewGeometry::entriesOf(shortcuts, 5).isEmpty());
}

// The choice compares the click's distance from the centre with each radius. At (200, 45) the
// distance is 70, which is 30 from ring 1 but 15 from ring 2, so ring 2 wins. The centre itself is
// 40 from ring 1, its nearest circle.
TEST(RingPreviewGeometryTest, AClickSelectsTheRingWhoseCircleIsNearest)
{
    // Radii 40, 85 and 100 in a 400 x 230 preview: centre (200, 115), clicks count within 115.
    const RingList rings{ring(1), ring(2, 1.5), ring(3, 0.5)};
    const QSizeF area(400, 230);
    const struct {
        const char* what;
        QPointF point;
        std::optional<std::int64_t> ring;
    } cases[] = {
        {"the centre", {200, 115}, 1},
        {"on ring 1", {240, 115}, 1},
        {"between 1 and 2, nearer 2", {200, 115 - 70}, 2},
        {"on ring 2 at an angle", {200 + 85 * std::sqrt(0.5), 115 + 85 * std::sqrt(0.5)}, 2},
        {"nearer ring 3", {200 - 95, 115}, 3},
        {"halfway between 2 and 3: the inner", {200 + 92.5, 115}, 2},
        {"outside ring 3, inside the click area", {200, 115 + 114}, 3},
        {"outside the click area", {200 + 120, 115}, std::nullopt},
        {"a corner", {0, 0}, std::nullopt},
    };
    // The halfway case is a true tie: 92.5 is exactly representable and lies 7.5 from both 85 and
    // 100, so it tests the tie rule and not rounding.
    for (const auto& c : cases)
        EXPECT_EQ(RingPreviewGeometry::ringAt(rings, area, c.point), c.ring) << c.what;

    EXPECT_EQ(RingPreviewGeometry::ringAt({}, area, {200, 115}), std::nullopt);
    // Two rings on one circle (spacing 0): the first in the list.
    EXPECT_EQ(RingPreviewGeometry::ringAt({ring(1), ring(2, 0.0)}, area, {240, 115}), 1);
}
