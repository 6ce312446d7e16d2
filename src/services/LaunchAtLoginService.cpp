/*
 * Makes enabling and disabling repeatable: both first ask isEnabled and report success without
 * touching the entry when it is already in the wanted state. Otherwise they write or remove it,
 * and a failure becomes a logged error and false.
 */
#include "services/LaunchAtLoginService.h"

#include "shared/AppLogger.h"

#include <QCoreApplication>

namespace quorbi {

LaunchAtLoginService::LaunchAtLoginService(desktop::Autostart autostart)
    : m_logger(AppLogger::subsystem, QStringLiteral("launch-at-login"))
    , m_autostart(std::move(autostart))
{
}

desktop::Autostart LaunchAtLoginService::defaultAutostart()
{
    // Qt takes the executable's path from the application object, which must exist before this is
    // called.
    return desktop::Autostart(desktop::Autostart::defaultFilePath(), QCoreApplication::applicationFilePath());
}

bool LaunchAtLoginService::isEnabled() const
{
    return m_autostart.isEnabled();
}

bool LaunchAtLoginService::enable()
{
    // An entry that already counts as enabled is not rewritten.
    if (isEnabled())
        return true;
    const auto written = m_autostart.enable();
    if (!written) {
        m_logger.error("Failed to enable launch at login: %s", written.error());
        return false;
    }
    return true;
}

bool LaunchAtLoginService::disable()
{
    if (!isEnabled()) {
        m_logger.info("Launch at login already disabled");
        return true;
    }
    const auto removed = m_autostart.disable();
    if (!removed) {
        m_logger.error("Failed to disable launch at login: %s", removed.error());
        return false;
    }
    m_logger.info("Successfully disabled launch at login");
    return true;
}

} // namespace quorbi
