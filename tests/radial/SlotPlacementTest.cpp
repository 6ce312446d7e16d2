// Where each shown shortcut stands on the rings, and which slot a release over a place lands on.
#include "radial/SlotPlacement.h"
#include "radial/RadialLayout.h"
#include "radial/RadialPositionCalculator.h"

#include "GeometryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace quorbi;
using namespace quorbi::geometry_test;

namespace {

// Fed in as a scale, a start angle and a pointer coordinate. It compares false with everything, so
// a plain range check can let it through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Degrees between neighbouring places on an auto-created ring, equal to 180 * (3 - sqrt(5)). It is
// written out to full precision because the tests multiply it by up to 8 and still compare within
// 1e-9.
constexpr double golden = 137.50776405003785;
const QPointF centre(400, 400);

// Scale 1 and tightness 1: the first ring at 120, one step of 60 between rings.
const RingMetrics unit{.scale = 1.0, .tightness = 1.0, .autoCreatedRingSpacing = std::nullopt};

// The inputs of one placement. A test fills the rings first, then the shortcuts, whose order in
// the list is the order of the slots it later reads back by index.
struct Fixture {
    std::vector<std::shared_ptr<Ring>> rings;
    std::vector<std::shared_ptr<Shortcut>> shortcuts;
    TemporaryPositions temporary;
    RingMetrics metrics = unit;

    // Computes a fresh placement from the fields as they are now, so a test that changes a field
    // calls this again before it checks the effect.
    SlotPlacement place() const { return SlotPlacement(rings, shortcuts, temporary, metrics, centre); }
};

// Checks the angle as a plain number, not modulo 360: the third golden place from 5 degrees is
// expected at about 280.02, and later ones well beyond 360. The ASSERT leaves only this helper
// when the slot is not drawn; the calling test goes on.
void expectAt(const SlotPlacement::Slot& slot, double radius, double angle)
{
    ASSERT_TRUE(slot.drawn);
    EXPECT_NEAR(slot.angle, angle, 1e-9);
    const QPointF expected = onCircle(centre, radius, angle);
    EXPECT_NEAR(slot.point.x(), expected.x(), 1e-9);
    EXPECT_NEAR(slot.point.y(), expected.y(), 1e-9);
}

TEST(SlotPlacementTest, AnOrdinaryRingPutsEachShortcutAtItsPosition)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8}});
    f.shortcuts = makeShortcuts(1, {0, 1, 2, 3, 4, 5, 6, 7});
    const SlotPlacement placement = f.place();

    ASSERT_EQ(placement.shortcutSlots().size(), 8u);
    // Position 0 is pinned in absolute coordinates, 400 + 120, so that this check does not lean on
    // onCircle, which expectAt uses for its own expected point.
    EXPECT_NEAR(placement.shortcutSlots()[0].point.x(), 520, 1e-9);
    EXPECT_NEAR(placement.shortcutSlots()[0].point.y(), 400, 1e-9);
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        const SlotPlacement::Slot& slot = placement.shortcutSlots()[static_cast<std::size_t>(j)];
        // Eight places share the circle, so position j stands at 360 / 8 * j; position 3 is at 135
        // degrees.
        expectAt(slot, 120, 45.0 * j);
        EXPECT_EQ(slot.address, (SlotAddress{1, j}));
        EXPECT_EQ(slot.slotIndex, j);
        EXPECT_EQ(slot.listIndex, j);
        EXPECT_EQ(slot.ringOrdinal, 0);
    }
}

TEST(SlotPlacementTest, DefaultSettingsGiveTheDefaultRadii)
{
    Fixture f;
    f.metrics = RingMetrics{};
    f.rings = makeRings({{.index = 1}, {.index = 2, .capacity = 12}});
    const SlotPlacement placement = f.place();
    EXPECT_NEAR(placement.ringRadius(1), 153.6, 1e-9);
    EXPECT_NEAR(placement.ringRadius(2), 249.6, 1e-9);
    // No ring has index 7. The lookup still answers, with the same radius as the innermost ring.
    EXPECT_NEAR(placement.ringRadius(7), 153.6, 1e-9);
}

