#pragma once

#include <QDateTime>

namespace quorbi::base {

// The calendar time of the dates the program writes down (file names, exported documents, the
// diagnostics log), so those dates can be set by a test instead of read from the system.
class WallClock {
public:
    virtual ~WallClock() = default;
    // The current time in UTC.
    virtual QDateTime now() const = 0;
};

// The system's own time.
class SystemWallClock final : public WallClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

    // One instance for whoever needs no other.
    static const SystemWallClock& shared()
    {
        static const SystemWallClock clock;
        return clock;
    }
};

} // namespace quorbi::base
