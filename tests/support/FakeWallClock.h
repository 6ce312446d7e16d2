#pragma once

#include "base/WallClock.h"

#include <mutex>

namespace quorbi {

// A calendar clock that moves only when told to. Safe to read from several threads.
class FakeWallClock final : public base::WallClock {
public:
    explicit FakeWallClock(QDateTime start = QDateTime(QDate(2025, 3, 14), QTime(10, 15, 30), Qt::UTC))
        : m_now(std::move(start))
    {
    }

    QDateTime now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    void set(const QDateTime& time)
    {
        std::lock_guard lock(m_mutex);
        m_now = time;
    }
    void advance(qint64 milliseconds)
    {
        std::lock_guard lock(m_mutex);
        m_now = m_now.addMSecs(milliseconds);
    }

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
};

} // namespace quorbi
