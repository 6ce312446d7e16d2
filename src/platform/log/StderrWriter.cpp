#include "platform/log/StderrWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorbi::log {

StderrWriter& StderrWriter::shared()
{
    // Never destroyed: code that logs while other statics are torn down must still find it.
    // At exit the queue is drained so the last lines before a normal exit are not lost.
    static StderrWriter* writer = [] {
        auto* created = new StderrWriter;
        std::atexit([] { StderrWriter::shared().flush(); });
        return created;
    }();
    return *writer;
}

void StderrWriter::flush()
{
    std::unique_lock lock(m_mutex);
    m_drained.wait_for(lock, std::chrono::seconds(2), [this] { return m_queue.empty() && !m_writing; });
}

StderrWriter::StderrWriter()
{
    const char* setting = std::getenv("QUORBI_LOG_STDERR");
    m_enabled = !(setting && std::strcmp(setting, "0") == 0);
    m_thread = std::thread([this] { run(); });
}

StderrWriter::~StderrWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void StderrWriter::enqueue(std::string line)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_enabled || m_stopping)
            return;
        m_queue.push_back(std::move(line));
        while (m_queue.size() > maxQueued)
            m_queue.pop_front();
    }
    m_wake.notify_one();
}

void StderrWriter::setEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
}

bool StderrWriter::enabled() const
{
    std::lock_guard lock(m_mutex);
    return m_enabled;
}

void StderrWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Drain what is queued even when stopping, so the last lines before exit are seen.
        while (!m_queue.empty()) {
            std::string line = std::move(m_queue.front());
            m_queue.pop_front();
            m_writing = true;
            lock.unlock();
            std::fwrite(line.data(), 1, line.size(), stderr);
            lock.lock();
            m_writing = false;
        }
        m_drained.notify_all();
        if (m_stopping)
            return;
    }
}

} // namespace quorbi::log