TEST(SlotPlacementTest, SettingsNoDrawingCanUseReadAsTheirDefaults)
{
    Fixture f;
    // The unusable scale and tightness give way to the defaults, which is why ring 1 is back at
    // 153.6. The negative gaps, here and on ring 3, count as no gap at all: rings 2 and 3 lie on
    // ring 1's circle.
    f.metrics = {.scale = nan, .tightness = -0.8, .autoCreatedRingSpacing = -1.0};
    f.rings = makeRings({{.index = 1}, {.index = 2, .isAutoCreated = true}, {.index = 3, .spacing = -2.0}});
    const SlotPlacement placement = f.place();
    EXPECT_NEAR(placement.ringRadius(1), 153.6, 1e-9);
    EXPECT_NEAR(placement.ringRadius(2), 153.6, 1e-9);
    EXPECT_NEAR(placement.ringRadius(3), 153.6, 1e-9);
}

TEST(SlotPlacementTest, RingsLieOutwardsByTheirOwnGaps)
{
    Fixture f;
    f.metrics.autoCreatedRingSpacing = 0.5;
    // The first ring's own spacing has no effect, since there is no ring inside it to keep away
    // from. The other rings cover an own gap, an auto-created ring that takes the setting, one
    // whose own gap wins over the setting, and an unset flag that reads as ordinary.
    f.rings = makeRings({{.index = 1, .spacing = 3.0},
                         {.index = 2, .spacing = 1.5},
                         {.index = 3, .isAutoCreated = true},
                         {.index = 4, .isAutoCreated = true, .spacing = 2.0},
                         {.index = 5, .isAutoCreated = std::nullopt}});
    const SlotPlacement placement = f.place();
    // Each gap is a multiple of 60 added to the radius before it: 120, then 1.5 * 60 = 90, 0.5 *
    // 60 = 30, 2 * 60 = 120 and, for the ring with no gap given, 60.
    const double radii[] = {120, 210, 240, 360, 420};
    for (std::size_t p = 0; p < 5; ++p) {
        EXPECT_NEAR(placement.rings()[p].radius, radii[p], 1e-9) << "ring " << p + 1;
        EXPECT_NEAR(placement.ringRadius(static_cast<std::int64_t>(p) + 1), radii[p], 1e-9);
    }
}

