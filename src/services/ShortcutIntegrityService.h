#pragma once

#include "model/Shortcut.h"
#include "platform/log/Logger.h"
#include "shared/AppLogger.h"

namespace quorbi {

// Clears the target fields of a shortcut that can never be used because another target comes
// first when the shortcut is launched: a folder before a file, a file before a web site, a web
// site before an application. Empty texts name no target. The terminal command and every other
// field are left alone. The start-up pass that saves repaired shortcuts belongs to the shell.
class ShortcutIntegrityService {
public:
    explicit ShortcutIntegrityService(log::Logger logger = AppLogger::database());

    // True when a field was cleared. Does not save, announce or touch `updatedAt`.
    bool repairShortcut(Shortcut& shortcut) const;

    const log::Logger& logger() const { return m_logger; }

private:
    log::Logger m_logger;
};

} // namespace quorbi
