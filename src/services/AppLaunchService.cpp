/*
 * Turns a slot's action into a call on the website service, the terminal service or the launcher,
 * and reports the outcome as a bool. Folders and files are checked on disk first and then opened
 * as file URIs. launchApp() picks the first usable field of the shortcut, in a fixed order of
 * precedence.
 */
#include "services/AppLaunchService.h"

#include "model/Shortcut.h"
#include "platform/workspace/DesktopEntries.h"
#include "shared/AppLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <tuple>

namespace quorbi {

namespace {

// A field counts only when it holds a text that is not empty.
std::optional<QString> counting(const std::optional<QString>& field)
{
    if (field && !field->isEmpty())
        return field;
    return std::nullopt;
}

} // namespace

AppLaunchService::AppLaunchService(WebsiteLaunchServiceProtocol& websiteLaunchService,
                                   TerminalLaunchServiceProtocol& terminalLaunchService,
                                   std::shared_ptr<const workspace::AppResolver> resolver, workspace::Launcher launcher)
    : m_websiteLaunchService(websiteLaunchService)
    , m_terminalLaunchService(terminalLaunchService)
    , m_resolver(std::move(resolver))
    , m_launcher(launcher)
{
}

bool AppLaunchService::runTerminalCommand(const QString& command, const std::optional<QString>& terminalApp)
{
    const bool ran = m_terminalLaunchService.runCommand(command, terminalApp);
    if (!ran)
        AppLogger::launch().error("Failed to run terminal command: %s", command);
    return ran;
}

bool AppLaunchService::openFolder(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isDir()) {
        AppLogger::launch().error("Folder does not exist at path: %s", path);
        return false;
    }
    if (!m_launcher.openUri(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded))) {
        AppLogger::launch().error("Failed to open folder in Finder: %s", path);
        return false;
    }
    return true;
}

bool AppLaunchService::openFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        AppLogger::launch().error("File does not exist at path: %s", path);
        return false;
    }
    // Comes after the existence check, so openFolder() is given a path that was just found to
    // exist.
    if (info.isDir())
        return openFolder(path);
    if (!m_launcher.openUri(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded))) {
        AppLogger::launch().error("Failed to open file: %s", path);
        return false;
    }
    return true;
}

bool AppLaunchService::launchApp(const Shortcut& shortcut)
{
    // A web address settles the matter: if opening it fails, that answer is returned and the
    // application fields are not tried.
    if (const auto websiteURL = counting(shortcut.websiteURL()))
        return m_websiteLaunchService.openWebsite(*websiteURL, shortcut.preferredBrowser());

    // Unlike the web address, an identifier that cannot be resolved or launched is logged and the
    // path below gets its turn, so an error here can still end in true.
    if (const auto bundleIdentifier = counting(shortcut.bundleIdentifier())) {
        const auto entry = m_resolver->resolve(*bundleIdentifier);
        if (entry && m_launcher.launch(*entry))
            return true;
        AppLogger::launch().error("Failed to launch app with bundle ID: %s", *bundleIdentifier);
    }

    if (const auto appPath = counting(shortcut.appPath())) {
        // Asked for and not awaited: the answer is true whatever becomes of the start, so the
        // launcher's outcome is dropped on purpose.
        if (appPath->endsWith(QLatin1String(".desktop"))) {
            // A desktop entry is a description and not a program, so it is loaded and launched as
            // an entry, whereas another absolute path is started directly with no arguments.
            if (const auto entry = workspace::DesktopEntries::load(*appPath))
                std::ignore = m_launcher.launch(*entry);
        } else if (QDir::isAbsolutePath(*appPath)) {
            std::ignore = m_launcher.startProgram({*appPath});
        }
        return true;
    }

    // Also reached when an identifier was given but failed and there is no path; two errors are
    // then logged.
    AppLogger::launch().error("Shortcut has no valid bundle ID or app path");
    return false;
}

} // namespace quorbi
