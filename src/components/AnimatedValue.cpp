/*
 * Keeps one number's motion as a start value, start velocity and start time, from which advance()
 * computes the value afresh instead of adding up steps. The engine calls advance() on each tick.
 */
#include "components/AnimatedValue.h"

#include "components/AnimationEngine.h"

#include <cmath>

namespace quorbi {

AnimatedValue::AnimatedValue(AnimationEngine& engine, double initial)
    : m_engine(&engine)
    , m_target(initial)
    , m_value(initial)
{
    m_engine->attach(this);
}

AnimatedValue::~AnimatedValue()
{
    if (m_engine)
        m_engine->detach(this);
}

void AnimatedValue::setValue(double value)
{
    m_target = value;
    m_value = value;
    m_velocity = 0.0;
    m_moving = false;
}

void AnimatedValue::animateTo(double target, const AnimationCurve& curve)
{
    if (!m_engine || !std::isfinite(target) || !curve.isUsable()) {
        setValue(target);
        // One tick still has to follow a jump, so that frame() is emitted.
        if (m_engine)
            m_engine->wake();
        return;
    }
    const double now = m_engine->now();
    // Brings value and velocity up to this moment; otherwise the new motion would start from the
    // last frame.
    advance(now);
    m_curve = curve;
    m_from = m_value;
    m_fromVelocity = curve.delay() > 0.0 ? 0.0 : m_velocity;
    m_startTime = now + curve.delay();
    m_target = target;
    m_moving = true;
    // Lets a curve of zero duration finish at once.
    advance(now);
    m_engine->wake();
}

void AnimatedValue::advance(double now)
{
    if (!m_moving)
        return;
    const AnimationCurve::Sample at = m_curve.sample(m_from, m_fromVelocity, m_target, now - m_startTime);
    m_value = at.value;
    m_velocity = at.velocity;
    m_moving = !at.finished;
}

} // namespace quorbi
