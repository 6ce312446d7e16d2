/*
 * Each request sets the flag it affects, if any, and appends one fixed string to calls, so a test
 * can check the resulting state and the order of requests.
 */
#include "support/RecordingWindowManager.h"

namespace quorbi {

void RecordingWindowManager::setSettingsWindowOpen(bool open)
{
    settingsWindowOpen = open;
    calls << (open ? QStringLiteral("settingsWindowOpen true") : QStringLiteral("settingsWindowOpen false"));
}

void RecordingWindowManager::showMenu(MenuShowSource source)
{
    menuVisible = true;
    switch (source) {
    case MenuShowSource::standard:
        calls << QStringLiteral("show standard");
        break;
    case MenuShowSource::mouseChord:
        calls << QStringLiteral("show mouseChord");
        break;
    case MenuShowSource::menuBar:
        calls << QStringLiteral("show menuBar");
        break;
    }
}

void RecordingWindowManager::hideMenu()
{
    menuVisible = false;
    calls << QStringLiteral("hide");
}

void RecordingWindowManager::openSettings()
{
    // Only the request is noted; settingsWindowOpen stays as it was until setSettingsWindowOpen
    // changes it.
    calls << QStringLiteral("openSettings");
}

} // namespace quorbi
