#pragma once

#include <QString>

namespace quorbi::store {

// Where the program keeps its store: "$XDG_DATA_HOME/quorbi/default.store" (with
// "~/.local/share" when XDG_DATA_HOME is unset). The folder also holds the store's companions,
// recovery copies, backups and diagnostics, so it is made private to the user.
class StoreLocation {
public:
    static QString dataFolder();
    static QString defaultStorePath();

    // Makes the data folder, and any folder missing above it, with mode 0700; a folder that
    // already exists keeps its mode. False (with the reason in `error`, when given) when it
    // cannot be made or something that is not a folder is in the way.
    static bool makeDataFolder(QString* error = nullptr);
};

} // namespace quorbi::store
