/*
 * Advances all attached values to a single clock reading per tick, then announces the frame.
 * Values attach and detach themselves, and wake() restarts the timer.
 */
#include "components/AnimationEngine.h"

#include "components/AnimatedValue.h"

#include <algorithm>

namespace quorbi {

AnimationEngine::AnimationEngine(const base::MonotonicClock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kFrameIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &AnimationEngine::tick);
}

AnimationEngine::~AnimationEngine()
{
    // Values may outlive the engine; the cleared pointer keeps them from calling it.
    for (AnimatedValue* value : m_values)
        value->m_engine = nullptr;
}

bool AnimationEngine::isMoving() const
{
    return std::any_of(m_values.begin(), m_values.end(), [](const AnimatedValue* value) { return value->isMoving(); });
}

void AnimationEngine::tick()
{
    const double time = now();
    for (AnimatedValue* value : m_values)
        value->advance(time);
    // Stopping before the signal lets a frame() listener start a new animation and thereby the
    // timer again.
    if (!isMoving())
        m_timer.stop();
    emit frame();
}

void AnimationEngine::attach(AnimatedValue* value)
{
    m_values.push_back(value);
}

void AnimationEngine::detach(AnimatedValue* value)
{
    std::erase(m_values, value);
}

void AnimationEngine::wake()
{
    if (!m_timer.isActive())
        m_timer.start();
}

} // namespace quorbi
