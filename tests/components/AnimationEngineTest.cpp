/*
 * Drives AnimatedValue and AnimatedPoint through an AnimationEngine on a fake clock. A value gets
 * a target and a curve from animateTo, then moves when frame() advances the clock and calls
 * tick(). No event loop runs in these tests, so the engine's timer is merely asked whether it is
 * active, and the ticks come from the fixture. The cases cover retargeting, delays, jumps,
 * repeats, when the timer stops, and a value or engine that is destroyed first.
 */
#include "components/AnimationEngine.h"
#include "components/AnimatedPoint.h"
#include "components/AnimatedValue.h"

#include "support/FakeClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace quorbi {
namespace {

class AnimationEngineTest : public ::testing::Test {
protected:
    // One frame later on the fake clock, as the frame timer would deliver it.
    void frame(double seconds = AnimationEngine::kFrameIntervalMs / 1000.0)
    {
        // The clock goes first; ticking before it would sample the previous moment again.
        clock.advance(seconds);
        engine.tick();
    }

    // Frames until nothing moves, with a bound so a value that never settles fails the test.
    int framesUntilSettled()
    {
        int frames = 0;
        // An endless repeat would leave here with 10000, so callers check the count or the value
        // reached.
        while (engine.isMoving() && frames < 10000) {
            frame();
            ++frames;
        }
        return frames;
    }

    // Declared before the engine, which takes it at construction and is therefore also destroyed
    // before it.
    FakeClock clock;
    AnimationEngine engine{clock};
};

TEST_F(AnimationEngineTest, SpringRetargetedMidFlightKeepsValueAndVelocity)
{
    AnimatedValue value(engine, 0.0);
    value.animateTo(100.0, AnimationCurve::spring(0.5, 0.7));
    for (int i = 0; i < 6; ++i)
        frame();
    const double before = value.value();
    const double speed = value.velocity();
    // Guards the point of the test: with hardly any speed, keeping the velocity would prove
    // little.
    ASSERT_GT(speed, 100.0);

    value.animateTo(-50.0, AnimationCurve::spring(0.4, 0.9));
    // No time has passed since the last tick, so the new spring must start with the old one's
    // value and velocity; starting from rest would give a velocity of 0.
    EXPECT_DOUBLE_EQ(value.value(), before);
    EXPECT_DOUBLE_EQ(value.velocity(), speed);

    // It keeps going the way it went for a moment before turning to the new target.
    frame(0.001);
    EXPECT_NEAR(value.value(), before + speed * 0.001, std::abs(speed) * 0.001 * 0.05);
    EXPECT_GT(value.value(), before);

    framesUntilSettled();
    EXPECT_EQ(value.value(), -50.0);
}

TEST_F(AnimationEngineTest, TimingCurveRetargetedStartsFromWhereTheValueStands)
{
    AnimatedValue value(engine, 0.0);
    value.animateTo(10.0, AnimationCurve::linear(1.0));
    frame(0.5);
    // The new line takes its full second from 5 down to 0, so half a second later it stands at
    // 2.5.
    value.animateTo(0.0, AnimationCurve::linear(1.0));
    EXPECT_DOUBLE_EQ(value.value(), 5.0);
    frame(0.5);
    EXPECT_DOUBLE_EQ(value.value(), 2.5);
}

TEST_F(AnimationEngineTest, DelayHoldsTheStartValue)
{
    AnimatedValue value(engine, 0.0);
    // The line starts at 0.5 s. Frames land at 0.25, 0.5, 1.0 and 1.5 s: held, held, halfway,
    // done.
    value.animateTo(10.0, AnimationCurve::linear(1.0).delayed(0.5));
    EXPECT_TRUE(value.isMoving());
    frame(0.25);
    EXPECT_EQ(value.value(), 0.0);
    frame(0.25);
    EXPECT_EQ(value.value(), 0.0);
    frame(0.5);
    EXPECT_DOUBLE_EQ(value.value(), 5.0);
    frame(0.5);
    EXPECT_EQ(value.value(), 10.0);
    EXPECT_FALSE(value.isMoving());
}

TEST_F(AnimationEngineTest, ZeroSecondLineJumpsAndDrawsOneFrame)
{
    QSignalSpy frames(&engine, &AnimationEngine::frame);
    AnimatedValue value(engine, 0.0);
    value.animateTo(1.0, AnimationCurve::linear(0.0));
    EXPECT_EQ(value.value(), 1.0);
    EXPECT_FALSE(value.isMoving());
    // The jump happens within animateTo, yet one more frame is due so that whatever listens to the
    // frame signal can redraw.
    EXPECT_TRUE(engine.isFrameTimerActive());
    frame();
    EXPECT_EQ(frames.count(), 1);
    EXPECT_FALSE(engine.isFrameTimerActive());
}

TEST_F(AnimationEngineTest, UnrunnableTargetsAndCurvesJump)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    AnimatedValue value(engine, 0.0);
    value.animateTo(7.0, AnimationCurve::easeInOut(kNaN));
    EXPECT_EQ(value.value(), 7.0);
    EXPECT_FALSE(value.isMoving());

