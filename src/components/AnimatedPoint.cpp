/*
 * Fans each call out to one AnimatedValue per coordinate, both on the same engine, so jumps and
 * curves reach x and y alike.
 */
#include "components/AnimatedPoint.h"

namespace quorbi {

AnimatedPoint::AnimatedPoint(AnimationEngine& engine, QPointF initial)
    : m_x(engine, initial.x())
    , m_y(engine, initial.y())
{
}

void AnimatedPoint::setValue(QPointF value)
{
    m_x.setValue(value.x());
    m_y.setValue(value.y());
}

void AnimatedPoint::animateTo(QPointF target, const AnimationCurve& curve)
{
    m_x.animateTo(target.x(), curve);
    m_y.animateTo(target.y(), curve);
}

} // namespace quorbi
