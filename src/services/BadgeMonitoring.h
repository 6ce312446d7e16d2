#pragma once

#include "shared/workspace/BadgeInfo.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace quorbi {

// The badge monitor as the ring's window and model hold it.
class BadgeMonitoring : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts one check of the running applications' badges, cancelling one under way; listeners
    // hear about it only when the result differs from the last one reported.
    virtual void checkBadges() = 0;
    // Cancels a check under way and forgets the last reported result.
    virtual void stopMonitoring() = 0;

signals:
    // The badges of the running applications, keyed by application identifier.
    void badgesUpdated(const QHash<QString, BadgeInfo>& badges);
};

} // namespace quorbi
