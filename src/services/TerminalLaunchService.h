#pragma once

#include "platform/workspace/AppResolver.h"
#include "platform/workspace/Launcher.h"
#include "services/TerminalLaunchServiceProtocol.h"

#include <QStringList>

#include <memory>

namespace quorbi {

// Runs a shell command in a terminal: the command goes into a script file (CommandScript) and
// the terminal is started with its own argument vector, the arguments that make it run a
// program, and the script's path as one argument. The command never becomes part of a shell
// line of ours. GUI thread.
class TerminalLaunchService : public TerminalLaunchServiceProtocol {
public:
    explicit TerminalLaunchService(std::shared_ptr<const workspace::AppResolver> resolver,
                                   workspace::Launcher launcher = {});

    // display name -> identifier, the seven rows every instance holds.
    const KnownApps& knownTerminalApps() const { return m_knownTerminalApps; }

    KnownApps installedKnownApps() const override;
    // An absent identifier means the default terminal ("com.apple.Terminal"); an empty one is
    // kept and is not found.
    bool runCommand(const QString& command, const std::optional<QString>& terminalApp) override;
    bool runViaCommandFile(const QString& command, const QString& bundleIdentifier);

    // The arguments that make the terminal of this entry run a program, for its ID or its
    // program's name; `exec` is the terminal's own argument vector.
    static QStringList runProgramArguments(const workspace::DesktopEntry& terminal, const QStringList& exec);

private:
    std::shared_ptr<const workspace::AppResolver> m_resolver;
    workspace::Launcher m_launcher;
    KnownApps m_knownTerminalApps;
};

} // namespace quorbi
