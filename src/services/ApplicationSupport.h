#pragma once

#include <QString>

namespace quorbi {

// The program's own data folder: $XDG_DATA_HOME/quorbi (by default ~/.local/share/quorbi).
// The rescue snapshots ("Backups") and the diagnostics log ("Diagnostics") live below it.
class ApplicationSupport {
public:
    static QString folder();
};

} // namespace quorbi
