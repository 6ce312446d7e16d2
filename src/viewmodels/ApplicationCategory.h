#pragma once

#include "shared/OptionEnumerations.h"

#include <QString>
#include <QStringList>

namespace quorbi {

// Which category filter of the application catalogue an application falls under, decided by where
// its desktop entry lies: "system" for the applications folder (subfolders included) of a data
// folder the system itself installs into, "external" for everything else — the user's own
// entries, /usr/local, Flatpak and Snap exports.
class ApplicationCategory {
public:
    // The applications folders of the system data folders among `dataDirs` ($XDG_DATA_DIRS):
    // those neither in `home` nor in `dataHome`, nor /usr/local, nor Flatpak or Snap exports.
    static QStringList systemApplicationFolders(const QStringList& dataDirs, const QString& home,
                                                const QString& dataHome);
    // The same for this process's environment.
    static QStringList systemApplicationFolders();

    // system or external for the desktop entry at `entryPath`.
    static AppCategory categoryOf(const QString& entryPath, const QStringList& systemApplicationFolders);
};

} // namespace quorbi
