// How the frame moves on the injected clock: the opening of each animation type, closing, the
// focus springs, the edit-mode pulse, long-press progress, the fades of badges, remove buttons,
// the launching cover and the hover label.
#include "RingFrameFixture.h"

#include "components/AnimationCurve.h"

#include <cmath>

using namespace quorbi;
using namespace quorbi::frame_test;

namespace {

// The 400.0 is the centre of the fixture's 800 x 800 canvas; it has to follow in.canvasSize if
// that changes, or every distance below is measured from the wrong point.
double distanceFromCentre(const RingFrame::Slot& slot)
{
    return std::hypot(slot.centre.x() - 400.0, slot.centre.y() - 400.0);
}

// Where a value that leaves `from` for `to` at rest along `curve` stands after `t` seconds.
double along(const AnimationCurve& curve, double from, double to, double t)
{
    // The second argument is the starting velocity, zero here, so this only fits animations that
    // begin at rest. The tests below let the previous motion settle before they compare a new
    // spring with it.
    return curve.sample(from, 0.0, to, t).value;
}

class RingFrameOpeningTest : public RingFrameTest {
protected:
    RingFrameOpeningTest()
    {
        // Scale and tightness of 1 put the first ring at a radius of 120, the distance the tests
        // below expect for a slot that has arrived.
        settings().setRadialMenuScale(1.0);
        settings().setRadialMenuTightness(1.0);
        // Positions 0 to 7 are pushed in order, so a shortcut's list index is also its position in
        // the ring; slot(7) is therefore the last one to leave in a staggered opening.
        for (int position = 0; position < 8; ++position)
            in.shortcuts.push_back(makeApp(1, position));
        in.rings = makeRings({{.index = 1, .capacity = 8}});
        // The base fixture starts with isAnimating true. It must be false for the first update, or
        // open() would have no change from closed to open to animate.
        in.isAnimating = false;
    }

    // The ring shown closed, then opened at t = 0.
    void open(const QString& type)
    {
        // The first update records the closed state with the chosen type and the second one sees
        // isAnimating turn true. The clock is not advanced between them, so when this runs before
        // any at() or settled(), the times given to at() count from the opening itself.
        settings().setAnimationType(type);
        update();
        in.isAnimating = true;
        update();
    }

