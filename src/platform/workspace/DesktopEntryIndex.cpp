#include "platform/workspace/DesktopEntryIndex.h"

namespace quorbi::workspace {

DesktopEntryIndex::DesktopEntryIndex(DesktopEntries entries)
    : m_entries(std::move(entries))
{
}

std::optional<DesktopEntry> DesktopEntryIndex::findByStartupWMClass(const QString&)
{
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntryIndex::findByFileName(const QString&)
{
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntryIndex::findByExecutable(const QString&)
{
    return std::nullopt;
}

void DesktopEntryIndex::refreshIfChanged()
{
}

std::vector<QDateTime> DesktopEntryIndex::folderTimes() const
{
    return {};
}

} // namespace quorbi::workspace