TEST(SlotPlacementTest, ARingTurnsByHalfTheStepOfTheRingOneIndexIn)
{
    // The turn is half of 360 divided by the number of shortcuts shown on the inner ring. The
    // inner capacity of 8 plays no part: it would give 22.5 in each case. Four inner shortcuts
    // give 45, so the outer ring starts at 10 + 45 = 55, although positions 40 and -1 have no
    // place on the inner ring.
    struct Case {
        const char* name;
        std::vector<std::int64_t> innerPositions;
        double firstAngle;
    };
    // The outer ring has 12 places from 10 degrees; its own capacity plays no part in the turn.
    const Case cases[] = {
        {"no inner shortcuts: no turn", {}, 10},
        {"three inner shortcuts: half of 120", {0, 3, 5}, 70},
        {"one inner shortcut: half a turn", {2}, 190},
        {"inner shortcuts count even where they are not drawn", {0, 40, -1, 7}, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.rings = makeRings({{.index = 1, .capacity = 8}, {.index = 2, .capacity = 12, .startAngle = 10}});
        f.shortcuts = makeShortcuts(1, c.innerPositions);
        append(f.shortcuts, makeShortcuts(2, {0, 1}));
        const SlotPlacement placement = f.place();
        // Slots keep the order of the shortcut list, so the outer ring's two slots come right
        // after the inner ones, drawn or not.
        const std::size_t outer = c.innerPositions.size();
        expectAt(placement.shortcutSlots()[outer], 180, c.firstAngle);
        expectAt(placement.shortcutSlots()[outer + 1], 180, c.firstAngle + 30);
        // The ring's places must turn together with its slots, or a release would land beside what
        // is drawn.
        EXPECT_NEAR(placement.rings()[1].places.front().angle, c.firstAngle, 1e-9);
    }
}

TEST(SlotPlacementTest, TheTurnFollowsTheInnerIndexNotTheListOrder)
{
    Fixture f;
    // Ring 3 follows ring 1 in the list; ring index 2 has shown shortcuts but no ring.
    f.rings = makeRings({{.index = 1, .capacity = 8}, {.index = 3, .capacity = 6}});
    // Ring 3 looks to index 2, where four shortcuts give a turn of half of 90. Had it looked to
    // ring 1, its neighbour in the list, it would not turn, as ring 1 is empty.
    f.shortcuts = makeShortcuts(2, {0, 1, 2, 3});
    append(f.shortcuts, makeShortcuts(3, {0}));
    const SlotPlacement placement = f.place();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(placement.shortcutSlots()[static_cast<std::size_t>(i)].drawn);
    // The radius does follow the list: ring 3 is the second ring there, so it lies one step out at
    // 180, not two.
    expectAt(placement.shortcutSlots()[4], 180, 45);
}

TEST(SlotPlacementTest, ARingWithOnePlaceHasItAtTheTurnedStartAngle)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 4}, {.index = 2, .capacity = 1, .startAngle = 30}});
    f.shortcuts = makeShortcuts(1, {0, 1, 2, 3});
    // Four inner shortcuts turn the outer ring by 45, which moves its single place from 30 to 75
    // degrees.
    append(f.shortcuts, makeShortcuts(2, {0}));
    expectAt(f.place().shortcutSlots()[4], 180, 75);
}

TEST(SlotPlacementTest, ShortcutsOutsideTheirRingAreNotDrawn)
{
    struct Case {
        const char* name;
        std::int64_t ringIndex;
        std::int64_t position;
    };
    const Case cases[] = {
        {"position equal to the capacity", 1, 8},
        {"position beyond the capacity", 1, 1'000'000},
        {"negative position", 1, -1},
        {"no ring with that index", 4, 0},
        {"a ring without places", 2, 0},
        {"a ring with a negative capacity", 3, 0},
    };
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8}, {.index = 2, .capacity = 0}, {.index = 3, .capacity = -5}});
    // One shortcut per case, in the same order, so slot i belongs to cases[i].
    for (const Case& c : cases)
        f.shortcuts.push_back(makeShortcut(c.ringIndex, c.position));
    const SlotPlacement placement = f.place();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FALSE(placement.shortcutSlots()[i].drawn);
        // A shortcut that is not drawn still has a slot with its address, which keeps the slots in
        // step with the shortcut list.
        EXPECT_EQ(placement.shortcutSlots()[i].address, (SlotAddress{cases[i].ringIndex, cases[i].position}));
    }
    // Case 3 names a ring index that does not exist, so there is no place in the ring list to
    // report.
    EXPECT_EQ(placement.shortcutSlots()[3].ringOrdinal, -1);
    EXPECT_TRUE(placement.rings()[1].places.empty());
    EXPECT_TRUE(placement.rings()[2].places.empty());
}

