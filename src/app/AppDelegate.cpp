/*
 * Launching and re-opening take the same path, one showMenu call with the standard source on the
 * window manager.
 */
#include "app/AppDelegate.h"

#include "shared/WindowManaging.h"

namespace quorbi {

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_windowManager)
        m_windowManager->showMenu(MenuShowSource::standard);
}

bool AppDelegate::applicationShouldHandleReopen(bool /*hasVisibleWindows*/)
{
    if (m_windowManager)
        m_windowManager->showMenu(MenuShowSource::standard);
    // Also reached when no window manager is set and nothing was shown.
    return true;
}

} // namespace quorbi
