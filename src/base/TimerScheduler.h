#pragma once

#include "base/Scheduler.h"

#include <QTimer>

namespace quorbi::base {

// The program's scheduler: a single-shot timer whose context is the receiver, so a task never
// runs after its receiver is gone.
class TimerScheduler final : public Scheduler {
public:
    void schedule(std::chrono::milliseconds delay, QObject* receiver, std::function<void()> task) override
    {
        QTimer::singleShot(delay, receiver, std::move(task));
    }
};

} // namespace quorbi::base
