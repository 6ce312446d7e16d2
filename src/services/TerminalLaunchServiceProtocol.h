#pragma once

#include "services/KnownApps.h"

#include <QString>

#include <optional>

namespace quorbi {

class TerminalLaunchServiceProtocol {
public:
    virtual ~TerminalLaunchServiceProtocol() = default;

    // The rows of the known-terminal table that are installed.
    virtual KnownApps installedKnownApps() const = 0;
    // Whether the command was handed to a terminal (its program was started).
    virtual bool runCommand(const QString& command, const std::optional<QString>& terminalApp) = 0;
};

} // namespace quorbi
