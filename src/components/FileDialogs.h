#pragma once

#include "components/FileDialogRequest.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorbi {

// Open and save dialogs that answer later, so the caller's window keeps working meanwhile;
// tests answer through a fake.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Shows the dialog and returns at once; `done` receives the chosen path, or nothing when
    // the dialog was cancelled, on the GUI thread.
    virtual void show(const FileDialogRequest& request, std::function<void(std::optional<QString>)> done) = 0;
};

} // namespace quorbi
