#pragma once

#include "base/Result.h"

#include <QString>

namespace quorbi {

// The script file through which a terminal runs a command: the command verbatim between a line
// that starts the user's login shell interactively and one that hands the window back to the
// user's shell. It lives in a folder only the user can enter, is created new (never through an
// existing file or link) and is readable and executable by the user alone. Scripts are not
// removed: the terminal reads them after we return.
class CommandScript {
public:
    // Why no script could be made.
    struct Failure {
        QString description;
    };
    using PathResult = base::Result<QString, Failure>;

    // "#!" + the login shell + " -i", "clear", the command, "exec $SHELL", each ending a line.
    static QString contents(const QString& command);
    // The user's login shell from the password database, else /bin/sh.
    static QString loginShell();

    // $XDG_RUNTIME_DIR when it names a folder; else "quorbi-<uid>" in the temporary folder,
    // created with mode 0700 and refused when it is a link, is not ours or is open to others.
    static PathResult folder();

    // Writes "quorbi-<UUID>.command" for the command into folder(); its path, or why not.
    static PathResult write(const QString& command);
};

} // namespace quorbi
