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
// Bounded by entry count and by the memory the entries' texts take (two bytes per UTF-16 unit
// plus a fixed cost per entry): the oldest entries go first. Error and fault entries live in
// bounds of their own, so a flood of info lines cannot push a failure out before it has been
// read. One message keeps at most maxMessageBytes; a longer one is cut on a character boundary
// and ends with cutMarker.
class LogStore {
public:
    static constexpr std::size_t defaultCapacity = 5000;
    static constexpr std::size_t defaultFailureCapacity = 1000;
    static constexpr std::size_t defaultByteCapacity = 8 * 1024 * 1024;
    static constexpr std::size_t defaultFailureByteCapacity = 2 * 1024 * 1024;
    static constexpr std::size_t maxMessageBytes = 64 * 1024;
    static constexpr char16_t cutMarker[] = u" … [cut]";

    explicit LogStore(std::size_t capacity = defaultCapacity, std::size_t failureCapacity = defaultFailureCapacity,
                      std::size_t byteCapacity = defaultByteCapacity,
                      std::size_t failureByteCapacity = defaultFailureByteCapacity);

    // The store every Logger writes to unless it was given another.
    static LogStore& shared();

    void append(LogEntry entry);

    // Entries of `subsystem` dated at or after `since`, oldest first (ties in write order).
    std::vector<LogEntry> entries(const QString& subsystem, const QDateTime& since) const;

    void clear();

private:
    struct Stored {
        std::uint64_t sequence;
        std::size_t bytes;
        LogEntry entry;
    };
    struct Bounded {
        std::deque<Stored> list;
        std::size_t capacity;
        std::size_t byteCapacity;
        std::size_t bytes = 0;
    };

    mutable std::mutex m_mutex;
    std::uint64_t m_nextSequence = 0;
    Bounded m_entries;
    Bounded m_failures;
};

} // namespace quorbi::log