TEST(SlotPlacementTest, TemporaryPositionsMoveShortcutsToAnotherPlaceOrRing)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8}, {.index = 2, .capacity = 12}});
    f.shortcuts = makeShortcuts(1, {0, 1, 2});
    // The first shortcut moves within ring 1, the second out to ring 2, and the third stays where
    // it was stored. The temporary addresses must count for the angle, the ring and the turn of
    // the ring outside alike.
    f.temporary.insert(f.shortcuts[0]->id(), {1, 4});
    f.temporary.insert(f.shortcuts[1]->id(), {2, 3});
    const SlotPlacement placement = f.place();

    expectAt(placement.shortcutSlots()[0], 120, 180);
    EXPECT_EQ(placement.shortcutSlots()[0].address, (SlotAddress{1, 4}));
    // Ring 1 now shows two shortcuts, so ring 2 turns by 90.
    expectAt(placement.shortcutSlots()[1], 180, 90 + 90);
    EXPECT_EQ(placement.shortcutSlots()[1].address, (SlotAddress{2, 3}));
    EXPECT_EQ(placement.shortcutSlots()[1].ringOrdinal, 1);
    expectAt(placement.shortcutSlots()[2], 120, 90);
    // The list index counts a ring's shown shortcuts by position. Ring 1 now holds positions 2 and
    // 4, so the unmoved shortcut comes first and the moved one second, against their order in the
    // shortcut list.
    EXPECT_EQ(placement.shortcutSlots()[2].listIndex, 0);
    EXPECT_EQ(placement.shortcutSlots()[0].listIndex, 1);

    // Without the temporary positions a new placement puts the shortcut back at its stored
    // position 0.
    f.temporary.clear();
    expectAt(f.place().shortcutSlots()[0], 120, 0);
}

TEST(SlotPlacementTest, AnAutoCreatedRingSpreadsItsShownShortcutsByTheGoldenAngle)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8, .startAngle = 5, .isAutoCreated = true}});
    // Listed out of order: the places follow the positions.
    f.shortcuts = makeShortcuts(1, {5, 0, 3});
    const SlotPlacement placement = f.place();

    // Sorted, the positions are 0, 3, 5, so position 5 has rank 2, position 0 rank 0 and position
    // 3 rank 1. On such a ring the slot index is this rank, where an ordinary ring uses the
    // position itself; gaps between positions leave no gap on the circle.
    const int expectedIndex[] = {2, 0, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        const SlotPlacement::Slot& slot = placement.shortcutSlots()[i];
        EXPECT_EQ(slot.slotIndex, expectedIndex[i]);
        EXPECT_EQ(slot.listIndex, expectedIndex[i]);
        expectAt(slot, 120, 5 + expectedIndex[i] * golden);
    }
    const auto& places = placement.rings()[0].places;
    ASSERT_EQ(places.size(), 3u);
    // The place has rank 2 but keeps the address of position 5, so a release there names the
    // stored position and not the rank.
    EXPECT_EQ(places[2].address, (SlotAddress{1, 5}));
}

TEST(SlotPlacementTest, AutoCreatedRingsContinueTheGoldenCountOutwards)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8},
                         {.index = 2, .capacity = 12, .isAutoCreated = true},
                         {.index = 3, .capacity = 12, .isAutoCreated = true}});
    // Ring 1 is full, yet its eight shortcuts do not enter the golden count; they only set ring
    // 2's turn.
    f.shortcuts = makeShortcuts(1, {0, 1, 2, 3, 4, 5, 6, 7});
    append(f.shortcuts, makeShortcuts(2, {0, 1, 2, 3, 4}));
    append(f.shortcuts, makeShortcuts(3, {0, 2, 4, 9}));
    const SlotPlacement placement = f.place();
    ASSERT_TRUE(placement.rings()[2].golden);

    // Auto-created rings step 0.7 apart. Ring 2 turns by half of 360 / 8 and starts the count at 0
    // (ring 1 is not auto-created); ring 3 turns by half of 360 / 5 and continues at 5.
    for (int i = 0; i < 5; ++i)
        expectAt(placement.shortcutSlots()[static_cast<std::size_t>(8 + i)], 162, 22.5 + i * golden);
    // The shortcut at position 9 is the fourth on its ring, so its number in the count is 5 + 3 =
    // 8 and its angle 36 + 8 * golden, whatever the gaps before it.
    for (int i = 0; i < 4; ++i)
        expectAt(placement.shortcutSlots()[static_cast<std::size_t>(13 + i)], 204, 36 + (5 + i) * golden);
    // One place for each shown shortcut, not one for each of the 12 the capacity allows.
    EXPECT_EQ(placement.rings()[2].places.size(), 4u);
}

