/*
 * Computes a value's position and velocity directly from the elapsed time, without state carried
 * between calls. sample() sends springs to springAt(), which solves the damped oscillator exactly,
 * and turns the other kinds into a time fraction that is mapped to progress. Only springs use the
 * starting velocity. Callers check isUsable() first, since sample() divides by the response
 * without testing it.
 */
#include "components/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorbi {

namespace {

// The x control points of the ease-in-out Bézier; its y control points are 0 and 1.
constexpr double kControlX1 = 0.42;
constexpr double kControlX2 = 0.58;

// The term without a control point is missing because the curve starts at 0.
double bezierX(double s)
{
    const double r = 1.0 - s;
    return 3.0 * kControlX1 * r * r * s + 3.0 * kControlX2 * r * s * s + s * s * s;
}

double bezierXSlope(double s)
{
    const double r = 1.0 - s;
    return 3.0 * kControlX1 * r * r + 6.0 * (kControlX2 - kControlX1) * r * s + 3.0 * (1.0 - kControlX2) * s * s;
}

double bezierY(double s)
{
    // With y control points 0 and 1 the cubic shrinks to 3s² - 2s³.
    return s * s * (3.0 - 2.0 * s);
}

double bezierYSlope(double s)
{
    return 6.0 * s * (1.0 - s);
}

// The curve parameter whose x is the given time fraction. x grows strictly with the parameter,
// so Newton's method from the fraction itself converges in a few steps; bisection backs it up.
double bezierParameter(double x)
{
    double s = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezierX(s) - x;
        if (std::abs(error) < 1e-12)
            return s;
        const double slope = bezierXSlope(s);
        if (slope < 1e-9)
            break;
        // A Newton step outside 0 to 1 has left the curve, so the loop gives up and bisection
        // takes over.
        s -= error / slope;
        if (s < 0.0 || s > 1.0)
            break;
    }
    double low = 0.0;
    double high = 1.0;
    s = x;
    // Each round halves the interval and keeps x between bezierX(low) and bezierX(high); 60 rounds
    // exhaust a double's precision for ordinary fractions.
    for (int i = 0; i < 60; ++i) {
        s = 0.5 * (low + high);
        if (bezierX(s) < x)
            low = s;
        else
            high = s;
    }
    return s;
}

bool isFiniteNonNegative(double v)
{
    return std::isfinite(v) && v >= 0.0;
}

} // namespace

AnimationCurve::AnimationCurve(Kind kind, double duration, double response, double dampingFraction)
    : m_kind(kind)
    , m_duration(duration)
    , m_response(response)
    , m_dampingFraction(dampingFraction)
{
}

AnimationCurve AnimationCurve::spring(double response, double dampingFraction)
{
    return AnimationCurve(Kind::Spring, 0.0, response, dampingFraction);
}

AnimationCurve AnimationCurve::easeInOut(double duration)
{
    return AnimationCurve(Kind::EaseInOut, duration, 0.0, 0.0);
}

AnimationCurve AnimationCurve::linear(double duration)
{
    return AnimationCurve(Kind::Linear, duration, 0.0, 0.0);
}

// Returns a changed copy. A second call replaces the earlier delay instead of adding to it.
AnimationCurve AnimationCurve::delayed(double seconds) const
{
    AnimationCurve curve = *this;
    curve.m_delay = seconds;
    return curve;
}

AnimationCurve AnimationCurve::repeatingForever(bool autoreverses) const
{
    AnimationCurve curve = *this;
    curve.m_repeats = true;
    curve.m_autoreverses = autoreverses;
    return curve;
}

bool AnimationCurve::isUsable() const
{
    if (!isFiniteNonNegative(m_delay))
        return false;
    if (m_kind == Kind::Spring)
        return std::isfinite(m_response) && m_response > 0.0 && isFiniteNonNegative(m_dampingFraction);
    // A duration of 0 passes: sample() then reports the target as reached at once.
    return isFiniteNonNegative(m_duration);
}

