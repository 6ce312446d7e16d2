#pragma once

#include "platform/workspace/DesktopEntries.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

namespace quorbi::workspace {

// The desktop entries looked up the other way round: from what a running program's window
// says (its WM_CLASS) or which executable runs it, to the entry that launches it. Built from
// one scan on first use and built again when an applications folder has changed since (an
// installed or removed program rewrites its folder). Usable from any thread.
class DesktopEntryIndex {
public:
    explicit DesktopEntryIndex(DesktopEntries entries);

    // The entry whose StartupWMClass is `windowClass`; the first in scan order wins.
    std::optional<DesktopEntry> findByStartupWMClass(const QString& windowClass);
    // The entry whose file name, without ".desktop", is `name` regardless of case.
    std::optional<DesktopEntry> findByFileName(const QString& name);
    // The entry whose Exec line runs the program at `executablePath` (both compared as
    // canonical paths; a leading "env" with its assignments is looked past). Nothing when
    // several entries with different IDs run it, as with an interpreter.
    std::optional<DesktopEntry> findByExecutable(const QString& executablePath);
    // The first entry, in scan order, whose Categories hold every one of `categories`.
    std::optional<DesktopEntry> findByCategories(const QStringList& categories);

private:
    void refreshIfChanged();
    std::vector<QDateTime> folderTimes() const;

    DesktopEntries m_entries;
    std::mutex m_mutex;
    bool m_built = false;
    std::vector<QDateTime> m_folderTimes;
    std::vector<DesktopEntry> m_scan;
    QHash<QString, int> m_byStartupClass; // StartupWMClass -> index in m_scan
    QHash<QString, int> m_byFileName; // file name, lower case -> index
    QHash<QString, std::vector<int>> m_byProgram; // canonical program path -> indexes
};

} // namespace quorbi::workspace
