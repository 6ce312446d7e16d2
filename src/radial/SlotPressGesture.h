#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace quorbi::base {
class MonotonicClock;
}

namespace quorbi {

// The press on a slot outside edit mode: a release sooner than the quick-click threshold is a
// tap; a press held on reports its long-press progress every timer tick from the threshold on
// and enters edit mode once it has lasted the long-press duration. All time comes from the
// injected clock; the timer only says when to look. One press at a time: a new press replaces
// the one under way. GUI thread.
class SlotPressGesture : public QObject {
    Q_OBJECT
public:
    static constexpr double quickClickThreshold = 0.15;
    static constexpr double longPressDuration = 1.5;
    static constexpr int timerIntervalMs = 100;

    // The press's callbacks, fixed when it begins; each may be empty.
    struct Callbacks {
        std::function<void()> onTap;
        // Progress from 0 to 1.
        std::function<void(double progress)> onUpdateLongPress;
        std::function<void()> onEnterEditMode;
        // Whether the long press the ring shows is this press's slot's: only then does stopping
        // the timer report progress 0.
        std::function<bool()> ownsLongPress;
    };

    explicit SlotPressGesture(const base::MonotonicClock& clock, QObject* parent = nullptr);

    // The button went down; nothing while a press is under way.
    void press(Callbacks callbacks);
    // The button went up: a tap when sooner than the threshold. Nothing when no press is under
    // way (the release after a long press entered edit mode).
    void release();
    // Abandons the press without a tap or edit mode: the timer stops (reporting 0 when the slot
    // owns the long press) and nothing is called after that.
    void cancel();

    bool isPressing() const { return m_isPressing; }
    bool isTimerActive() const { return m_timer.isActive(); }
    // One firing of the press timer.
    void tick();

private:
    void stopTimer();

    const base::MonotonicClock& m_clock;
    QTimer m_timer;
    Callbacks m_callbacks;
    bool m_isPressing = false;
    std::optional<double> m_pressStartTime;
};

} // namespace quorbi
