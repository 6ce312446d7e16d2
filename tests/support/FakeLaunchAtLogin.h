#pragma once

// A login item that records each call ("enable", "disable") and follows them.
#include "services/LaunchAtLoginManaging.h"

#include <QStringList>

namespace quorbi {

class FakeLaunchAtLogin final : public LaunchAtLoginManaging {
public:
    bool isEnabled() const override { return enabled; }
    bool enable() override
    {
        calls << QStringLiteral("enable");
        enabled = true;
        return true;
    }
    bool disable() override
    {
        calls << QStringLiteral("disable");
        enabled = false;
        return true;
    }

    QStringList calls;
    bool enabled = false;
};

} // namespace quorbi
