// Moving the selection with the wheel and the arrow keys across slots and rings.
#include "RadialModelFixture.h"

#include <cmath>
#include <limits>

using namespace quorbi;

namespace {

// Ring and index are compared as a pair, because a step can change both at once and either half
// alone would hide a wrong move.
struct Selection {
    std::int64_t ring;
    // The place among the ring's shown shortcuts, counted from 0, not the stored position.
    std::int64_t index;

    friend bool operator==(const Selection&, const Selection&) = default;
    // The test library uses this to print a mismatch in words; without it a failure would show raw
    // bytes.
    friend std::ostream& operator<<(std::ostream& os, const Selection& s)
    {
        return os << "ring " << s.ring << " index " << s.index;
    }
};

// Forward is a positive wheel delta or the clockwise key, backward a negative delta or the
// counter-clockwise key.
enum class Step { forward, backward };

struct NavigationCase {
    const char* name;
    // Shown shortcuts per ring index; a ring with 0 is visible but empty.
    std::vector<std::pair<std::int64_t, int>> rings;
    Selection start;
    // Played in order without a reset between them, so each expected selection is also the start
    // of the next step.
    std::vector<std::pair<Step, Selection>> steps;
};

class NavigationTest : public RadialModelTest, public ::testing::WithParamInterface<NavigationCase> {
protected:
    // Call it once per test, and before model() or selection(), which need the model to exist. The
    // rings and shortcuts are stored first because the model loads them when it is made.
    void build()
    {
        for (const auto& [index, count] : GetParam().rings) {
            addRing(RingSeed::of(index, 12));
            // Positions are doubled to leave gaps, so index and position differ: the third
            // shortcut has index 2 but position 4. Stepping by position would fail the cases.
            for (int p = 0; p < count; ++p)
                addApp(QStringLiteral("app.%1.%2").arg(index).arg(p), index, p * 2);
        }
        makeModel().prepareForPresentation(true);
    }

    Selection selection() { return {model().activeRingIndex(), model().activeIndex()}; }
};

// Both ways of moving run over the same stored data and model. The two agree because the reversed
// wheel setting is left alone here.
TEST_P(NavigationTest, ArrowKeysAndWheelStepAlike)
{
    // The arrow pass must come first, since it is the one that builds the data. Building again for
    // the wheel would store every ring twice.
    for (const bool wheel : {false, true}) {
        SCOPED_TRACE(wheel ? "wheel" : "arrow keys");
        if (!wheel)
            build();
        else
            model().prepareForPresentation(true);
        // Also shows that presenting the ring again restores the start: the first case ends its
        // arrow pass at index 1 and must be back at 0 for the wheel.
        ASSERT_EQ(selection(), GetParam().start);
        for (const auto& [direction, expected] : GetParam().steps) {
            const bool forward = direction == Step::forward;
            if (wheel)
                model().navigateWithScroll(forward ? 1.0 : -1.0);
            else
                model().navigateWithArrowKey(forward ? ArrowKeyDirection::clockwise
                                                     : ArrowKeyDirection::counterClockwise);
            EXPECT_EQ(selection(), expected);
        }
    }
}

// Stepping past a ring's end enters the next ring that has shortcuts at index 0; stepping back
// before index 0 enters the previous one at its last index. With rings of 2, 1 and 2, forward runs
// 1/0, 1/1, 2/0, 3/0, 3/1 and back to 1/0. Ring indexes need not be consecutive: with rings 1 and
// 3, back from 1/0 gives 3/4, the last of five. A single ring wraps onto itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationTest,
    ::testing::Values(NavigationCase{"oneRingWrapsBothWays",
                                     {{1, 4}},
                                     {1, 0},
                                     {{Step::backward, {1, 3}}, {Step::forward, {1, 0}}, {Step::forward, {1, 1}}}},
                      NavigationCase{"lastRingForwardGoesToFirstRingAndBack",
                                     {{1, 3}, {2, 3}, {3, 3}},
                                     {1, 0},
                                     {{Step::backward, {3, 2}}, {Step::forward, {1, 0}}}},
                      NavigationCase{"outwardThroughEveryRing",
                                     {{1, 2}, {2, 1}, {3, 2}},
                                     {1, 0},
                                     {{Step::forward, {1, 1}},
                                      {Step::forward, {2, 0}},
                                      {Step::forward, {3, 0}},
                                      {Step::forward, {3, 1}},
                                      {Step::forward, {1, 0}}}},
                      NavigationCase{"emptyRingIsSkipped",
                                     {{1, 2}, {2, 0}, {3, 2}},
                                     {1, 0},
                                     {{Step::forward, {1, 1}}, {Step::forward, {3, 0}}, {Step::backward, {1, 1}}}},
                      NavigationCase{"backwardLandsOnTheLastSlotOfTheRingBefore",
                                     {{1, 2}, {3, 5}},
                                     {1, 0},
                                     {{Step::backward, {3, 4}}, {Step::backward, {3, 3}}}}),
    caseName<NavigationCase>);

