/*
 * Starts a terminal on a script that holds the command. The terminal's identifier is resolved to a
 * desktop entry, whose Exec line is split into arguments; the command is written to a script, and
 * the arguments that make this terminal run a program are put between the two. A failure at any of
 * these steps is logged and returned as false.
 */
#include "services/TerminalLaunchService.h"

#include "platform/workspace/ExecLine.h"
#include "services/CommandScript.h"
#include "shared/AppLogger.h"

#include <QFileInfo>

#include <array>

namespace quorbi {

namespace {

// Keys are compared whole and with case, which is why some terminals have one row for the desktop
// ID and another for the program name.
struct RunProgramRule {
    const char* idOrProgram;
    QStringList arguments;
};

// How each terminal is told to run a program; anything else gets "-e", Debian's convention
// for x-terminal-emulator.
const std::array<RunProgramRule, 16>& runProgramRules()
{
    // Built on the first call and shared afterwards. A new row means raising the 16 here and in
    // the return type.
    static const std::array<RunProgramRule, 16> rules{{
        {"org.gnome.Terminal", {"--"}},
        {"gnome-terminal", {"--"}},
        {"org.kde.konsole", {"-e"}},
        {"konsole", {"-e"}},
        {"Alacritty", {"-e"}},
        {"alacritty", {"-e"}},
        {"com.mitchellh.ghostty", {"-e"}},
        {"ghostty", {"-e"}},
        {"debian-xterm", {"-e"}},
        {"xterm", {"-e"}},
        {"debian-uxterm", {"-e"}},
        {"uxterm", {"-e"}},
        {"lxterm", {"-e"}},
        {"x-terminal-emulator", {"-e"}},
        {"xfce4-terminal", {"-x"}},
        {"kitty", {}},
    }};
    return rules;
}

// Kept out of the table because its arguments depend on what the Exec line already holds, not on
// the name alone.
bool isWezTerm(const QString& idOrProgram)
{
    return idOrProgram == QLatin1String("org.wezfurlong.wezterm") || idOrProgram == QLatin1String("wezterm");
}

} // namespace

TerminalLaunchService::TerminalLaunchService(std::shared_ptr<const workspace::AppResolver> resolver,
                                             workspace::Launcher launcher)
    : m_resolver(std::move(resolver))
    , m_launcher(launcher)
    , m_knownTerminalApps{
          {QStringLiteral("Terminal"), QStringLiteral("com.apple.Terminal")},
          {QStringLiteral("iTerm2"), QStringLiteral("com.googlecode.iterm2")},
          {QStringLiteral("Warp"), QStringLiteral("dev.warp.Warp-Stable")},
          {QStringLiteral("Ghostty"), QStringLiteral("com.mitchellh.ghostty")},
          {QStringLiteral("Alacritty"), QStringLiteral("org.alacritty")},
          {QStringLiteral("Hyper"), QStringLiteral("co.zeit.hyper")},
          {QStringLiteral("kitty"), QStringLiteral("net.kovidgoyal.kitty")},
      }
{
}

KnownApps TerminalLaunchService::installedKnownApps() const
{
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no arguments, and hides the free function.
    return quorbi::installedKnownApps(m_knownTerminalApps, *m_resolver);
}

bool TerminalLaunchService::runCommand(const QString& command, const std::optional<QString>& terminalApp)
{
    return runViaCommandFile(command, terminalApp.value_or(workspace::AppResolver::terminalIdentifier));
}

bool TerminalLaunchService::runViaCommandFile(const QString& command, const QString& bundleIdentifier)
{
    // An unknown terminal and an Exec line that cannot be split end the same way, before a script
    // is written, so neither leaves a script behind.
    const auto terminal = m_resolver->resolve(bundleIdentifier);
    const auto exec = terminal ? workspace::ExecLine::split(terminal->exec) : std::nullopt;
    if (!exec) {
        AppLogger::launch().error("Terminal app not found: %s", bundleIdentifier);
        return false;
    }
    const auto script = CommandScript::write(command);
    if (!script) {
        AppLogger::launch().error("Failed to create command script: %s", script.error().description);
        return false;
    }
    // The order matters: for xterm this gives "xterm", "-e", then the script's path, which stays
    // one argument even with spaces in it.
    const QStringList arguments = *exec + runProgramArguments(*terminal, *exec) + QStringList{script.value()};
    if (!m_launcher.startProgram(arguments)) {
        AppLogger::launch().error("Terminal app not found: %s", bundleIdentifier);
        return false;
    }
    return true;
}

QStringList TerminalLaunchService::runProgramArguments(const workspace::DesktopEntry& terminal, const QStringList& exec)
{
    // Drops the directory, so "/usr/bin/kitty" is looked up as "kitty".
    const QString program = exec.isEmpty() ? QString() : QFileInfo(exec.first()).fileName();
    // The desktop ID is tried against all rules before the program name, so an entry with an
    // unlisted ID still gets its program's rule.
    for (const QString& key : {terminal.id, program}) {
        // The "start" subcommand is added only when the Exec line lacks it; otherwise it would
        // appear twice. The "--" ends the options, so the script's path is taken as the program.
        if (isWezTerm(key))
            return exec.contains(QStringLiteral("start")) ? QStringList{"--"} : QStringList{"start", "--"};
        for (const RunProgramRule& rule : runProgramRules()) {
            if (key == QLatin1String(rule.idOrProgram))
                return rule.arguments;
        }
    }
    return {QStringLiteral("-e")};
}

} // namespace quorbi