TEST(SlotPlacementTest, AnAutoCreatedRingWithoutShortcutsHasNoPlaces)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8, .isAutoCreated = true}});
    const SlotPlacement placement = f.place();
    EXPECT_TRUE(placement.rings()[0].places.empty());
    // The point lies exactly on the ring's circle, where an ordinary ring would have position 0.
    // The capacity of 8 alone gives a release nothing to land on.
    EXPECT_EQ(placement.nearestPlace({520, 400}), std::nullopt);
}

TEST(SlotPlacementTest, OnlyTheFirstRingWithAnIndexHoldsItsShortcuts)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8}, {.index = 1, .capacity = 4, .startAngle = 45}});
    // Position 6 tells the two rings apart: it is at 6 * 45 = 270 on the first and beyond the
    // capacity of the second.
    f.shortcuts = makeShortcuts(1, {0, 6});
    const SlotPlacement placement = f.place();
    expectAt(placement.shortcutSlots()[0], 120, 0);
    expectAt(placement.shortcutSlots()[1], 120, 270);
    // The duplicate ring still takes up its step of 60, so rings after it would lie further out,
    // but it has no places, and a lookup by index answers with the first ring.
    EXPECT_NEAR(placement.rings()[1].radius, 180, 1e-9);
    EXPECT_TRUE(placement.rings()[1].places.empty());
    EXPECT_NEAR(placement.ringRadius(1), 120, 1e-9);
}

TEST(SlotPlacementTest, EachSlotCarriesItsRingsSizeFactor)
{
    Fixture f;
    std::vector<RingShape> shapes;
    for (std::int64_t index = 1; index <= 7; ++index)
        shapes.push_back({.index = index, .capacity = 4});
    // Only ring 2 has a scale of its own, to show that it multiplies the factor of the ring's
    // place in the order.
    shapes[1].scale = 1.5;
    f.rings = makeRings(shapes);
    for (std::int64_t index = 1; index <= 7; ++index)
        f.shortcuts.push_back(makeShortcut(index, 0));
    const SlotPlacement placement = f.place();
    // The factor falls by 0.18 from ring to ring and stops at 0.1: ring 6 reaches 1 - 5 * 0.18 =
    // 0.1, and ring 7 would be -0.08 but stays at 0.1. Ring 2 has 0.82 * 1.5 = 1.23.
    const double factors[] = {1.0, 1.23, 0.64, 0.46, 0.28, 0.1, 0.1};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(placement.shortcutSlots()[i].sizeFactor, factors[i], 1e-9) << "ring " << i + 1;
        EXPECT_NEAR(placement.rings()[i].sizeFactor, factors[i], 1e-9);
    }
}

TEST(SlotPlacementTest, ARingWhoseStartAngleIsNotANumberDrawsNothing)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8, .startAngle = nan}, {.index = 2, .capacity = 4}});
    f.shortcuts = {makeShortcut(1, 0), makeShortcut(2, 0)};
    const SlotPlacement placement = f.place();
    EXPECT_FALSE(placement.shortcutSlots()[0].drawn);
    EXPECT_TRUE(placement.rings()[0].places.empty());
    ASSERT_TRUE(placement.shortcutSlots()[1].drawn);
    // The broken ring must not spoil the search either: the ring outside it is still drawn and
    // still found.
    EXPECT_EQ(placement.nearestPlace(placement.shortcutSlots()[1].point), (SlotAddress{2, 0}));
}

