#pragma once

#include "platform/desktop/Autostart.h"
#include "platform/log/Logger.h"
#include "services/LaunchAtLoginManaging.h"

namespace quorbi {

// Starts the program at login, or stops doing so, through the user's autostart entry. Every
// call reads the entry afresh; failures are logged on the "launch-at-login" logger with the
// file error's text and answered with false. GUI thread.
class LaunchAtLoginService : public LaunchAtLoginManaging {
public:
    explicit LaunchAtLoginService(desktop::Autostart autostart);

    // The entry of this program's own executable in the user's autostart folder.
    static desktop::Autostart defaultAutostart();

    bool isEnabled() const override;
    bool enable() override;
    bool disable() override;

private:
    log::Logger m_logger;
    desktop::Autostart m_autostart;
};

} // namespace quorbi
