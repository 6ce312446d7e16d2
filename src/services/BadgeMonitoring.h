#pragma once

namespace quorbi {

class BadgeMonitorDelegate;

// The badge monitor as the ring's window and model hold it.
class BadgeMonitoring {
public:
    virtual ~BadgeMonitoring() = default;

    // Starts one check of the running applications' badges, cancelling one under way; the
    // delegate hears about it only when the result differs from the last one reported.
    virtual void checkBadges() = 0;
    // Cancels a check under way and forgets the last reported result.
    virtual void stopMonitoring() = 0;
    // Not owned; the delegate clears itself before it goes away.
    virtual void setDelegate(BadgeMonitorDelegate* delegate) = 0;
};

} // namespace quorbi