TEST(SlotPlacementTest, AnAbsurdCapacityDoesNotExhaustMemory)
{
    Fixture f;
    // The number of places is held at RadialLayout::mostPositions; reserving room for the full
    // capacity could not succeed.
    f.rings = makeRings({{.index = 1, .capacity = std::numeric_limits<std::int64_t>::max()}});
    // One position below that limit and one beyond it. The second is within the ring's stated
    // capacity but has no place, so it is not drawn.
    f.shortcuts = {makeShortcut(1, 3), makeShortcut(1, 5000)};
    const SlotPlacement placement = f.place();
    EXPECT_EQ(placement.rings()[0].places.size(), static_cast<std::size_t>(RadialLayout::mostPositions));
    EXPECT_TRUE(placement.shortcutSlots()[0].drawn);
    EXPECT_FALSE(placement.shortcutSlots()[1].drawn);
}

TEST(SlotPlacementTest, FindsASlotById)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8}});
    f.shortcuts = makeShortcuts(1, {2, 4});
    const SlotPlacement placement = f.place();
    ASSERT_NE(placement.slotOf(f.shortcuts[1]->id()), nullptr);
    EXPECT_EQ(placement.slotOf(f.shortcuts[1]->id())->address, (SlotAddress{1, 4}));
    // An unknown identifier gives a null pointer, so callers check before they read the slot.
    EXPECT_EQ(placement.slotOf(QUuid::createUuid()), nullptr);
}

// Drag targeting searches the places that are drawn.

struct TargetingCase {
    const char* name;
    Fixture fixture;
};

// GoogleTest finds this by argument type and shows the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const TargetingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Ordinary rings at radii 120, 198 and 252. Ring 2 turns by 60 for the three shortcuts inside it.
// Ring 3 turns by 45 for four and so starts at 7 + 45 = 52 degrees.
Fixture gapsAndTurns()
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8, .startAngle = 15},
                         {.index = 2, .capacity = 12, .startAngle = 0, .spacing = 1.3},
                         {.index = 3, .capacity = 10, .startAngle = 7, .spacing = 0.9}});
    f.shortcuts = makeShortcuts(1, {0, 3, 5});
    append(f.shortcuts, makeShortcuts(2, {1, 2, 7, 11}));
    append(f.shortcuts, makeShortcuts(3, {4}));
    return f;
}

Fixture goldenRings()
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8},
                         {.index = 2, .capacity = 12, .isAutoCreated = true, .spacing = 1.2},
                         {.index = 3, .capacity = 12, .startAngle = 20, .isAutoCreated = true, .spacing = 1.2}});
    f.shortcuts = makeShortcuts(1, {0, 2, 4, 6});
    append(f.shortcuts, makeShortcuts(2, {0, 3, 5, 6, 9}));
    append(f.shortcuts, makeShortcuts(3, {1, 2, 8}));
    return f;
}

Fixture duringADrag()
{
    Fixture f = goldenRings();
    // The shortcut at ring 1, position 0 dragged onto ring 2, position 3: ring 1 closes its gap,
    // ring 2 makes one.
    const SlotAddress moved[] = {{2, 3}, {1, 1}, {1, 3}, {1, 5}, {2, 0}, {2, 4}, {2, 6}, {2, 7}, {2, 10}};
    // The addresses pair with the shortcuts by index, so they must keep the order in which
    // goldenRings adds them; the last three, on ring 3, stay put. Ring 1 is left with three
    // shortcuts and ring 2 has six, which changes ring 2's turn to 60, ring 3's to 30 and ring 3's
    // first count to 6.
    for (std::size_t i = 0; i < std::size(moved); ++i)
        f.temporary.insert(f.shortcuts[i]->id(), moved[i]);
    return f;
}

