/*
 * Compares AnimationCurve with answers worked out another way: springs with a numerical
 * integration, the ease with its Bézier formula and finite differences, timing curves with
 * hand-computed tables. The spring, timing and usability checks are parameterised: a case struct
 * holds inputs and expectations, INSTANTIATE_TEST_SUITE_P lists the cases, and the TEST_P body
 * reads one through GetParam(). Elapsed time is passed in as a number, so no clock or event loop
 * is needed.
 */
#include "components/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>

namespace quorbi {
namespace {

// A damped spring of unit mass integrated step by step (classic Runge–Kutta), to hold the
// closed-form solution against.
AnimationCurve::SpringState integrateSpring(double displacement, double velocity, double response,
                                            double dampingFraction, double t)
{
    // The response is the undamped period in seconds: 0.5 gives an omega of about 12.57 radians a
    // second. A zero response would divide by zero here.
    const double omega = 2.0 * std::numbers::pi / response;
    const auto acceleration = [&](double x, double v) {
        // x is the distance from the target, so rest is x = 0 and v = 0. A dampingFraction of 0
        // leaves a pure oscillation, and 1 is critical damping, where oscillation just ceases.
        return -omega * omega * x - 2.0 * dampingFraction * omega * v;
    };
    const int steps = 20000;
    // For t = 1 a step is 0.00005 s. For t = 0 it is 0, so the loop hands the start state back
    // unchanged and the comparison becomes a check of the initial condition.
    const double h = t / steps;
    double x = displacement;
    double v = velocity;
    for (int i = 0; i < steps; ++i) {
        // Four slopes per step, one at the start, two at the middle and one at the end, weighted
        // 1, 2, 2, 1. x and v must keep their old values until the eight slopes are ready, since
        // each is measured from the step's start.
        const double k1x = v;
        const double k1v = acceleration(x, v);
        const double k2x = v + 0.5 * h * k1v;
        const double k2v = acceleration(x + 0.5 * h * k1x, v + 0.5 * h * k1v);
        const double k3x = v + 0.5 * h * k2v;
        const double k3v = acceleration(x + 0.5 * h * k2x, v + 0.5 * h * k2v);
        const double k4x = v + h * k3v;
        const double k4v = acceleration(x + h * k3x, v + h * k3v);
        x += h / 6.0 * (k1x + 2.0 * k2x + 2.0 * k3x + k4x);
        v += h / 6.0 * (k1v + 2.0 * k2v + 2.0 * k3v + k4v);
    }
    return {x, v};
}

struct SpringCase {
    std::string name;
    double response;
    double dampingFraction;
    double displacement;
    double velocity;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpringCase; failures then print the name instead of the struct's raw bytes.
void PrintTo(const SpringCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpringClosedForm : public ::testing::TestWithParam<SpringCase> { };

TEST_P(SpringClosedForm, FollowsTheIntegratedMotion)
{
    const SpringCase& c = GetParam();
    for (const double t : {0.0, 0.03, 0.1, 0.25, 0.5, 1.0}) {
        SCOPED_TRACE(t);
        const auto expected = integrateSpring(c.displacement, c.velocity, c.response, c.dampingFraction, t);
        const auto actual = AnimationCurve::springAt(c.displacement, c.velocity, c.response, c.dampingFraction, t);
        // The tolerance grows with the size of the motion: UnderDampedMoving gives 30 + 400 + 1 =
        // 431, so 0.000431 for displacement and 0.00431 for velocity.
        const double scale = std::abs(c.displacement) + std::abs(c.velocity) + 1.0;
        EXPECT_NEAR(actual.displacement, expected.displacement, 1e-6 * scale);
        EXPECT_NEAR(actual.velocity, expected.velocity, 1e-5 * scale);
    }
}

// Each damping regime has its own closed form. Close to critical the factor sqrt(1 - f * f) is
// nearly zero, about 0.0045 for f = 0.99999, so a formula dividing by it can lose digits; the two
// "Just" cases sit at that seam.
INSTANTIATE_TEST_SUITE_P(DampingRegimes, SpringClosedForm,
                         ::testing::Values(SpringCase{"UnderDamped", 0.45, 0.5, -120.0, 0.0},
                                           SpringCase{"UnderDampedMoving", 0.5, 0.8, 30.0, -400.0},
                                           SpringCase{"Undamped", 0.5, 0.0, 1.0, 0.0},
                                           SpringCase{"CriticallyDamped", 0.5, 1.0, -80.0, 0.0},
                                           SpringCase{"CriticallyDampedMoving", 0.3, 1.0, 5.0, 90.0},
                                           SpringCase{"JustBelowCritical", 0.4, 0.99999, 50.0, -20.0},
                                           SpringCase{"JustAboveCritical", 0.4, 1.00001, 50.0, -20.0},
                                           SpringCase{"OverDamped", 0.4, 1.6, 0.5, 0.0},
                                           SpringCase{"OverDampedMoving", 0.6, 2.5, -3.0, 60.0}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(SpringSample, SnapsToTheTargetOnceAtRest)
{
    const AnimationCurve spring = AnimationCurve::spring(0.5, 0.8);
    const auto early = spring.sample(0.0, 0.0, 200.0, 0.1);
    EXPECT_FALSE(early.finished);
    EXPECT_GT(early.value, 0.0);

    // Ten seconds is twenty times the response. Exponential decay alone would leave a tiny nonzero
    // velocity, so exact equality with 0.0 shows that the sample is snapped.
    const auto late = spring.sample(0.0, 0.0, 200.0, 10.0);
    EXPECT_TRUE(late.finished);
    EXPECT_EQ(late.value, 200.0);
    EXPECT_EQ(late.velocity, 0.0);
}

// The Bézier's own coordinates at curve parameter s, worked out independently of the solver.
double bezierX(double s)
{
    // The control points sit at x = 0.42 and 0.58 between ends 0 and 1. At s = 0.25 this gives
    // 0.274375.
    return 3 * 0.42 * (1 - s) * (1 - s) * s + 3 * 0.58 * (1 - s) * s * s + s * s * s;
}
double bezierY(double s)
{
    // The first control point has y = 0, so its term vanishes. At s = 0.25 this gives 0.15625,
    // hence the progress expected at 0.274375 is 0.15625.
    return 3 * (1 - s) * s * s + s * s * s;
}

TEST(EaseInOut, PassesThroughThePointsOfItsBezier)
{
    EXPECT_NEAR(AnimationCurve::easeInOutProgress(0.5), 0.5, 1e-12);
    for (const double s : {0.01, 0.1, 0.25, 0.4, 0.6, 0.75, 0.9, 0.99}) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(AnimationCurve::easeInOutProgress(bezierX(s)), bezierY(s), 1e-9);
    }
    // Not the cubic ease of the toolkit: that one is at 0.0625 a quarter of the way in.
    EXPECT_NEAR(AnimationCurve::easeInOutProgress(0.25), 0.129, 1e-3);
}

TEST(EaseInOut, IsSymmetricAndClampedToItsEnds)
{
    for (const double x : {0.05, 0.2, 0.33, 0.47}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(AnimationCurve::easeInOutProgress(1.0 - x), 1.0 - AnimationCurve::easeInOutProgress(x), 1e-9);
    }
    EXPECT_EQ(AnimationCurve::easeInOutProgress(0.0), 0.0);
    EXPECT_EQ(AnimationCurve::easeInOutProgress(1.0), 1.0);
    EXPECT_EQ(AnimationCurve::easeInOutProgress(-0.5), 0.0);
    EXPECT_EQ(AnimationCurve::easeInOutProgress(1.5), 1.0);
    EXPECT_EQ(AnimationCurve::easeInOutProgress(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(EaseInOut, SlopeIsTheDerivativeOfProgress)
{
    const double h = 1e-6;
    for (const double x : {0.0, 0.1, 0.3, 0.5, 0.8, 1.0}) {
        SCOPED_TRACE(x);
        // Progress is flat outside 0 to 1, so the difference turns one-sided at the ends, and
        // dividing by the real width keeps it a true slope: at x = 0 it spans 0 to 0.000001.
        const double low = std::max(0.0, x - h);
        const double high = std::min(1.0, x + h);
        const double numeric =
            (AnimationCurve::easeInOutProgress(high) - AnimationCurve::easeInOutProgress(low)) / (high - low);
        EXPECT_NEAR(AnimationCurve::easeInOutSlope(x), numeric, 1e-4);
    }
}

struct TimingCase {
    std::string name;
    AnimationCurve curve;
    double elapsed;
    double value;
    bool finished;
};

void PrintTo(const TimingCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimingSample : public ::testing::TestWithParam<TimingCase> { };

TEST_P(TimingSample, GoesFromStartToTarget)
{
    const TimingCase& c = GetParam();
    const auto at = c.curve.sample(10.0, 0.0, 20.0, c.elapsed);
    EXPECT_NEAR(at.value, c.value, 1e-9);
    EXPECT_EQ(at.finished, c.finished);
}

const AnimationCurve kLinear = AnimationCurve::linear(2.0);
// A there-and-back trip takes 4 s. At 2.5 the value is 0.5 s into the return, 20 - 2.5 = 17.5;
// 1000.5 is 250 whole trips plus 0.5 s, so 12.5. Without the reversal, 2.5 s is 0.5 s into a fresh
// run from 10, again 12.5.
const AnimationCurve kBouncing = AnimationCurve::linear(2.0).repeatingForever(true);
const AnimationCurve kLooping = AnimationCurve::linear(2.0).repeatingForever(false);

INSTANTIATE_TEST_SUITE_P(
    Curves, TimingSample,
    ::testing::Values(TimingCase{"LinearBeforeStart", kLinear, -0.5, 10.0, false},
                      TimingCase{"LinearAtStart", kLinear, 0.0, 10.0, false},
                      TimingCase{"LinearQuarter", kLinear, 0.5, 12.5, false},
                      TimingCase{"LinearEnd", kLinear, 2.0, 20.0, true},
                      TimingCase{"LinearAfterEnd", kLinear, 7.0, 20.0, true},
                      TimingCase{"LinearZeroSecondsAtOnce", AnimationCurve::linear(0.0), 0.0, 20.0, true},
                      TimingCase{"EaseInOutHalfway", AnimationCurve::easeInOut(0.35), 0.175, 15.0, false},
                      TimingCase{"EaseInOutEnd", AnimationCurve::easeInOut(0.35), 0.35, 20.0, true},
                      TimingCase{"BouncingFirstRun", kBouncing, 0.5, 12.5, false},
                      TimingCase{"BouncingComesBack", kBouncing, 2.5, 17.5, false},
                      TimingCase{"BouncingBackAtStart", kBouncing, 4.0, 10.0, false},
                      TimingCase{"BouncingGoesOutAgain", kBouncing, 4.5, 12.5, false},
                      TimingCase{"BouncingFarLater", kBouncing, 1000.5, 12.5, false},
                      TimingCase{"LoopingStartsOver", kLooping, 2.5, 12.5, false}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(TimingSample, ReversedRunsMoveBackwards)
{
    // Both moments stand at 15, one going out and one coming back; the speed is 10 units over 2 s,
    // so just the sign differs.
    const auto out = kBouncing.sample(10.0, 0.0, 20.0, 1.0);
    const auto back = kBouncing.sample(10.0, 0.0, 20.0, 3.0);
    EXPECT_NEAR(out.velocity, 5.0, 1e-9);
    EXPECT_NEAR(back.velocity, -5.0, 1e-9);
}

struct UsableCase {
    std::string name;
    AnimationCurve curve;
    bool usable;
};

void PrintTo(const UsableCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurveUsable : public ::testing::TestWithParam<UsableCase> { };

TEST_P(CurveUsable, RejectsNumbersThatCannotRun)
{
    EXPECT_EQ(GetParam().curve.isUsable(), GetParam().usable);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Zero is accepted as a duration, meaning a jump, but not as a response. NaN compares false with
// every number, so a check written as value < 0 alone would let it through.
INSTANTIATE_TEST_SUITE_P(Curves, CurveUsable,
                         ::testing::Values(UsableCase{"Spring", AnimationCurve::spring(0.5, 0.8), true},
                                           UsableCase{"ZeroSecondLine", AnimationCurve::linear(0.0), true},
                                           UsableCase{"Delayed", AnimationCurve::easeInOut(0.2).delayed(0.04), true},
                                           UsableCase{"NaNDuration", AnimationCurve::easeInOut(kNaN), false},
                                           UsableCase{"InfiniteDuration", AnimationCurve::linear(kInf), false},
                                           UsableCase{"NegativeDuration", AnimationCurve::linear(-1.0), false},
                                           UsableCase{"NaNDelay", AnimationCurve::linear(1.0).delayed(kNaN), false},
                                           UsableCase{"NegativeDelay", AnimationCurve::linear(1.0).delayed(-0.1),
                                                      false},
                                           UsableCase{"ZeroResponse", AnimationCurve::spring(0.0, 0.8), false},
                                           UsableCase{"NaNResponse", AnimationCurve::spring(kNaN, 0.8), false},
                                           UsableCase{"NaNDamping", AnimationCurve::spring(0.5, kNaN), false},
                                           UsableCase{"NegativeDamping", AnimationCurve::spring(0.5, -0.2), false}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

} // namespace
} // namespace quorbi