    const std::shared_ptr<Shortcut>& slot(int index) const { return in.shortcuts[static_cast<std::size_t>(index)]; }
};

TEST_F(RingFrameOpeningTest, AClosedRingShowsNothingWhateverTheType)
{
    // One builder goes through all four types in turn, so this also covers changing the type while
    // the ring stays closed.
    for (const QString type : {"fanOut", "popIn", "instant", "unknown"}) {
        SCOPED_TRACE(type.toStdString());
        settings().setAnimationType(type);
        update();
        const RingFrame frame = settled();
        EXPECT_DOUBLE_EQ(frame.background.opacity, 0.0);
        EXPECT_DOUBLE_EQ(frame.closeButton.opacity, 0.0);
        ASSERT_EQ(frame.slotLayers.size(), 8u);
        for (const RingFrame::Slot& s : frame.slotLayers)
            EXPECT_DOUBLE_EQ(s.opacity, 0.0);
    }
}

TEST_F(RingFrameOpeningTest, FanOutSendsTheSlotsOutOneAfterAnother)
{
    open(QStringLiteral("fanOut"));
    const RingFrame closed = at(0.0);
    EXPECT_DOUBLE_EQ(closed.background.scale, 0.8);
    EXPECT_DOUBLE_EQ(closed.background.opacity, 0.0);
    EXPECT_DOUBLE_EQ(closed.closeButton.scale, 0.5);
    EXPECT_NEAR(distanceFromCentre(slotOf(closed, slot(0))), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(slotOf(closed, slot(0)).scale, 0.3);
    EXPECT_DOUBLE_EQ(slotOf(closed, slot(0)).opacity, 0.0);

    // The background starts at once, the close button and slot 0 after 0.05 s.
    const RingFrame early = at(0.1);
    // Each expected value is built as start + (end - start) × progress, with progress sampled from
    // 0 to 1. The background goes from 0.8 to 1.0, hence 0.8 + 0.2 × progress.
    const double background = along(AnimationCurve::spring(0.5, 0.8), 0, 1, 0.1);
    EXPECT_NEAR(early.background.scale, 0.8 + 0.2 * background, 1e-9);
    // A spring may pass its target and scale is allowed to follow it, but opacity is held to at
    // most 1.
    EXPECT_NEAR(early.background.opacity, std::min(background, 1.0), 1e-9);
    // At 0.1 s the button has used 0.05 s of its time waiting, so its spring is sampled at 0.1 -
    // 0.05 = 0.05 s, not at 0.1 s.
    const double button = along(AnimationCurve::spring(0.3, 0.7), 0, 1, 0.05);
    EXPECT_NEAR(early.closeButton.scale, 0.5 + 0.5 * button, 1e-9);
    const double first = along(AnimationCurve::spring(0.4, 0.75), 0, 1, 0.05);
    EXPECT_NEAR(distanceFromCentre(slotOf(early, slot(0))), 120.0 * first, 1e-6);
    EXPECT_NEAR(slotOf(early, slot(0)).scale, 0.3 + 0.7 * first, 1e-9);
    // Slot 1 waits 0.05 + 1 × 0.04 = 0.09 s, which leaves 0.01 s of travel at 0.1 s. The tolerance
    // is wider than for scales because the progress is multiplied by the radius of 120.
    EXPECT_NEAR(distanceFromCentre(slotOf(early, slot(1))),
                120.0 * along(AnimationCurve::spring(0.4, 0.75), 0, 1, 0.01), 1e-6);

    // Slot 7 waits 0.05 + 7 × 0.04 = 0.33 s.
    const RingFrame waiting = at(0.32);
    EXPECT_NEAR(distanceFromCentre(slotOf(waiting, slot(7))), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(slotOf(waiting, slot(7)).opacity, 0.0);
    const RingFrame leaving = at(0.34);
    EXPECT_NEAR(distanceFromCentre(slotOf(leaving, slot(7))),
                120.0 * along(AnimationCurve::spring(0.4, 0.75), 0, 1, 0.01), 1e-6);
    // The comparison above would also hold if both sides were zero; this shows that the slot has
    // really left the centre.
    EXPECT_GT(distanceFromCentre(slotOf(leaving, slot(7))), 0.0);
    // Frames say they were made while the ring moves, so the painter may take its quicker paths.
    EXPECT_TRUE(leaving.isMoving);

    // settled() moves the clock 5 s past the last reading, far beyond slot 7's wait. Springs only
    // approach their target, so the place and opacity are compared within 1e-3.
    const RingFrame openRing = settled();
    EXPECT_NEAR(distanceFromCentre(slotOf(openRing, slot(7))), 120.0, 1e-3);
    EXPECT_NEAR(slotOf(openRing, slot(7)).opacity, 1.0, 1e-3);
    EXPECT_FALSE(engine.isMoving());
    EXPECT_FALSE(openRing.isMoving);
}

TEST_F(RingFrameOpeningTest, PopInGrowsEverythingInPlaceAtOnce)
{
    // Unlike fanOut, the slots stand at their full radius of 120 from the first frame and only
    // their scale grows.
    open(QStringLiteral("popIn"));
    const RingFrame closed = at(0.0);
    EXPECT_DOUBLE_EQ(closed.background.scale, 0.5);
    EXPECT_DOUBLE_EQ(closed.closeButton.scale, 0.0);
    EXPECT_DOUBLE_EQ(slotOf(closed, slot(7)).scale, 0.0);
    EXPECT_NEAR(distanceFromCentre(slotOf(closed, slot(7))), 120.0, 1e-9);

    const RingFrame growing = at(0.1);
    EXPECT_NEAR(growing.background.scale, 0.5 + 0.5 * along(AnimationCurve::spring(0.45, 0.5), 0, 1, 0.1), 1e-9);
    EXPECT_NEAR(growing.closeButton.scale, along(AnimationCurve::spring(0.4, 0.5), 0, 1, 0.1), 1e-9);
    // One progress value serves slot 0 and slot 7 alike, which is what rules out a stagger between
    // them.
    const double grown = along(AnimationCurve::spring(0.45, 0.5), 0, 1, 0.1);
    EXPECT_NEAR(slotOf(growing, slot(0)).scale, grown, 1e-9);
    EXPECT_NEAR(slotOf(growing, slot(7)).scale, grown, 1e-9);
    EXPECT_NEAR(distanceFromCentre(slotOf(growing, slot(7))), 120.0, 1e-9);
}

TEST_F(RingFrameOpeningTest, InstantShowsEverythingInTheSameFrame)
{
    open(QStringLiteral("instant"));
    // The frame is read without a tick, so update() alone must have put the final values in place;
    // a very short animation would fail here.
    const RingFrame frame = builder.frame();
    EXPECT_DOUBLE_EQ(frame.background.opacity, 1.0);
    EXPECT_DOUBLE_EQ(frame.background.scale, 1.0);
    EXPECT_DOUBLE_EQ(frame.closeButton.opacity, 1.0);
    EXPECT_DOUBLE_EQ(frame.closeButton.scale, 1.0);
    EXPECT_DOUBLE_EQ(slotOf(frame, slot(7)).opacity, 1.0);
    EXPECT_DOUBLE_EQ(slotOf(frame, slot(7)).scale, 1.0);
    EXPECT_NEAR(distanceFromCentre(slotOf(frame, slot(7))), 120.0, 1e-9);
}

TEST_F(RingFrameOpeningTest, ClosingJumpsAndTheNextShowingPlaysAgain)
{
    open(QStringLiteral("unknown type"));
    settled();
    // As with the instant opening, no time passes between this update and the reading, so any fade
    // on closing would show up as an opacity above 0.
    in.isAnimating = false;
    update();
    const RingFrame closed = builder.frame();
    EXPECT_DOUBLE_EQ(closed.background.opacity, 0.0);
    EXPECT_DOUBLE_EQ(slotOf(closed, slot(0)).opacity, 0.0);

    // An unknown type opens like fanOut.
    const double t0 = clock.now() - start;
    in.isAnimating = true;
    update();
    EXPECT_NEAR(distanceFromCentre(slotOf(at(t0 + 0.04), slot(0))), 0.0, 1e-9);
    EXPECT_GT(distanceFromCentre(slotOf(at(t0 + 0.1), slot(0))), 1.0);
}

// --- Focus, pulse, long press -----------------------------------------------------------------

TEST_F(RingFrameTest, WhenHoverActiveAndDraggedChangeTogetherTheDragSpringCarriesTheScale)
{
    const auto app = makeApp(1, 0);
    oneRing({app, makeApp(1, 1)});
    // Selecting the other slot first leaves this one with no focus factor, so its scale rests at
    // 1.0 before the three inputs change.
    in.activeIndex = 1;
    update();
    settled();

    // The builder sees input changes only in update(), so these three arrive as one change. The
    // target of 1.1 shows that the drag's factor replaces the active and hover ones instead of
    // being multiplied with them.
    in.activeIndex = 0;
    state(app).isHovered = true;
    in.draggedShortcutId = app->id();
    update();
    const double t1 = clock.now() - start;
    EXPECT_NEAR(slotOf(at(t1 + 0.1), app).scale, along(AnimationCurve::spring(0.3, 0.7), 1.0, 1.1, 0.1), 1e-9);

    // The drag ends: the active factor comes back on the drag's spring too.
    in.draggedShortcutId.reset();
    settled();
    const double t2 = clock.now() - start;
    update();
    EXPECT_NEAR(slotOf(at(t2 + 0.1), app).scale, along(AnimationCurve::spring(0.3, 0.7), 1.1, 0.85, 0.1), 1e-9);

    // Losing the selection moves on its own spring; a change of style alone jumps.
    settled();
    // The hover flag set earlier is still true, so the slot goes from the active 0.85 to the
    // hovered 0.9 and not to 1.0.
    in.activeIndex = 1;
    const double t3 = clock.now() - start;
    update();
    EXPECT_NEAR(slotOf(at(t3 + 0.1), app).scale, along(AnimationCurve::spring(0.3, 0.6), 0.85, 0.9, 0.1), 1e-9);
    settled();
    settings().setFocusStyle(QStringLiteral("iconGrow"));
    update();
    // Read with no tick after the update, so a scale that sprang from 0.9 to 1.1 would still show
    // 0.9 here.
    EXPECT_DOUBLE_EQ(slotOf(builder.frame(), app).scale, 1.1);
}

TEST_F(RingFrameTest, EditModePulsesTheIconsOfSlotsNotDragged)
{
    const auto app = makeApp(1, 0);
    const auto dragged = makeApp(1, 1);
    oneRing({app, dragged});
    in.badges.insert(*app->bundleIdentifier(), {*app->bundleIdentifier(), QStringLiteral("1")});
    update();
    settled();
    const double t0 = clock.now() - start;
    in.isEditMode = true;
    in.draggedShortcutId = dragged->id();
    update();

    // 0.8 s out to 1.05, 0.8 s back, forever.
    const std::vector<std::pair<double, double>> pulse{{0.0, 1.0},   {0.4, 1.025}, {0.8, 1.05},
                                                       {1.2, 1.025}, {1.6, 1.0},   {2.4, 1.05}};
    for (const auto& [t, scale] : pulse) {
        SCOPED_TRACE(t);
        const RingFrame frame = at(t0 + t);
        EXPECT_NEAR(slotOf(frame, app).icon.pulseScale, scale, 1e-9);
        EXPECT_DOUBLE_EQ(slotOf(frame, app).scale, 1.0); // the stack and its overlays do not pulse
        EXPECT_DOUBLE_EQ(slotOf(frame, dragged).icon.pulseScale, 1.0);
    }

    // The drag ends: that slot pulses too.
    in.draggedShortcutId.reset();
    update();
    // The clock stands at t0 + 2.4 when the drag ends, and this slot's pulse counts from there:
    // 0.8 s later it is at its top. The other slot, pulsing since t0, is at 3.2 = 2 × 1.6 s and so
    // back at 1.0; the two need not swing together.
    EXPECT_NEAR(slotOf(at(t0 + 2.4 + 0.8), dragged).icon.pulseScale, 1.05, 1e-9);

    // Edit mode ends at the top of a swing: back to 1.0 on the default curve (0.35 s).
    const double t1 = t0 + 4.0;
    at(t1);
    in.isEditMode = false;
    update();
    EXPECT_NEAR(slotOf(at(t1 + 0.175), app).icon.pulseScale, 1.025, 1e-9);
    EXPECT_DOUBLE_EQ(slotOf(at(t1 + 0.35), app).icon.pulseScale, 1.0);
    // A repeating pulse has no end of its own, so the engine can only come to rest if leaving edit
    // mode replaced it for both slots.
    at(t1 + 0.4);
    EXPECT_FALSE(engine.isMoving());
}

TEST_F(RingFrameTest, LongPressProgressMovesInStraightTenthSecondSteps)
{
    const auto app = makeApp(1, 0);
    oneRing({app});
    update();
    settled();
    const double t0 = clock.now() - start;
    in.longPressShortcutId = app->id();
    in.longPressProgress = 0.5;
    update();
    // Each new progress value is reached in a straight line over 0.1 s: halfway from 0 to 0.5 is
    // 0.25. The next step starts at t0 + 0.1 from 0.5, so halfway to 0.6 is 0.55.
    EXPECT_NEAR(slotOf(at(t0 + 0.05), app).longPressRing->progress, 0.25, 1e-9);
    EXPECT_NEAR(slotOf(at(t0 + 0.1), app).longPressRing->progress, 0.5, 1e-9);
    in.longPressProgress = 0.6;
    update();
    EXPECT_NEAR(slotOf(at(t0 + 0.15), app).longPressRing->progress, 0.55, 1e-9);

    // Another slot's long press draws nothing here; edit mode ends it.
    in.longPressShortcutId = QUuid::createUuid();
    update();
    EXPECT_FALSE(slotOf(builder.frame(), app).longPressRing);
    // The id is pointed back at this slot so that edit mode is the only reason left for the ring
    // to be absent.
    in.longPressShortcutId = app->id();
    in.isEditMode = true;
    update();
    EXPECT_FALSE(slotOf(builder.frame(), app).longPressRing);
}

// --- Elements that come and go ----------------------------------------------------------------

TEST_F(RingFrameTest, ABadgeScalesInFromFourTenthsAndStaysWhileItFadesOut)
{
    const auto app = makeApp(1, 0);
    oneRing({app});
    update();
    settled();
    const double t0 = clock.now() - start;
    in.badges.insert(*app->bundleIdentifier(), {*app->bundleIdentifier(), QStringLiteral("4")});
    update();
    // No time has passed since the update: the badge must already be in the frame, fully
    // transparent and at its smallest.
    const RingFrame arriving = at(t0);
    ASSERT_TRUE(slotOf(arriving, app).badge);
    EXPECT_DOUBLE_EQ(slotOf(arriving, app).badge->scale, 0.4);
    EXPECT_DOUBLE_EQ(slotOf(arriving, app).badge->opacity, 0.0);
    const double shown = along(AnimationCurve::spring(0.3, 0.7), 0, 1, 0.05);
    EXPECT_NEAR(slotOf(at(t0 + 0.05), app).badge->scale, 0.4 + 0.6 * shown, 1e-9);

    settled();
    const double t1 = clock.now() - start;
    // The input no longer holds the text, so the frame must keep the last one for as long as the
    // badge is fading. Once the fade has ended the badge leaves the frame altogether instead of
    // staying at opacity 0.
    in.badges.clear();
    update();
    const RingFrame leaving = at(t1 + 0.05);
    ASSERT_TRUE(slotOf(leaving, app).badge);
    EXPECT_EQ(slotOf(leaving, app).badge->text, QStringLiteral("4"));
    EXPECT_LT(slotOf(leaving, app).badge->opacity, 1.0);
    EXPECT_GT(slotOf(leaving, app).badge->opacity, 0.0);
    EXPECT_FALSE(slotOf(settled(), app).badge);
}

TEST_F(RingFrameTest, TheRemoveButtonFadesWithEditModeAndSwellsWhenHovered)
{
    const auto app = makeApp(1, 0);
    oneRing({app});
    update();
    settled();
    const double t0 = clock.now() - start;
    in.isEditMode = true;
    update();
    // The fade takes 0.2 s, so 0.1 s is halfway. The hover swell below starts at t0 + 0.2 and
    // takes 0.15 s: halfway at 0.275, done at 0.35.
    EXPECT_NEAR(slotOf(at(t0 + 0.1), app).deleteButton->opacity, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(slotOf(at(t0 + 0.2), app).deleteButton->opacity, 1.0);

    state(app).isDeleteButtonHovered = true;
    update();
    EXPECT_NEAR(slotOf(at(t0 + 0.275), app).deleteButton->hoverProgress, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(slotOf(at(t0 + 0.35), app).deleteButton->hoverProgress, 1.0);

    // The clock stands at t0 + 0.35, so the fade out is halfway at 0.45 and over at 0.55. The
    // button must remain in the frame until then, and be gone at 0.6.
    in.isEditMode = false;
    update();
    ASSERT_TRUE(slotOf(at(t0 + 0.45), app).deleteButton);
    EXPECT_NEAR(slotOf(builder.frame(), app).deleteButton->opacity, 0.5, 1e-9);
    EXPECT_FALSE(slotOf(at(t0 + 0.6), app).deleteButton);
}

TEST_F(RingFrameTest, TheLaunchingCoverFadesInTurnsItsSpinnerAndLetsTheEngineRestAfterwards)
{
    // The cover's diameter of 60 checked below holds for a menu scale of 1.
    settings().setRadialMenuScale(1.0);
    const auto app = makeApp(1, 0);
    oneRing({app});
    update();
    settled();
    const double t0 = clock.now() - start;
    in.launchingShortcutId = app->id();
    update();
    const RingFrame fading = at(t0 + 0.075);
    ASSERT_TRUE(slotOf(fading, app).launchingCover);
    EXPECT_NEAR(slotOf(fading, app).launchingCover->opacity, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(slotOf(fading, app).launchingCover->diameter, 60.0);
    EXPECT_DOUBLE_EQ(slotOf(fading, app).launchingCover->spinnerScale, 1.2);
    // By t0 + 0.25 the 0.15 s fade is over, so it is the turning spinner that keeps the engine
    // moving.
    const double angle = slotOf(at(t0 + 0.25), app).launchingCover->spinnerAngle;
    EXPECT_GT(angle, slotOf(fading, app).launchingCover->spinnerAngle);
    EXPECT_TRUE(engine.isMoving());

    // The cover outlives its id while it fades. When it goes the spinner must stop too; a spinner
    // left running would keep the engine moving for good.
    in.launchingShortcutId.reset();
    update();
    EXPECT_TRUE(slotOf(at(t0 + 0.3), app).launchingCover);
    at(t0 + 0.5);
    at(t0 + 0.6);
    EXPECT_FALSE(slotOf(builder.frame(), app).launchingCover);
    EXPECT_FALSE(engine.isMoving());
}

TEST_F(RingFrameTest, TheHoverLabelWaitsForTheOpeningAndFadesInAndOut)
{
    settings().setAppLabelDisplayMode(QStringLiteral("onHover"));
    settings().setRadialMenuScale(2.0);
    oneRing({makeApp(1, 0)});
    // The fixture starts with this true; turning it off keeps the label away even after 5 s with a
    // name already set.
    in.isMenuAnimationComplete = false;
    in.hoveredShortcutName = QStringLiteral("Mail");
    update();
    EXPECT_FALSE(settled().label.present);

    const double t0 = clock.now() - start;
    in.isMenuAnimationComplete = true;
    update();
    const RingFrame arriving = at(t0);
    ASSERT_TRUE(arriving.label.present);
    EXPECT_DOUBLE_EQ(arriving.label.scale, 0.0);
    EXPECT_DOUBLE_EQ(arriving.label.opacity, 0.0);
    const RingFrame shown = settled();
    EXPECT_EQ(shown.label.text, QStringLiteral("Mail"));
    EXPECT_NEAR(shown.label.scale, 1.0, 1e-3);
    // Font size and padding are those of the menu scale of 2.0 set at the top of this test.
    EXPECT_DOUBLE_EQ(shown.label.fontSize, 26.0);
    EXPECT_DOUBLE_EQ(shown.label.paddingX, 24.0);
    EXPECT_DOUBLE_EQ(shown.label.paddingY, 12.0);
    EXPECT_EQ(shown.label.centre, centre());
    EXPECT_EQ(shown.label.textColor, QColor(20, 20, 20));
    EXPECT_EQ(shown.label.capsuleColor, QColor::fromRgbF(1, 1, 1, 0.85f));

    // An empty name is no name: the label fades out with its last text.
    const double t1 = clock.now() - start;
    // This is a name that is present but empty, unlike the reset() in the next test. The
    // appearance changes in the same update: the fading label keeps its old text but takes the new
    // capsule colour at once.
    in.hoveredShortcutName = QString();
    in.isDarkAppearance = true;
    update();
    const RingFrame leaving = at(t1 + 0.05);
    ASSERT_TRUE(leaving.label.present);
    EXPECT_EQ(leaving.label.text, QStringLiteral("Mail"));
    EXPECT_EQ(leaving.label.capsuleColor, QColor::fromRgbF(0, 0, 0, 0.7f));
    // The painter draws the remove buttons from the frame alone, so it carries the appearance.
    EXPECT_TRUE(leaving.isDarkAppearance);
    // A frame is a copy of its moment, so the one taken before the change still reports the light
    // appearance.
    EXPECT_FALSE(shown.isDarkAppearance);
    EXPECT_LT(leaving.label.opacity, 1.0);
    EXPECT_FALSE(settled().label.present);
}

TEST_F(RingFrameTest, TheHoverLabelShowsOnlyInOnHoverMode)
{
    oneRing({makeApp(1, 0)});
    in.hoveredShortcutName = QStringLiteral("Mail");
    // "OnHover" differs from the accepted value only in its first letter: the mode is matched with
    // regard to case.
    for (const QString mode : {"never", "OnHover", "always"}) {
        settings().setAppLabelDisplayMode(mode);
        update();
        EXPECT_FALSE(settled().label.present) << mode.toStdString();
    }
    // With the right mode but no name there is still nothing to show.
    settings().setAppLabelDisplayMode(QStringLiteral("onHover"));
    in.hoveredShortcutName.reset();
    update();
    EXPECT_FALSE(settled().label.present);
}

} // namespace