// Places 22.5 degrees apart at radius 153.6, so neighbours are only about 60 points from each
// other. Fifteen of the sixteen are taken, and ring 2 turns by half of 360 / 15, which is 12
// degrees.
Fixture largeRing()
{
    Fixture f;
    f.metrics = RingMetrics{};
    f.rings = makeRings({{.index = 1, .capacity = 16, .startAngle = -90}, {.index = 2, .capacity = 16}});
    f.shortcuts = makeShortcuts(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    append(f.shortcuts, makeShortcuts(2, {0, 8}));
    return f;
}

// The parameterised tests run as the suite Fixtures/DragTargetingTest, so the plain tests further
// down can use the same suite name without deriving from this class.
class DragTargetingTest : public testing::TestWithParam<TargetingCase> { };

TEST_P(DragTargetingTest, AReleaseOverADrawnPlaceLandsOnThatPlace)
{
    const SlotPlacement placement = GetParam().fixture.place();
    int places = 0;
    for (const SlotPlacement::RingLayout& ring : placement.rings()) {
        for (const SlotPlacement::Place& place : ring.places) {
            ++places;
            SCOPED_TRACE(testing::Message() << "place " << place.slotIndex << " of ring " << ring.index);
            EXPECT_EQ(placement.nearestPlace(place.point), place.address);
            // A few points off towards the centre still lands there.
            const QPointF inwards = place.point + (centre - place.point) * (4.0 / ring.radius);
            // The vector to the centre is as long as the radius, so multiplying it by 4 / radius
            // gives a shift of 4 points on any ring.
            EXPECT_EQ(placement.nearestPlace(inwards), place.address);
        }
    }
    // With no places the loops would check nothing and the test would pass; this makes such a
    // fixture fail.
    EXPECT_GT(places, 0);
}

// The other half of the agreement: slots and places are separate lists, and a pointer on a drawn
// shortcut must get that shortcut's own address, temporary or stored.
TEST_P(DragTargetingTest, AReleaseOverADrawnSlotLandsOnItsAddress)
{
    const SlotPlacement placement = GetParam().fixture.place();
    for (const SlotPlacement::Slot& slot : placement.shortcutSlots()) {
        if (!slot.drawn)
            continue;
        SCOPED_TRACE(testing::Message() << "slot at (" << slot.address.ringIndex << ", " << slot.address.positionInRing
                                        << ")");
        EXPECT_EQ(placement.nearestPlace(slot.point), slot.address);
    }
}

// The default test names end in the case's number, which is why the names given here may contain
// spaces and commas.
INSTANTIATE_TEST_SUITE_P(Fixtures, DragTargetingTest,
                         testing::Values(TargetingCase{"gaps and half-step turns", gapsAndTurns()},
                                         TargetingCase{"golden rings", goldenRings()},
                                         TargetingCase{"during a drag", duringADrag()},
                                         TargetingCase{"sixteen places, default settings", largeRing()}));

TEST(DragTargetingTest, TheThirdDrawnPlaceOfARingHoldingPositions035IsPosition5)
{
    // On the ordinary ring the three slots have indices 0, 3 and 5, on the auto-created one 0, 1
    // and 2. Sorting by index gives the same order in both, and the answer must be position 5, not
    // the rank 2.
    for (const bool isAutoCreated : {false, true}) {
        SCOPED_TRACE(isAutoCreated ? "auto-created ring" : "ordinary ring");
        Fixture f;
        f.rings = makeRings({{.index = 1, .capacity = 8, .isAutoCreated = isAutoCreated}});
        f.shortcuts = makeShortcuts(1, {3, 5, 0});
        const SlotPlacement placement = f.place();

        std::vector<const SlotPlacement::Slot*> drawn;
        for (const SlotPlacement::Slot& slot : placement.shortcutSlots()) {
            if (slot.drawn)
                drawn.push_back(&slot);
        }
        std::sort(drawn.begin(), drawn.end(), [](auto a, auto b) { return a->slotIndex < b->slotIndex; });
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(drawn[2]->address, (SlotAddress{1, 5}));
        EXPECT_EQ(placement.nearestPlace(drawn[2]->point), (SlotAddress{1, 5}));
    }
}

TEST(DragTargetingTest, AnOrdinaryRingOffersItsEmptyPlacesToo)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8}});
    f.shortcuts = makeShortcuts(1, {0});
    const SlotPlacement placement = f.place();
    EXPECT_EQ(placement.rings()[0].places.size(), 8u);
    // 135 degrees is three steps of 45, where no shortcut stands; a drop into a gap needs that
    // place to be found.
    EXPECT_EQ(placement.nearestPlace(onCircle(centre, 120, 135)), (SlotAddress{1, 3}));
}