struct ScrollCase {
    const char* name;
    // Only the sign matters, not the size.
    double delta;
    bool reverse;
    std::int64_t expectedIndex; // from index 0 of a ring of 4
};

class ScrollTest : public RadialModelTest, public ::testing::WithParamInterface<ScrollCase> { };

TEST_P(ScrollTest, OneStepPerEventInTheSettingsDirection)
{
    addRing(RingSeed::of(1, 8));
    for (int p = 0; p < 4; ++p)
        addApp(QStringLiteral("app%1").arg(p), 1, p);
    // Changed before the model is made, so its first load already reads the setting and no
    // notification is needed.
    changeSettings([&](AppSettings& settings) { settings.setReverseScrollDirection(GetParam().reverse); });
    auto& model = makeModel();
    model.prepareForPresentation(true);
    ASSERT_EQ(model.activeIndex(), 0);

    model.navigateWithScroll(GetParam().delta);

    EXPECT_EQ(model.activeIndex(), GetParam().expectedIndex);
    EXPECT_EQ(model.activeRingIndex(), 1);
}

// From index 0 of four, 0.1 and 120.0 both give 1, and -3.0 gives 3 by wrapping once, not three
// steps back. Reversing swaps the two directions. A NaN is neither above nor below zero, so it
// moves nothing, just like 0.0.
INSTANTIATE_TEST_SUITE_P(Deltas, ScrollTest,
                         ::testing::Values(ScrollCase{"positiveStepsForward", 0.1, false, 1},
                                           ScrollCase{"largeDeltaIsStillOneStep", 120.0, false, 1},
                                           ScrollCase{"negativeStepsBackward", -3.0, false, 3},
                                           ScrollCase{"reversedPositiveStepsBackward", 1.0, true, 3},
                                           ScrollCase{"reversedNegativeStepsForward", -1.0, true, 1},
                                           ScrollCase{"zeroDoesNothing", 0.0, false, 0},
                                           ScrollCase{"notANumberDoesNothing", std::numeric_limits<double>::quiet_NaN(),
                                                      false, 0}),
                         caseName<ScrollCase>);

// Clockwise goes from 0 to 1 with the setting on; the wheel's positive step would go to 3 under
// the same setting.
TEST_F(RadialModelTest, ArrowKeysIgnoreTheReversedWheelSetting)
{
    addRing(RingSeed::of(1, 8));
    for (int p = 0; p < 4; ++p)
        addApp(QStringLiteral("app%1").arg(p), 1, p);
    changeSettings([](AppSettings& settings) { settings.setReverseScrollDirection(true); });
    auto& model = makeModel();
    model.prepareForPresentation(true);
    model.navigateWithArrowKey(ArrowKeyDirection::clockwise);
    EXPECT_EQ(model.activeIndex(), 1);
}

TEST_F(RadialModelTest, NavigationTurnedOffIgnoresWheelArrowsAndReturn)
{
    addRing(RingSeed::of(1, 8));
    for (int p = 0; p < 4; ++p)
        addApp(QStringLiteral("app%1").arg(p), 1, p);
    changeSettings([](AppSettings& settings) { settings.setNavigationEnabled(false); });
    auto& model = makeModel();
    model.prepareForPresentation(true);

    model.navigateWithScroll(1.0);
    // Steps the same way as the wheel above, so two moves let through by mistake could not cancel
    // out and leave the index at 0.
    model.navigateWithArrowKey(ArrowKeyDirection::clockwise);
    model.launchActiveShortcut();

    EXPECT_EQ(model.activeIndex(), 0);
    EXPECT_TRUE(launcher.calls.isEmpty());
    EXPECT_TRUE(modelLog().filter(QStringLiteral("No shortcuts")).isEmpty());
}

