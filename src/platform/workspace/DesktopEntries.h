#pragma once

#include "platform/workspace/DesktopEntry.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace quorbi::workspace {

// The desktop entries of the applications folders, read with GKeyFile so that any thread may
// use it. Folders are searched in the order given; the first entry for an ID wins, and an entry
// that is skipped still hides entries with the same ID further down, as XDG defines.
class DesktopEntries {
public:
    // $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS/*/applications (with the XDG
    // defaults when a variable is empty), read from the environment at each call.
    static QStringList defaultFolders();

    explicit DesktopEntries(QStringList folders = defaultFolders());

    const QStringList& folders() const { return m_folders; }

    // Every application a menu shows: hidden files and folders are not entered, and entries
    // that are not applications, are NoDisplay or Hidden, are not shown in $XDG_CURRENT_DESKTOP
    // or whose TryExec is not found are left out. In folder order, then name order within a
    // folder; a subfolder joins the ID with "-".
    std::vector<DesktopEntry> scan() const;

    // The entry with this ID as a launcher sees it: NoDisplay and the desktop filters do not
    // count, Hidden, a missing TryExec and other types do (nothing then).
    std::optional<DesktopEntry> find(const QString& id) const;

    // One .desktop file read as a launcher sees it; nothing when it is not a launchable
    // application. `id` and `folder` are copied into the entry.
    static std::optional<DesktopEntry> load(const QString& filePath, const QString& id = {},
                                            const QString& folder = {});

    // Whether `id` can be a desktop-file ID: not empty, no "/", no leading ".", no control
    // characters.
    static bool isValidId(const QString& id);

private:
    enum class Purpose { Listing, Launching };
    static std::optional<DesktopEntry> read(const QString& filePath, const QString& id, const QString& folder,
                                            Purpose purpose);

    QStringList m_folders;
};

} // namespace quorbi::workspace
