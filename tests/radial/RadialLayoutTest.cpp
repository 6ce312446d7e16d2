// Slots evenly on a circle, and the slot nearest to a point over every slot of the rings.
#include "radial/RadialLayout.h"
#include "radial/RadialPositionCalculator.h"

#include "GeometryFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorbi;
using namespace quorbi::geometry_test;

namespace {

// Checks where slots are placed on one ring and which slot a pointer finds, using plain numbers
// and no window. The placement tests call positions directly and compare the angles and points it
// returns. The search tests are a table of NearestCase rows that pass through one parameterised
// body, which builds the rings with makeRings and compares the optional address. Both halves share
// this centre, so on a ring of radius 100 the slot at zero degrees lies at (350, 250).
const QPointF centre(250, 250);

TEST(RadialLayoutTest, SpreadsSlotsEvenlyFromTheStartAngle)
{
    // The length of angles is also the expected number of slots, so an empty list says that a
    // count of zero or below yields no positions.
    struct Case {
        std::int64_t count;
        double startAngle;
        std::vector<double> angles;
    };
    // The step is 360 / count, added to the start angle: 4 slots from 90 give 90, 180, 270 and
    // 360. Angles are not wrapped, so the last stays 360 instead of 0, and -60 stays negative.
    const Case cases[] = {
        {1, 30.0, {30}},
        {4, 90.0, {90, 180, 270, 360}},
        {8, 0.0, {0, 45, 90, 135, 180, 225, 270, 315}},
        {3, -60.0, {-60, 60, 180}},
        {0, 0.0, {}},
        {-3, 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " slots from " << c.startAngle);
        const auto positions = RadialLayout::positions(c.count, centre, 100, c.startAngle);
        // Has to stop the test on a mismatch, because the loop below uses the index of positions
        // to read c.angles.
        ASSERT_EQ(positions.size(), c.angles.size());
        for (std::size_t j = 0; j < positions.size(); ++j) {
            EXPECT_EQ(positions[j].index, static_cast<int>(j));
            EXPECT_DOUBLE_EQ(positions[j].angle, c.angles[j]);
            const QPointF expected = onCircle(centre, 100, c.angles[j]);
            // The points carry rounding from the trigonometry, hence a tolerance here where the
            // angles are compared as doubles.
            EXPECT_NEAR(positions[j].point.x(), expected.x(), 1e-9);
            EXPECT_NEAR(positions[j].point.y(), expected.y(), 1e-9);
        }
    }
}

// Qt's y axis points down, so growing angles run clockwise on screen and 90 degrees lies below the
// centre, at (250, 350). The coordinates are written out instead of taken from onCircle, so a
// direction mistake common to both would still show.
TEST(RadialLayoutTest, AngleGrowsTowardsTheYAxis)
{
    const auto positions = RadialLayout::positions(4, centre, 100, 0);
    EXPECT_NEAR(positions[0].point.x(), 350, 1e-9);
    EXPECT_NEAR(positions[0].point.y(), 250, 1e-9);
    EXPECT_NEAR(positions[1].point.x(), 250, 1e-9);
    EXPECT_NEAR(positions[1].point.y(), 350, 1e-9);
}

TEST(RadialLayoutTest, AnAbsurdCountListsOnlyTheFirstSlotsAtItsOwnSpacing)
{
    // Too large for 32 bits and far too many slots to list. The result is cut at mostPositions,
    // but the step still comes from the full count: 360 / 10^12 degrees, not 360 / mostPositions.
    const std::int64_t count = 1'000'000'000'000;
    const auto positions = RadialLayout::positions(count, centre, 100, 0);
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(RadialLayout::mostPositions));
    EXPECT_DOUBLE_EQ(positions.back().angle, 360.0 / static_cast<double>(count) * (RadialLayout::mostPositions - 1));
}

