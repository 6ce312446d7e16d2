/*
 * An abstract interface for starting terminal commands, folders, files and shortcuts; each call
 * answers with a bare bool, so no reason for a failure reaches the caller.
 */
#pragma once

#include <QString>

#include <optional>

namespace quorbi {

class Shortcut;

class AppLaunchServiceProtocol {
public:
    virtual ~AppLaunchServiceProtocol() = default;

    virtual bool runTerminalCommand(const QString& command, const std::optional<QString>& terminalApp) = 0;
    virtual bool openFolder(const QString& path) = 0;
    virtual bool openFile(const QString& path) = 0;
    virtual bool launchApp(const Shortcut& shortcut) = 0;
};

} // namespace quorbi
