#pragma once

#include "components/AnimationCurve.h"

namespace quorbi {

class AnimationEngine;

// A number that moves to its targets along a curve, on the time of the engine it belongs to.
// It must not outlive its engine's use: once the engine is gone it only jumps.
class AnimatedValue {
public:
    explicit AnimatedValue(AnimationEngine& engine, double initial = 0.0);
    ~AnimatedValue();
    AnimatedValue(const AnimatedValue&) = delete;
    AnimatedValue& operator=(const AnimatedValue&) = delete;

    // Puts the value at once and ends any motion.
    void setValue(double value);
    // Sets off from where the value stands now, keeping its present velocity unless the curve
    // waits first. A target or curve that cannot be run (NaN, infinity) makes the value jump.
    void animateTo(double target, const AnimationCurve& curve = AnimationCurve::defaultCurve());

    double value() const { return m_value; }
    double velocity() const { return m_velocity; }
    double target() const { return m_target; }
    bool isMoving() const { return m_moving; }

private:
    friend class AnimationEngine;
    void advance(double now);

    AnimationEngine* m_engine;
    AnimationCurve m_curve = AnimationCurve::defaultCurve();
    double m_from = 0.0;
    double m_fromVelocity = 0.0;
    double m_startTime = 0.0;
    double m_target = 0.0;
    double m_value = 0.0;
    double m_velocity = 0.0;
    bool m_moving = false;
};

} // namespace quorbi
