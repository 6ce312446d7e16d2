// Where the frame puts each slot: the places of the rings once settled, the slot a drop
// addresses, and the spring that carries a slot to a new place.
#include "RingFrameFixture.h"

#include "components/AnimationCurve.h"

#include <cmath>

using namespace quorbi;
using namespace quorbi::frame_test;
using geometry_test::onCircle;

namespace {

constexpr double golden = 137.50776405003785;

struct PlaceCase {
    std::string name;
    std::vector<RingShape> rings;
    std::vector<SlotAddress> shortcuts;
    // Per shortcut: (radius, angle) of its drawn place, or nothing when it is not drawn.
    std::vector<std::optional<std::pair<double, double>>> expected;
    // Scale 1 and tightness 1 (first ring at 120, steps of 60) unless the defaults are asked for.
    bool defaultSettings = false;
};

class RingFramePlaceTest : public RingFrameTest, public ::testing::WithParamInterface<PlaceCase> { };

TEST_P(RingFramePlaceTest, SettledSlotsStandAtTheirPlaces)
{
    const PlaceCase& c = GetParam();
    if (!c.defaultSettings) {
        settings().setRadialMenuScale(1.0);
        settings().setRadialMenuTightness(1.0);
    }
    in.rings = makeRings(c.rings);
    for (const SlotAddress& address : c.shortcuts)
        in.shortcuts.push_back(makeApp(address.ringIndex, address.positionInRing));
    update();
    const RingFrame frame = settled();

    for (std::size_t i = 0; i < c.shortcuts.size(); ++i) {
        SCOPED_TRACE(i);
        const RingFrame::Slot* slot = frame.slotWithId(in.shortcuts[i]->id());
        if (!c.expected[i]) {
            EXPECT_EQ(slot, nullptr);
            continue;
        }
        ASSERT_NE(slot, nullptr);
        const QPointF place = onCircle(centre(), c.expected[i]->first, c.expected[i]->second);
        EXPECT_NEAR(slot->centre.x(), place.x(), 1e-6);
        EXPECT_NEAR(slot->centre.y(), place.y(), 1e-6);
        EXPECT_DOUBLE_EQ(slot->opacity, 1.0);
    }
}

std::vector<std::optional<std::pair<double, double>>> goldenOuterRing()
{
    // Ring 2 (auto-created, 5 shown) at 120 + 0.7 × 60, its slots at golden multiples 0 to 4;
    // ring 3 (4 shown) 42 further out, turned by half of 360 / 5, continuing at multiples 5 to 8.
    std::vector<std::optional<std::pair<double, double>>> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(std::pair{162.0, i * golden});
    for (int i = 0; i < 4; ++i)
        expected.push_back(std::pair{204.0, 36.0 + (5 + i) * golden});
    return expected;
}

INSTANTIATE_TEST_SUITE_P(
    Rings, RingFramePlaceTest,
    ::testing::Values(PlaceCase{"FirstRingGoesClockwiseFromTheRight",
                                {{.index = 1, .capacity = 8}},
                                {{1, 0}, {1, 1}, {1, 3}},
                                {std::pair{120.0, 0.0}, std::pair{120.0, 45.0}, std::pair{120.0, 135.0}}},
                      PlaceCase{"DefaultSettingsPutTheSecondRingAt249_6",
                                {{.index = 1, .capacity = 8}, {.index = 2, .capacity = 12}},
                                {{1, 0}, {2, 0}},
                                {std::pair{153.6, 0.0}, std::pair{249.6, 180.0}}, // turned by half of 360 / 1
                                true},
                      PlaceCase{"ARingTurnsByHalfTheInnerRingsShownStep",
                                {{.index = 1, .capacity = 8}, {.index = 2, .capacity = 12}},
                                {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 3}},
                                {std::pair{120.0, 0.0}, std::pair{120.0, 45.0}, std::pair{120.0, 90.0},
                                 std::pair{120.0, 135.0}, std::pair{180.0, 45.0}, std::pair{180.0, 45.0 + 90.0}}},
                      PlaceCase{"ASinglePlaceStandsAtTheStartAngle",
                                {{.index = 1, .capacity = 1, .startAngle = 30.0}},
                                {{1, 0}},
                                {std::pair{120.0, 30.0}}},
                      PlaceCase{"PositionsOutsideTheRingAndUnknownRingsAreNotDrawn",
                                {{.index = 1, .capacity = 4}},
                                {{1, 3}, {1, 4}, {1, -1}, {3, 0}},
                                {std::pair{120.0, 270.0}, std::nullopt, std::nullopt, std::nullopt}},
                      PlaceCase{"AutoCreatedRingsContinueTheGoldenCount",
                                {{.index = 1, .capacity = 8},
                                 {.index = 2, .isAutoCreated = true},
                                 {.index = 3, .isAutoCreated = true}},
                                {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 0}, {3, 1}, {3, 2}, {3, 3}},
                                goldenOuterRing()}),
    [](const auto& row) { return row.param.name; });

