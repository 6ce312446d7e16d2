/*
 * Matches a window class, file name, executable or category list to a desktop entry. The find
 * methods take m_mutex, let refreshIfChanged() bring the data up to date, and return a copy of the
 * entry, so a result stays valid after a later rebuild. The three hashes hold positions in m_scan
 * rather than entries, so they must be rebuilt together with it. Categories have no hash and are
 * searched straight through the scan.
 */
#include "platform/workspace/DesktopEntryIndex.h"

#include "platform/workspace/ExecLine.h"
#include "platform/workspace/Gio.h"

#include <QFileInfo>

#include <algorithm>

namespace quorbi::workspace {

namespace {

// The program an Exec line runs: its first argument, or the one after "env" and its options
// and variable assignments.
QString programOf(const QString& exec)
{
    const std::optional<QStringList> arguments = ExecLine::split(exec);
    if (!arguments || arguments->isEmpty())
        return {};
    qsizetype first = 0;
    if (QFileInfo(arguments->first()).fileName() == QLatin1String("env")) {
        // For "env -i LANG=C viewer" the loop steps over "-i" and "LANG=C" and stops at index 3,
        // "viewer".
        first = 1;
        while (first < arguments->size()
               && (arguments->at(first).contains(u'=') || arguments->at(first).startsWith(u'-')))
            ++first;
    }
    // An "env" followed only by options and assignments runs no program, so the index has reached
    // the end here.
    if (first >= arguments->size())
        return {};
    return arguments->at(first);
}

QString fileNameId(const DesktopEntry& entry)
{
    QString name = QFileInfo(entry.filePath).fileName();
    // The suffix goes before lower-casing: "Org.Viewer.desktop" becomes "org.viewer", the form
    // findByFileName() looks up.
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name.toLower();
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex(DesktopEntries entries)
    : m_entries(std::move(entries))
{
}

std::optional<DesktopEntry> DesktopEntryIndex::findByStartupWMClass(const QString& windowClass)
{
    // The lock covers both the refresh and the copy out of m_scan. refreshIfChanged() does not
    // lock for itself, and must not, since std::mutex cannot be taken twice by one thread.
    const std::lock_guard lock(m_mutex);
    refreshIfChanged();
    const auto it = m_byStartupClass.constFind(windowClass);
    if (it == m_byStartupClass.constEnd())
        return std::nullopt;
    return m_scan[static_cast<std::size_t>(*it)];
}

std::optional<DesktopEntry> DesktopEntryIndex::findByFileName(const QString& name)
{
    const std::lock_guard lock(m_mutex);
    refreshIfChanged();
    const auto it = m_byFileName.constFind(name.toLower());
    if (it == m_byFileName.constEnd())
        return std::nullopt;
    return m_scan[static_cast<std::size_t>(*it)];
}

std::optional<DesktopEntry> DesktopEntryIndex::findByExecutable(const QString& executablePath)
{
    // The canonical path is empty for a file that does not exist. Resolving it touches no shared
    // state, so it is done before taking the lock.
    const QString canonical = QFileInfo(executablePath).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    const std::lock_guard lock(m_mutex);
    refreshIfChanged();
    const auto it = m_byProgram.constFind(canonical);
    // Several entries running one executable (an interpreter, a launcher) say nothing about
    // which of them a process is.
    if (it == m_byProgram.constEnd() || it->size() != 1)
        return std::nullopt;
    return m_scan[static_cast<std::size_t>(it->front())];
}

std::optional<DesktopEntry> DesktopEntryIndex::findByCategories(const QStringList& categories)
{
    // std::all_of is true for an empty list, so without this test the first entry of the scan
    // would match.
    if (categories.isEmpty())
        return std::nullopt;
    const std::lock_guard lock(m_mutex);
    refreshIfChanged();
    for (const DesktopEntry& entry : m_scan) {
        const bool hasAll = std::all_of(categories.begin(), categories.end(),
                                        [&entry](const QString& category) { return entry.categories.contains(category); });
        if (hasAll)
            return entry;
    }
    return std::nullopt;
}

void DesktopEntryIndex::refreshIfChanged()
{
    // The times are read before the scan. If a folder changes while it is being scanned, the older
    // time is what gets stored, and the next call sees a difference and rebuilds.
    std::vector<QDateTime> times = folderTimes();
    // m_built is needed besides the comparison: with no folders both lists are empty and equal,
    // and the first scan would never run.
    if (m_built && times == m_folderTimes)
        return;
    m_built = true;
    m_folderTimes = std::move(times);
    m_scan = m_entries.scan();
    m_byStartupClass.clear();
    m_byFileName.clear();
    m_byProgram.clear();
    for (std::size_t i = 0; i < m_scan.size(); ++i) {
        const DesktopEntry& entry = m_scan[i];
        const int index = static_cast<int>(i);
        // Only the first entry with a given class is stored, which keeps the scan's order of
        // precedence; a plain insert would let the last one win.
        if (!entry.startupWMClass.isEmpty() && !m_byStartupClass.contains(entry.startupWMClass))
            m_byStartupClass.insert(entry.startupWMClass, index);
        const QString name = fileNameId(entry);
        if (!name.isEmpty() && !m_byFileName.contains(name))
            m_byFileName.insert(name, index);
        // This gives the same canonical form as findByExecutable(), so a link and its target meet
        // under one key. An entry whose program is not found yields an empty path and stays out of
        // this hash, but can still be found the other ways.
        const QString program = QFileInfo(findProgram(programOf(entry.exec))).canonicalFilePath();
        if (!program.isEmpty())
            m_byProgram[program].push_back(index);
    }
}

std::vector<QDateTime> DesktopEntryIndex::folderTimes() const
{
    std::vector<QDateTime> times;
    // A folder that does not exist gives an invalid time. Invalid times compare equal, so it
    // causes no rebuild until the folder appears.
    for (const QString& folder : m_entries.folders())
        times.push_back(QFileInfo(folder).lastModified());
    return times;
}

} // namespace quorbi::workspace
