#pragma once

// An updater that checks nothing: it counts the checks asked for, raises its busy flag on each
// as the real one does, and reports the last-check date a test sets.
#include "services/UpdateManaging.h"

namespace quorbi {

class FakeUpdateManager final : public UpdateManaging {
public:
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool enabled) override
    {
        automatic = enabled;
        emit automaticallyChecksForUpdatesChanged();
    }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return lastCheck; }
    bool isCheckingForUpdates() const override { return checking; }
    void checkForUpdates() override
    {
        ++checks;
        checking = true;
        emit isCheckingForUpdatesChanged();
    }

    // The busy window ends: the flag goes down with the check's date, and observers redraw.
    void finishCheck(const QDateTime& date)
    {
        lastCheck = date;
        checking = false;
        emit lastUpdateCheckDateChanged();
        emit isCheckingForUpdatesChanged();
        emit changed();
    }

    bool automatic = true;
    int checks = 0;
    bool checking = false;
    std::optional<QDateTime> lastCheck;
};

} // namespace quorbi
