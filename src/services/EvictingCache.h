#pragma once

#include <QHash>

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <utility>

namespace quorbi {

// A cache that forgets its least recently used entries once it holds more than `countLimit`
// entries or more than `costLimit` in total cost (0: no cost limit). An entry that costs more
// than the cost limit on its own is not kept. Safe to use from any thread.
template <typename Key, typename Value> class EvictingCache {
public:
    EvictingCache(std::size_t countLimit, std::size_t costLimit = 0)
        : m_countLimit(countLimit)
        , m_costLimit(costLimit)
    {
    }
    EvictingCache(const EvictingCache&) = delete;
    EvictingCache& operator=(const EvictingCache&) = delete;

    // The value, which becomes the most recently used; nothing on a miss.
    std::optional<Value> object(const Key& key) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return std::nullopt;
        m_entries.splice(m_entries.begin(), m_entries, found.value());
        return found.value()->value;
    }

    // Keeps the value as the most recently used, replacing an entry of the same key.
    void insert(const Key& key, Value value, std::size_t cost = 0)
    {
        std::lock_guard lock(m_mutex);
        removeLocked(key);
        if (m_countLimit == 0 || (m_costLimit != 0 && cost > m_costLimit))
            return;
        m_entries.push_front(Entry{key, std::move(value), cost});
        m_index.insert(key, m_entries.begin());
        m_totalCost += cost;
        while (m_entries.size() > m_countLimit || (m_costLimit != 0 && m_totalCost > m_costLimit))
            removeLocked(m_entries.back().key);
    }

    void remove(const Key& key)
    {
        std::lock_guard lock(m_mutex);
        removeLocked(key);
    }

    std::size_t count() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries.size();
    }

    std::size_t totalCost() const
    {
        std::lock_guard lock(m_mutex);
        return m_totalCost;
    }

    std::size_t countLimit() const { return m_countLimit; }
    std::size_t costLimit() const { return m_costLimit; }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };
    using Entries = std::list<Entry>;

    void removeLocked(const Key& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return;
        m_totalCost -= found.value()->cost;
        m_entries.erase(found.value());
        m_index.erase(found);
    }

    const std::size_t m_countLimit;
    const std::size_t m_costLimit;
    mutable std::mutex m_mutex;
    mutable Entries m_entries; // most recently used first
    mutable QHash<Key, typename Entries::iterator> m_index;
    std::size_t m_totalCost = 0;
};

} // namespace quorbi
