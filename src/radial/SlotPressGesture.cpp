#include "radial/SlotPressGesture.h"

#include "base/MonotonicClock.h"

#include <algorithm>

namespace quorbi {

namespace {

// Elapsed time compared in whole microseconds, so a press of exactly a limit meets it whatever
// the clock's reading.
bool isShorterThan(double elapsed, double limit)
{
    const auto micros = base::wholeMicroseconds(elapsed);
    return micros && *micros < *base::wholeMicroseconds(limit);
}

} // namespace

SlotPressGesture::SlotPressGesture(const base::MonotonicClock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    // A precise repeating timer keeps its pace and, run from the GUI thread's dispatcher, also
    // fires inside the nested loops of menus and drags.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(timerIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SlotPressGesture::tick);
}

void SlotPressGesture::press(Callbacks callbacks)
{
    if (m_isPressing)
        return;
    m_isPressing = true;
    m_pressStartTime = m_clock.now();
    m_callbacks = std::move(callbacks);
    m_timer.start();
}

void SlotPressGesture::release()
{
    if (!m_isPressing)
        return;
    stopTimer();
    const bool isTap = m_pressStartTime && isShorterThan(m_clock.now() - *m_pressStartTime, quickClickThreshold);
    m_isPressing = false;
    m_pressStartTime.reset();
    // The tap may hide the ring, which cancels presses: the state is settled before it runs.
    const std::function<void()> onTap = isTap ? m_callbacks.onTap : nullptr;
    if (onTap)
        onTap();
}

void SlotPressGesture::cancel()
{
    if (m_timer.isActive())
        stopTimer();
    m_isPressing = false;
    m_pressStartTime.reset();
    m_callbacks = {};
}

void SlotPressGesture::tick()
{
    if (!m_pressStartTime) {
        stopTimer();
        return;
    }
    const double elapsed = m_clock.now() - *m_pressStartTime;
    if (isShorterThan(elapsed, quickClickThreshold))
        return;
    const bool isComplete = !isShorterThan(elapsed, longPressDuration);
    const double progress =
        isComplete ? 1.0 : std::min((elapsed - quickClickThreshold) / (longPressDuration - quickClickThreshold), 1.0);
    // Copies: a callback may cancel the press, which clears the stored ones.
    const Callbacks callbacks = m_callbacks;
    if (callbacks.onUpdateLongPress)
        callbacks.onUpdateLongPress(progress);
    if (!isComplete || !m_isPressing)
        return;
    stopTimer();
    m_isPressing = false;
    if (callbacks.onEnterEditMode)
        callbacks.onEnterEditMode();
}

void SlotPressGesture::stopTimer()
{
    m_timer.stop();
    if (m_callbacks.ownsLongPress && m_callbacks.ownsLongPress() && m_callbacks.onUpdateLongPress)
        m_callbacks.onUpdateLongPress(0.0);
}

} // namespace quorbi