// One row of the search table. withRadiusFunction selects where the ring radii come from, and an
// empty expected means that no slot is within reach.
struct NearestCase {
    const char* name;
    std::vector<RingShape> rings;
    QPointF pointer;
    bool withRadiusFunction;
    std::optional<SlotAddress> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NearestCase; a failing row is then reported by its name.
void PrintTo(const NearestCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindNearestPositionTest : public testing::TestWithParam<NearestCase> { };

// Base radius 100 and increment 50; the radius function, when used, answers 100 for every ring.
TEST_P(FindNearestPositionTest, AnswersTheNearestSlotWithinTheCutOff)
{
    const NearestCase& c = GetParam();
    // An empty function makes the calculator work out radii from the base and the increment.
    const RadialPositionCalculator::RadiusFunction radiusFor = c.withRadiusFunction
        ? RadialPositionCalculator::RadiusFunction([](std::int64_t) { return 100.0; })
        : RadialPositionCalculator::RadiusFunction();
    // With the function in use these values are deliberately far off: at radius 1000 the slot
    // would be at (1250, 250), 900 away from a pointer at (350, 250), and the row expecting a hit
    // would fail.
    const double base = c.withRadiusFunction ? 1000.0 : 100.0;
    const double increment = c.withRadiusFunction ? 1000.0 : 50.0;
    EXPECT_EQ(RadialPositionCalculator::findNearestPosition(c.pointer, makeRings(c.rings), radiusFor, centre, base,
                                                            increment),
              c.expected);
}

// Every ordered comparison with NaN is false, so a NaN distance can slip past a cut-off test or
// spoil a search for the minimum.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The cut-off of 150 is exclusive: a lone slot at (350, 250) is missed from x = 500 and found from
// 499.9. In the row where an invisible slot is never the answer, the pointer at (400, 250) sits
// right on ring 2's hidden slot, with rings 1 and 3 each 50 away at 350 and 450, so the tie goes
// to ring 1. In the last row ring 2 has radius 150, which puts its slot exactly under the pointer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindNearestPositionTest,
    testing::Values(
        NearestCase{"exactly 150 away: nothing", {{.index = 1, .capacity = 1}}, {500, 250}, false, std::nullopt},
        NearestCase{"149.9 away: that slot", {{.index = 1, .capacity = 1}}, {499.9, 250}, false, SlotAddress{1, 0}},
        NearestCase{"a ring with one slot lies at its start angle",
                    {{.index = 1, .capacity = 1, .startAngle = 90}},
                    {250, 340},
                    false,
                    SlotAddress{1, 0}},
        NearestCase{"start angle 90 with 4 slots: the third at 270 degrees",
                    {{.index = 1, .capacity = 4, .startAngle = 90}},
                    {250, 160},
                    false,
                    SlotAddress{1, 2}},
        NearestCase{"a tie within a ring goes to the lower position",
                    {{.index = 1, .capacity = 2}},
                    centre,
                    false,
                    SlotAddress{1, 0}},
        NearestCase{"a tie between rings goes to the earlier ring",
                    {{.index = 2, .capacity = 1, .startAngle = 180}, {.index = 1, .capacity = 1}},
                    centre,
                    true,
                    SlotAddress{2, 0}},
        NearestCase{"the same tie with the rings the other way round",
                    {{.index = 1, .capacity = 1}, {.index = 2, .capacity = 1, .startAngle = 180}},
                    centre,
                    true,
                    SlotAddress{1, 0}},
        // Ring 3 lies two increments out (200), so 149 beyond it is still within reach.
        NearestCase{
            "an invisible ring adds no slot but counts for the radius",
            {{.index = 1, .capacity = 1}, {.index = 2, .capacity = 1, .isVisible = false}, {.index = 3, .capacity = 1}},
            {599, 250},
            false,
            SlotAddress{3, 0}},
        NearestCase{
            "an invisible ring's slot is never the answer",
            {{.index = 1, .capacity = 1}, {.index = 2, .capacity = 1, .isVisible = false}, {.index = 3, .capacity = 1}},
            {400, 250},
            false,
            SlotAddress{1, 0}},
        NearestCase{"with a radius function the base radius and increment play no part",
                    {{.index = 1, .capacity = 1}},
                    {350, 250},
                    true,
                    SlotAddress{1, 0}},
        NearestCase{
            "every slot counts, occupied or not", {{.index = 1, .capacity = 8}}, {250, 350}, false, SlotAddress{1, 2}},
        NearestCase{"no rings: nothing", {}, centre, false, std::nullopt},
        NearestCase{"only invisible rings: nothing",
                    {{.index = 1, .capacity = 8, .isVisible = false}},
                    {350, 250},
                    false,
                    std::nullopt},
        NearestCase{"only rings without slots: nothing",
                    {{.index = 1, .capacity = 0}, {.index = 2, .capacity = -4}},
                    {350, 250},
                    false,
                    std::nullopt},
        NearestCase{"a ring whose slots cannot be drawn does not hide the others",
                    {{.index = 1, .capacity = 4, .startAngle = nan}, {.index = 2, .capacity = 1}},
                    {400, 250},
                    false,
                    SlotAddress{2, 0}}));

// A plain TEST may reuse this suite name because the parameterised rows are registered under the
// Cases/ prefix.
TEST(FindNearestPositionTest, APointerThatIsNotANumberFindsNothing)
{
    const auto rings = makeRings({{.index = 1, .capacity = 8}});
    EXPECT_EQ(RadialPositionCalculator::findNearestPosition({nan, 250}, rings, {}, centre, 100, 50), std::nullopt);
}

} // namespace
