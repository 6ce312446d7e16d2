#include "platform/log/LogStore.h"

#include <algorithm>

namespace quorbi::log {

namespace {
bool isFailure(LogLevel level)
{
    return level == LogLevel::Error || level == LogLevel::Fault;
}
} // namespace

LogStore::LogStore(std::size_t capacity, std::size_t failureCapacity)
    : m_capacity(std::max<std::size_t>(capacity, 1))
    , m_failureCapacity(std::max<std::size_t>(failureCapacity, 1))
{
}

LogStore& LogStore::shared()
{
    // Never destroyed, so logging during static teardown stays safe.
    static LogStore* store = new LogStore;
    return *store;
}

void LogStore::append(LogEntry entry)
{
    std::lock_guard lock(m_mutex);
    auto& list = isFailure(entry.level) ? m_failures : m_entries;
    const std::size_t bound = isFailure(entry.level) ? m_failureCapacity : m_capacity;
    list.push_back(Stored{m_nextSequence++, std::move(entry)});
    while (list.size() > bound)
        list.pop_front();
}

std::vector<LogEntry> LogStore::entries(const QString& subsystem, const QDateTime& since) const
{
    std::vector<const Stored*> matches;
    std::lock_guard lock(m_mutex);
    const auto collect = [&](const std::deque<Stored>& list) {
        for (const Stored& stored : list) {
            if (stored.entry.subsystem == subsystem && (!since.isValid() || stored.entry.date >= since))
                matches.push_back(&stored);
        }
    };
    collect(m_entries);
    collect(m_failures);
    // Both lists are in write order; merging by sequence keeps equal dates in write order too.
    std::sort(matches.begin(), matches.end(), [](const Stored* a, const Stored* b) {
        if (a->entry.date != b->entry.date)
            return a->entry.date < b->entry.date;
        return a->sequence < b->sequence;
    });
    std::vector<LogEntry> result;
    result.reserve(matches.size());
    for (const Stored* stored : matches)
        result.push_back(stored->entry);
    return result;
}

void LogStore::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_failures.clear();
}

} // namespace quorbi::log
