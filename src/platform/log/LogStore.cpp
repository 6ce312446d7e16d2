#include "platform/log/LogStore.h"

#include <QStringView>

#include <algorithm>
#include <iterator>

namespace quorbi::log {

namespace {

bool isFailure(LogLevel level)
{
    return level == LogLevel::Error || level == LogLevel::Fault;
}

// Cuts a message longer than LogStore::maxMessageBytes so that it ends with the marker and
// still fits, never between the two halves of a surrogate pair.
void cutToBound(QString& message)
{
    constexpr auto maxUnits = static_cast<qsizetype>(LogStore::maxMessageBytes / sizeof(char16_t));
    if (message.size() <= maxUnits)
        return;
    const QStringView marker(LogStore::cutMarker, static_cast<qsizetype>(std::size(LogStore::cutMarker) - 1));
    qsizetype keep = maxUnits - marker.size();
    if (message.at(keep - 1).isHighSurrogate())
        --keep;
    message.truncate(keep);
    message += marker;
    message.squeeze();
}

std::size_t bytesOf(const LogEntry& entry)
{
    // The texts, plus what an entry costs however short they are.
    constexpr std::size_t perEntry = sizeof(LogEntry) + 2 * sizeof(std::uint64_t);
    const auto units = static_cast<std::size_t>(entry.subsystem.size() + entry.category.size() + entry.message.size());
    return perEntry + units * sizeof(char16_t);
}

} // namespace

LogStore::LogStore(std::size_t capacity, std::size_t failureCapacity, std::size_t byteCapacity,
                   std::size_t failureByteCapacity)
    : m_entries{{}, std::max<std::size_t>(capacity, 1), byteCapacity}
    , m_failures{{}, std::max<std::size_t>(failureCapacity, 1), failureByteCapacity}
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
    cutToBound(entry.message);
    const std::size_t bytes = bytesOf(entry);
    std::lock_guard lock(m_mutex);
    Bounded& bounded = isFailure(entry.level) ? m_failures : m_entries;
    bounded.list.push_back(Stored{m_nextSequence++, bytes, std::move(entry)});
    bounded.bytes += bytes;
    // The newest entry always stays, whatever the bounds.
    while (bounded.list.size() > 1
           && (bounded.list.size() > bounded.capacity || bounded.bytes > bounded.byteCapacity)) {
        bounded.bytes -= bounded.list.front().bytes;
        bounded.list.pop_front();
    }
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
    collect(m_entries.list);
    collect(m_failures.list);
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
    for (Bounded* bounded : {&m_entries, &m_failures}) {
        bounded->list.clear();
        bounded->bytes = 0;
    }
}

} // namespace quorbi::log
