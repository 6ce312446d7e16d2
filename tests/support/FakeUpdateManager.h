#pragma once

// An updater that checks nothing and counts the checks asked for.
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
    std::optional<QDateTime> lastUpdateCheckDate() const override { return std::nullopt; }
    bool isCheckingForUpdates() const override { return false; }
    void checkForUpdates() override { ++checks; }

    bool automatic = true;
    int checks = 0;
};

} // namespace quorbi