TEST_F(RingFrameTest, ASlotAddressesItsOwnPositionNotItsPlaceInTheList)
{
    // A ring with gaps: the second shown shortcut is list entry 1 but stands at position 5, and
    // drops on it must address position 5.
    const auto first = makeApp(1, 2);
    const auto second = makeApp(1, 5);
    oneRing({second, first});
    update();
    const RingFrame frame = settled();
    EXPECT_EQ(slotOf(frame, second).address, (SlotAddress{1, 5}));
    EXPECT_EQ(slotOf(frame, second).listIndex, 1);
    EXPECT_EQ(slotOf(frame, first).address, (SlotAddress{1, 2}));
    EXPECT_EQ(slotOf(frame, first).listIndex, 0);

    // While a drag moves it aside, it addresses the slot it is drawn in.
    in.temporaryPositions.insert(second->id(), {1, 6});
    update();
    EXPECT_EQ(slotOf(builder.frame(), second).address, (SlotAddress{1, 6}));
}

TEST_F(RingFrameTest, AMovedSlotSpringsToItsNewPlaceAndBack)
{
    settings().setRadialMenuScale(1.0);
    settings().setRadialMenuTightness(1.0);
    const auto app = makeApp(1, 0);
    oneRing({app});
    update();
    const QPointF from = slotOf(settled(), app).centre;
    const double t0 = clock.now() - start;

    in.temporaryPositions.insert(app->id(), {1, 2});
    update();
    const QPointF to = onCircle(centre(), 120, 90);
    const RingFrame moving = at(t0 + 0.05);
    const AnimationCurve spring = AnimationCurve::spring(0.3, 0.7);
    EXPECT_NEAR(slotOf(moving, app).centre.x(), spring.sample(from.x(), 0, to.x(), 0.05).value, 1e-6);
    EXPECT_NEAR(slotOf(moving, app).centre.y(), spring.sample(from.y(), 0, to.y(), 0.05).value, 1e-6);
    const QPointF there = slotOf(settled(), app).centre;
    EXPECT_NEAR(there.x(), to.x(), 1e-3);
    EXPECT_NEAR(there.y(), to.y(), 1e-3);

    // The drag ends: the entry goes and the slot springs home.
    const double t1 = clock.now() - start;
    in.temporaryPositions.clear();
    update();
    const QPointF returning = slotOf(at(t1 + 0.05), app).centre;
    EXPECT_GT(returning.x(), to.x() + 1.0);
    EXPECT_LT(returning.x(), from.x() - 1.0);
}

TEST_F(RingFrameTest, WhileTheFilterSwitchesSlotsJumpToTheirNewPlaces)
{
    settings().setRadialMenuScale(1.0);
    settings().setRadialMenuTightness(1.0);
    const auto app = makeApp(1, 0);
    oneRing({app});
    update();
    const double t0 = clock.now() - start;
    settled();

    in.isTogglingFilter = true;
    in.temporaryPositions.insert(app->id(), {1, 4});
    update();
    EXPECT_NEAR(slotOf(at(t0 + 5.0), app).centre.x(), 280.0, 1e-9);
    EXPECT_NEAR(slotOf(builder.frame(), app).centre.y(), 400.0, 1e-9);
}

TEST_F(RingFrameTest, ASlotShownForTheFirstTimeDoesNotSpringFromNowhere)
{
    settings().setRadialMenuScale(1.0);
    settings().setRadialMenuTightness(1.0);
    oneRing({makeApp(1, 0)});
    update();
    settled();

    const auto added = makeApp(1, 2);
    in.shortcuts.push_back(added);
    update();
    const RingFrame frame = builder.frame();
    EXPECT_NEAR(slotOf(frame, added).centre.x(), 400.0, 1e-9);
    EXPECT_NEAR(slotOf(frame, added).centre.y(), 520.0, 1e-9);
    EXPECT_DOUBLE_EQ(slotOf(frame, added).opacity, 1.0);
    EXPECT_DOUBLE_EQ(slotOf(frame, added).scale, 1.0);
}

TEST_F(RingFrameTest, AShortcutChangedInPlaceIsPlacedAgain)
{
    // The model may hand back the same record objects after an edit; the builder reads their
    // values, not their addresses.
    settings().setRadialMenuScale(1.0);
    settings().setRadialMenuTightness(1.0);
    const auto app = makeApp(1, 0);
    oneRing({app});
    update();
    settled();

    app->setPositionInRing(6);
    update();
    const QPointF place = slotOf(settled(), app).centre;
    EXPECT_NEAR(place.x(), 400.0, 1e-3);
    EXPECT_NEAR(place.y(), 280.0, 1e-3);
}

} // namespace