// The index stays at 0, and each attempt reports the ring, with a different message for the wheel
// and for the keys.
TEST_F(RadialModelTest, AnEmptyActiveRingSaysSoAndStaysPut)
{
    addRing(RingSeed::of(1, 8));
    auto& model = makeModel();
    model.prepareForPresentation(true);

    model.navigateWithScroll(1.0);
    // A zero delta is reported too, so the empty ring is noticed before the delta is looked at.
    model.navigateWithScroll(0.0);
    model.navigateWithArrowKey(ArrowKeyDirection::counterClockwise);

    EXPECT_EQ(model.activeIndex(), 0);
    EXPECT_EQ(modelLog().filter(QStringLiteral("No shortcuts available")),
              (QStringList{"No shortcuts available for scroll navigation in ring 1",
                           "No shortcuts available for scroll navigation in ring 1",
                           "No shortcuts available for arrow key navigation in ring 1"}));
}

// The second argument searches backward. Ring 2 is empty, so both directions from ring 1 end at 3,
// the backward one by wrapping round. The starting ring may itself be empty, as the search from 2
// shows.
TEST_F(RadialModelTest, NextRingSearch)
{
    addRing(RingSeed::of(1, 8));
    addRing(RingSeed::of(2, 8));
    addRing(RingSeed::of(3, 8));
    addApp(QStringLiteral("one"), 1, 0);
    addApp(QStringLiteral("three"), 3, 0);
    auto& model = makeModel();

    EXPECT_EQ(model.nextRingWithShortcuts(1, false), 3);
    EXPECT_EQ(model.nextRingWithShortcuts(1, true), 3);
    EXPECT_EQ(model.nextRingWithShortcuts(3, false), 1);
    EXPECT_EQ(model.nextRingWithShortcuts(2, true), 1);
    // A ring that is not shown: the first ring, whether or not it shows anything.
    EXPECT_EQ(model.nextRingWithShortcuts(9, false), 1);
    // The current ring itself never qualifies.
    EXPECT_TRUE(ringRepository->remove(ringRepository->fetchRings().back()));
    // The search works on the loaded lists, so the removal counts only after this. With no other
    // ring holding a shortcut the answer is no ring, not ring 1 again.
    model.loadData();
    EXPECT_EQ(model.nextRingWithShortcuts(1, false), std::nullopt);
}

// Loading does not move a selection whose ring has disappeared. The selection keeps stepping
// through that ring's shortcuts and leaves it only at the end.
TEST_F(RadialModelTest, SelectionOnARingNoLongerShownMovesToTheFirstRing)
{
    addRing(RingSeed::of(1, 8));
    const auto second = addRing(RingSeed::of(2, 8));
    addApp(QStringLiteral("one"), 1, 0);
    addApp(QStringLiteral("two.a"), 2, 0);
    addApp(QStringLiteral("two.b"), 2, 1);
    auto& model = makeModel();
    model.prepareForPresentation(true);
    // Ring 1 has a single shortcut, so one step already crosses to ring 2 at index 0.
    model.navigateWithScroll(1.0);
    ASSERT_EQ(model.activeRingIndex(), 2);

    second->setIsVisible(false);
    EXPECT_TRUE(ringRepository->save(second));
    model.loadData();
    model.navigateWithScroll(1.0); // index 0 + 1 < 2: stays on the stale ring
    // Index 1 + 1 is no longer below 2, so the next ring is looked up. As ring 2 is not shown, the
    // search answers with the first ring, which is entered at index 0.
    model.navigateWithScroll(1.0);

    EXPECT_EQ(model.activeRingIndex(), 1);
    EXPECT_EQ(model.activeIndex(), 0);
}

} // namespace
