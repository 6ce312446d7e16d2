#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace quorbi::log {

// Writes log lines to stderr from a thread of its own, so that a slow or blocked terminal never
// stalls the GUI thread. The queue is bounded; when it is full the oldest lines are dropped.
class StderrWriter {
public:
    static StderrWriter& shared();

    void enqueue(std::string line);
    void setEnabled(bool enabled);
    bool enabled() const;
    // Waits (briefly) until every queued line has been written.
    void flush();

    ~StderrWriter();

private:
    StderrWriter();
    void run();

    static constexpr std::size_t maxQueued = 10000;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    bool m_writing = false;
    std::deque<std::string> m_queue;
    bool m_stopping = false;
    bool m_enabled = true;
    std::thread m_thread;
};

} // namespace quorbi::log
