/*
 * Runs tasks against a virtual time that starts at zero. Both advance and runAll go through
 * runNextDueBy, which picks one task afresh per call, so a task added by a running one takes its
 * proper place.
 */
#include "support/ManualScheduler.h"

#include "support/FakeClock.h"

namespace quorbi {

ManualScheduler::ManualScheduler(FakeClock* clock)
    : m_clock(clock)
{
}

void ManualScheduler::schedule(std::chrono::milliseconds delay, QObject* receiver, std::function<void()> task)
{
    // A negative delay counts as zero, so nothing falls due in the past.
    const auto due = m_now + std::max(delay, std::chrono::milliseconds(0));
    m_entries.append(Entry{due, m_nextOrder++, QPointer<QObject>(receiver), std::move(task)});
}

bool ManualScheduler::runNextDueBy(std::chrono::milliseconds limit)
{
    qsizetype best = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        if (entry.due > limit)
            continue;
        if (best < 0 || entry.due < m_entries.at(best).due
            || (entry.due == m_entries.at(best).due && entry.order < m_entries.at(best).order))
            best = i;
    }
    if (best < 0)
        return false;
    // Taken out before it runs, because the task may schedule others and change the list.
    Entry entry = m_entries.takeAt(best);
    // With a task due at 30 ms, advance(100) moves the clock 0.03 s, runs it, then moves 0.07 s.
    if (entry.due > m_now) {
        if (m_clock)
            m_clock->advance(std::chrono::duration<double>(entry.due - m_now).count());
        m_now = entry.due;
    }
    // A task whose receiver is gone is dropped.
    if (entry.receiver)
        entry.task();
    return true;
}

void ManualScheduler::advance(std::chrono::milliseconds delay)
{
    const auto limit = m_now + delay;
    while (runNextDueBy(limit)) { }
    if (m_clock)
        m_clock->advance(std::chrono::duration<double>(limit - m_now).count());
    m_now = limit;
}

void ManualScheduler::runAll()
{
    while (!m_entries.isEmpty()) {
        auto latest = m_entries.first().due;
        for (const Entry& entry : m_entries)
            latest = std::max(latest, entry.due);
        advance(latest - m_now);
    }
}

int ManualScheduler::pendingCount() const
{
    return int(m_entries.size());
}

} // namespace quorbi