double AnimationCurve::easeInOutProgress(double timeFraction)
{
    // Written as a negation so that NaN also gives 0.
    if (!(timeFraction > 0.0))
        return 0.0;
    if (timeFraction >= 1.0)
        return 1.0;
    return bezierY(bezierParameter(timeFraction));
}

double AnimationCurve::easeInOutSlope(double timeFraction)
{
    const double s = bezierParameter(std::clamp(std::isfinite(timeFraction) ? timeFraction : 0.0, 0.0, 1.0));
    // The chain rule: dy/dx is the y slope over the x slope. The divisor stays between 0.87 and
    // 1.26 on the curve; at half time the result is 1.5 / 0.87, about 1.72.
    return bezierYSlope(s) / bezierXSlope(s);
}

AnimationCurve::SpringState AnimationCurve::springAt(double displacement, double velocity, double response,
                                                     double dampingFraction, double t)
{
    const double omega = 2.0 * std::numbers::pi / response;
    const double zeta = dampingFraction;
    // Near critical damping the other two branches would divide by almost zero, since omegaD and
    // r2 - r1 both vanish there, so a small band around 1 takes the limit formula.
    if (std::abs(zeta - 1.0) < 1e-6) {
        const double a = displacement;
        const double b = velocity + omega * displacement;
        const double decay = std::exp(-omega * t);
        return {(a + b * t) * decay, (b - omega * (a + b * t)) * decay};
    }
    if (zeta < 1.0) {
        const double decayRate = zeta * omega;
        const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
        const double a = displacement;
        // Chosen so that the derivative at t = 0 equals the given velocity, while a alone gives
        // the displacement there.
        const double b = (velocity + decayRate * displacement) / omegaD;
        const double decay = std::exp(-decayRate * t);
        const double c = std::cos(omegaD * t);
        const double s = std::sin(omegaD * t);
        return {decay * (a * c + b * s), decay * ((omegaD * b - decayRate * a) * c - (decayRate * b + omegaD * a) * s)};
    }
    const double root = std::sqrt(zeta * zeta - 1.0);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    // Solves c1 + c2 = displacement and c1 * r1 + c2 * r2 = velocity, the two conditions at t = 0.
    const double c2 = (velocity - r1 * displacement) / (r2 - r1);
    const double c1 = displacement - c2;
    const double e1 = std::exp(r1 * t);
    const double e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, c1 * r1 * e1 + c2 * r2 * e2};
}

AnimationCurve::Sample AnimationCurve::sample(double from, double velocity, double target, double elapsed) const
{
    // The delay is still running.
    if (elapsed < 0.0)
        return {from, 0.0, false};
    if (m_kind == Kind::Spring) {
        const SpringState state = springAt(from - target, velocity, m_response, m_dampingFraction, elapsed);
        // Both must be small: a swinging spring crosses the target at speed, and stands still at
        // its turning points far from it.
        if (std::abs(state.displacement) < kRestDistance && std::abs(state.velocity) < kRestSpeed)
            return {target, 0.0, true};
        return {target + state.displacement, state.velocity, false};
    }
    if (!(m_duration > 0.0) || (!repeats() && elapsed >= m_duration))
        return {target, 0.0, true};

    double fraction = elapsed / m_duration;
    bool backwards = false;
    if (repeats()) {
        // For example, a linear run of 2 s from 0 to 100 with autoreverse, 2.5 s in: the fraction
        // is 1.25, so one run is complete and 0.25 remains. Run 1 is odd and goes backwards, so at
        // is 0.75, the value 75 and the velocity -50 per second.
        const double runs = std::floor(fraction);
        fraction -= runs;
        backwards = m_autoreverses && std::fmod(runs, 2.0) == 1.0;
    }
    const double at = backwards ? 1.0 - fraction : fraction;
    const bool eased = m_kind == Kind::EaseInOut;
    const double progress = eased ? easeInOutProgress(at) : at;
    const double slope = (eased ? easeInOutSlope(at) : 1.0) * (backwards ? -1.0 : 1.0);
    const double span = target - from;
    // Slope is progress per time fraction; dividing by the duration makes it per second. A
    // repeating curve never reports finished.
    return {from + span * progress, span * slope / m_duration, false};
}

} // namespace quorbi
