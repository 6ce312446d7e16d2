#pragma once

#include "platform/log/LogEntry.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace quorbi::log {

// The in-process store of this process's log entries, read back by the diagnostics log.
// Bounded: the oldest entries go first. Error and fault entries live in a bound of their own,
// so a flood of info lines cannot push a failure out before it has been read.
class LogStore {
public:
    static constexpr std::size_t defaultCapacity = 5000;
    static constexpr std::size_t defaultFailureCapacity = 1000;

    explicit LogStore(std::size_t capacity = defaultCapacity, std::size_t failureCapacity = defaultFailureCapacity);

    // The store every Logger writes to unless it was given another.
    static LogStore& shared();

    void append(LogEntry entry);

    // Entries of `subsystem` dated at or after `since`, oldest first (ties in write order).
    std::vector<LogEntry> entries(const QString& subsystem, const QDateTime& since) const;

    void clear();

private:
    struct Stored {
        std::uint64_t sequence;
        LogEntry entry;
    };

    mutable std::mutex m_mutex;
    std::size_t m_capacity;
    std::size_t m_failureCapacity;
    std::uint64_t m_nextSequence = 0;
    std::deque<Stored> m_entries;
    std::deque<Stored> m_failures;
};

} // namespace quorbi::log