    value.animateTo(3.0, AnimationCurve::spring(kNaN, 0.5).delayed(0.2));
    EXPECT_EQ(value.value(), 3.0);

    value.animateTo(kNaN, AnimationCurve::spring(0.5, 0.5));
    EXPECT_TRUE(std::isnan(value.value()));
    EXPECT_FALSE(value.isMoving());
    frame();
    EXPECT_FALSE(engine.isFrameTimerActive());
}

TEST_F(AnimationEngineTest, AutoReversingRepeatGoesBackAndForthAndKeepsTheTimerRunning)
{
    AnimatedValue pulse(engine, 0.0);
    pulse.animateTo(1.0, AnimationCurve::easeInOut(0.2).repeatingForever(true));
    // Each run lasts 0.2 s and is sampled every 0.1 s, so the samples hit the middle and the ends,
    // where the ease is 0.5, 0 or 1. Eight samples make two round trips.
    const double expected[] = {0.5, 1.0, 0.5, 0.0, 0.5, 1.0, 0.5, 0.0};
    for (const double e : expected) {
        frame(0.1);
        EXPECT_NEAR(pulse.value(), e, 1e-9);
    }
    EXPECT_TRUE(engine.isMoving());
    EXPECT_TRUE(engine.isFrameTimerActive());

    // A zero-second line replaces the endless repeat and so ends it.
    pulse.animateTo(0.0, AnimationCurve::linear(0.0));
    frame();
    EXPECT_FALSE(engine.isFrameTimerActive());
}

TEST_F(AnimationEngineTest, FrameTimerRunsOnlyWhileSomethingMoves)
{
    QSignalSpy frames(&engine, &AnimationEngine::frame);
    AnimatedValue opacity(engine, 0.0);
    AnimatedPoint place(engine, QPointF(200.0, 200.0));
    EXPECT_FALSE(engine.isFrameTimerActive());

    opacity.animateTo(1.0, AnimationCurve::easeInOut(0.35));
    place.animateTo(QPointF(260.0, 120.0), AnimationCurve::spring(0.45, 0.5));
    EXPECT_TRUE(engine.isFrameTimerActive());

    frame(0.4);
    EXPECT_EQ(opacity.value(), 1.0);
    EXPECT_FALSE(opacity.isMoving());
    EXPECT_TRUE(place.isMoving());
    EXPECT_TRUE(engine.isFrameTimerActive());

    const int count = framesUntilSettled();
    EXPECT_LT(count, 10000);
    EXPECT_EQ(place.value(), QPointF(260.0, 120.0));
    EXPECT_EQ(place.velocity(), QPointF(0.0, 0.0));
    EXPECT_FALSE(engine.isFrameTimerActive());
    // One for frame(0.4) and one for each settling frame, so the signal fires once per tick.
    EXPECT_EQ(frames.count(), count + 1);

    // A settled spring sent to where it already is does not start the frames again for long.
    place.animateTo(QPointF(260.0, 120.0), AnimationCurve::spring(0.45, 0.5));
    EXPECT_FALSE(place.isMoving());
    frame();
    EXPECT_FALSE(engine.isFrameTimerActive());
}

TEST_F(AnimationEngineTest, PointCoordinatesMoveTogether)
{
    AnimatedPoint point(engine, QPointF(0.0, 0.0));
    point.animateTo(QPointF(10.0, -20.0), AnimationCurve::linear(1.0));
    frame(0.25);
    EXPECT_DOUBLE_EQ(point.value().x(), 2.5);
    EXPECT_DOUBLE_EQ(point.value().y(), -5.0);
    EXPECT_EQ(point.target(), QPointF(10.0, -20.0));
}

TEST_F(AnimationEngineTest, ValueGoneBeforeTheNextFrameIsForgotten)
{
    auto value = std::make_unique<AnimatedValue>(engine, 0.0);
    value->animateTo(1.0, AnimationCurve::linear(1.0));
    // Destroyed while still moving, so the next tick must not reach it.
    value.reset();
    frame();
    EXPECT_FALSE(engine.isMoving());
    EXPECT_FALSE(engine.isFrameTimerActive());
}

TEST(AnimationEngineLifetime, ValueOutlivingItsEngineOnlyJumps)
{
    FakeClock clock;
    auto engine = std::make_unique<AnimationEngine>(clock);
    AnimatedValue value(*engine, 0.0);
    engine.reset();
    value.animateTo(4.0, AnimationCurve::spring(0.5, 0.8));
    EXPECT_EQ(value.value(), 4.0);
    EXPECT_FALSE(value.isMoving());
}

} // namespace
} // namespace quorbi
