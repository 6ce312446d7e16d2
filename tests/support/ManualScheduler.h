#pragma once

#include "base/Scheduler.h"

#include <QList>
#include <QPointer>

namespace quorbi {

class FakeClock;

// A scheduler whose time moves only when a test advances it. Tasks due at the same instant run
// in the order they were scheduled; a task scheduled while advancing runs in the same advance
// when it falls due within it. When given a clock, advancing moves that clock along, so
// durations measured by the code under test agree with the delays it scheduled.
class ManualScheduler final : public base::Scheduler {
public:
    explicit ManualScheduler(FakeClock* clock = nullptr);

    void schedule(std::chrono::milliseconds delay, QObject* receiver, std::function<void()> task) override;

    // Moves time forward by delay, running every task that falls due on the way.
    void advance(std::chrono::milliseconds delay);
    // Runs everything pending, however far ahead, in due order.
    void runAll();
    int pendingCount() const;
    std::chrono::milliseconds elapsed() const { return m_now; }

private:
    struct Entry {
        std::chrono::milliseconds due;
        quint64 order;
        QPointer<QObject> receiver;
        std::function<void()> task;
    };
    bool runNextDueBy(std::chrono::milliseconds limit);

    FakeClock* m_clock;
    std::chrono::milliseconds m_now{0};
    quint64 m_nextOrder = 0;
    QList<Entry> m_entries;
};

} // namespace quorbi
