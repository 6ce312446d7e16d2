#pragma once

#include "base/MonotonicClock.h"

#include <QObject>
#include <QTimer>

#include <vector>

namespace quorbi {

class AnimatedValue;

// Drives the animated values made on it from one frame timer that runs only while one of them
// moves, so an idle ring costs no wake-ups. Time comes from the injected clock; tests move a
// fake clock and call tick() instead of waiting for the timer.
class AnimationEngine final : public QObject {
    Q_OBJECT

public:
    static constexpr int kFrameIntervalMs = 16;

    explicit AnimationEngine(const base::MonotonicClock& clock, QObject* parent = nullptr);
    ~AnimationEngine() override;

    double now() const { return m_clock.now(); }
    bool isMoving() const;
    bool isFrameTimerActive() const { return m_timer.isActive(); }

    // Brings every moving value to the clock's time, announces the frame and stops the timer
    // once nothing moves any more.
    void tick();

signals:
    // A new frame is due: the values have changed since the last one.
    void frame();

private:
    friend class AnimatedValue;
    void attach(AnimatedValue* value);
    void detach(AnimatedValue* value);
    void wake();

    const base::MonotonicClock& m_clock;
    QTimer m_timer;
    std::vector<AnimatedValue*> m_values;
};

} // namespace quorbi
