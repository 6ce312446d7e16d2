#pragma once

// The desktop this test binary sees, written once before the first GIO call: recording entries
// for a browser, a file manager, a text editor and a terminal, and the user's defaults for
// web addresses, folders and plain text.
#include <QString>

namespace quorbi {

struct WorkspaceFixture {
    QString systemData; // the first folder of $XDG_DATA_DIRS
    QString localData; // the second
};

const WorkspaceFixture& workspaceFixture();

} // namespace quorbi
