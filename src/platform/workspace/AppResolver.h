#pragma once

#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/DesktopEntryIndex.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorbi::workspace {

// Turns an application identifier into the desktop entry that answers it. Identifiers are
// desktop-file IDs, but documents and built-in tables also carry the identifiers of another
// platform; those reach a real program here through an alias table of equivalent IDs and,
// for that platform's own applications, through a role: the user's default handler of the
// role's content type, if that handler takes the type itself, else the first application filed
// under the role's desktop categories (a calendar, a chat program, a music player).
//
// The order: the entry with that ID; then its aliases in table order; then its role. Usable
// from any thread.
class AppResolver {
public:
    explicit AppResolver(DesktopEntries entries = DesktopEntries());

    const DesktopEntries& entries() const { return m_entries; }

    // Nothing for a text that cannot be a desktop-file ID or that nothing answers.
    std::optional<DesktopEntry> resolve(const QString& identifier) const;

    // The entry of a running program, from its window's WM_CLASS: the entry whose
    // StartupWMClass is the class, else the instance name; then the entry whose file name is
    // the class, else the instance name, regardless of case. Nothing when none matches.
    std::optional<DesktopEntry> findByWindowClass(const QString& instanceName, const QString& className) const;
    // The entry whose Exec line runs the executable at `executablePath` (a process's
    // /proc/<pid>/exe); nothing when none or several different entries do.
    std::optional<DesktopEntry> findByExecutable(const QString& executablePath) const;

    // Whether the application is installed: by its own entry or an alias. Roles do not count,
    // except the terminal's, which counts when a default terminal exists.
    bool isInstalled(const QString& identifier) const;

    // The user's terminal: the program $TERMINAL names, then Debian's x-terminal-emulator
    // alternative, then the first installed of a list of common terminals. A program found on
    // the path has no file of its own (see DesktopEntry::filePath).
    std::optional<DesktopEntry> defaultTerminal() const;

    // The other IDs of the identifier's alias group, in table order; empty for one without.
    static QStringList aliases(const QString& identifier);
    // The content type whose default handler stands for the identifier; empty for none. The
    // terminal's role is not a content type: see isTerminalRole.
    static QString roleContentType(const QString& identifier);
    static bool isTerminalRole(const QString& identifier);

    // The identifier the terminal role answers to.
    static const QString terminalIdentifier;

private:
    std::optional<DesktopEntry> findWithAliases(const QString& identifier) const;
    std::optional<DesktopEntry> defaultHandler(const QString& contentType) const;
    static std::optional<DesktopEntry> programEntry(const QString& program);

    DesktopEntries m_entries;
    // Built on first use and shared by copies of this resolver.
    std::shared_ptr<DesktopEntryIndex> m_index;
};

} // namespace quorbi::workspace
