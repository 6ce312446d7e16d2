/*
 * Joins two independent animated numbers into a point: each coordinate runs its own copy of the
 * curve from its own position and velocity.
 */
#pragma once

#include "components/AnimatedValue.h"

#include <QPointF>

namespace quorbi {

// A point whose two coordinates move together on the same curve.
class AnimatedPoint {
public:
    explicit AnimatedPoint(AnimationEngine& engine, QPointF initial = {});

    void setValue(QPointF value);
    void animateTo(QPointF target, const AnimationCurve& curve = AnimationCurve::defaultCurve());

    QPointF value() const { return {m_x.value(), m_y.value()}; }
    QPointF velocity() const { return {m_x.velocity(), m_y.velocity()}; }
    QPointF target() const { return {m_x.target(), m_y.target()}; }
    // One coordinate may come to rest before the other, so the point moves until both have
    // finished.
    bool isMoving() const { return m_x.isMoving() || m_y.isMoving(); }

private:
    AnimatedValue m_x;
    AnimatedValue m_y;
};

} // namespace quorbi