TEST(DragTargetingTest, NothingWithinReachAnswersNothing)
{
    const SlotPlacement placement = gapsAndTurns().place();
    // About 2263 points from the centre, while the outermost ring has a radius of 252. A
    // coordinate that is not a number must also end in no answer, not in whichever place was tried
    // first.
    EXPECT_EQ(placement.nearestPlace({2000, 2000}), std::nullopt);
    EXPECT_EQ(placement.nearestPlace({nan, 400}), std::nullopt);
}

TEST(DragTargetingTest, TiesGoToTheEarlierRingThenTheLowerPlace)
{
    Fixture f;
    // Spacing 0 puts ring 2 on ring 1's circle; both have a place at 0 degrees.
    f.rings = makeRings({{.index = 2, .capacity = 4}, {.index = 1, .capacity = 4, .spacing = 0.0}});
    const SlotPlacement placement = f.place();
    // The earlier ring is the one first in the list, here the one with index 2; the smaller index
    // does not win.
    EXPECT_EQ(placement.nearestPlace({520, 400}), (SlotAddress{2, 0}));
    // From the centre the eight places are equally far, 120 points, so both rules apply: the first
    // ring, then its place 0.
    EXPECT_EQ(placement.nearestPlace(centre), (SlotAddress{2, 0}));
}

// Where no ring is turned, the drawn places are the places the plain search walks.
TEST(DragTargetingTest, WithoutAnInnerRingBothSearchesAgree)
{
    Fixture f;
    f.rings = makeRings({{.index = 1, .capacity = 8, .startAngle = 10}, {.index = 2, .capacity = 12}});
    // With no shortcuts shown, ring 2 has no turn either, which is what makes the two searches
    // comparable.
    f.shortcuts = makeShortcuts(1, {});
    const SlotPlacement placement = f.place();
    // Hands the plain search the placement's own radii, so that a difference can only come from
    // how the places are found.
    const auto radiusFor = [&placement](std::int64_t index) { return placement.ringRadius(index); };
    // A grid of 41 by 41 points reaching 250 to each side of the centre, past the outer ring at
    // 180. The step of 12.5 is exact in binary, so the loop does reach 650.
    for (double x = 150; x <= 650; x += 12.5) {
        for (double y = 150; y <= 650; y += 12.5) {
            EXPECT_EQ(placement.nearestPlace({x, y}),
                      RadialPositionCalculator::findNearestPosition({x, y}, f.rings, radiusFor, centre, 0, 0))
                << "at (" << x << ", " << y << ")";
        }
    }
}

// The plain search knows neither turns nor golden places: over a turned ring it lands on a
// neighbour of the slot the pointer is over.
TEST(DragTargetingTest, ThePlainSearchMissesTurnedPlaces)
{
    const Fixture f = gapsAndTurns();
    const SlotPlacement placement = f.place();
    // The fifth shortcut is at position 2 of ring 2. The turn of 60 puts it at 60 + 2 * 30 = 120
    // degrees, the angle that position 4 would have without the turn.
    const SlotPlacement::Slot* slot = placement.slotOf(f.shortcuts[4]->id());
    ASSERT_NE(slot, nullptr);
    const auto radiusFor = [&placement](std::int64_t index) { return placement.ringRadius(index); };
    const auto plain = RadialPositionCalculator::findNearestPosition(slot->point, f.rings, radiusFor, centre, 0, 0);
    EXPECT_NE(plain, slot->address);
    EXPECT_EQ(placement.nearestPlace(slot->point), slot->address);
}

} // namespace
