#pragma once

#include "platform/workspace/AppResolver.h"
#include "platform/workspace/Launcher.h"
#include "services/AppLaunchServiceProtocol.h"
#include "services/TerminalLaunchServiceProtocol.h"
#include "services/WebsiteLaunchServiceProtocol.h"

#include <memory>

namespace quorbi {

// Carries out one slot's action: a terminal command, a folder, a file, a web address or an
// application. Every operation answers whether the request was handed over and logs a failure
// on the launch logger; nothing is thrown. GUI thread.
class AppLaunchService : public AppLaunchServiceProtocol {
public:
    AppLaunchService(WebsiteLaunchServiceProtocol& websiteLaunchService,
                     TerminalLaunchServiceProtocol& terminalLaunchService,
                     std::shared_ptr<const workspace::AppResolver> resolver, workspace::Launcher launcher = {});

    bool runTerminalCommand(const QString& command, const std::optional<QString>& terminalApp) override;
    bool openFolder(const QString& path) override;
    // A path that names a folder is opened as a folder.
    bool openFile(const QString& path) override;
    // The web address, else the application by identifier, else by path (a desktop entry or a
    // program), whose start is not awaited.
    bool launchApp(const Shortcut& shortcut) override;

private:
    WebsiteLaunchServiceProtocol& m_websiteLaunchService;
    TerminalLaunchServiceProtocol& m_terminalLaunchService;
    std::shared_ptr<const workspace::AppResolver> m_resolver;
    workspace::Launcher m_launcher;
};

} // namespace quorbi
