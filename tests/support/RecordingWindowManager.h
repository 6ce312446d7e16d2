#pragma once

#include "shared/WindowManaging.h"

#include <QString>
#include <QStringList>

namespace quorbi {

// The ring's window as a list of what was asked of it: "show standard", "show mouseChord",
// "show menuBar", "hide", "openSettings", "settingsWindowOpen true". Showing and hiding change
// the visibility it reports, as the real one does.
class RecordingWindowManager final : public WindowManaging {
public:
    bool isMenuVisible() const override { return menuVisible; }
    bool isSettingsWindowOpen() const override { return settingsWindowOpen; }
    void setSettingsWindowOpen(bool open) override;
    void showMenu(MenuShowSource source) override;
    void hideMenu() override;
    void openSettings() override;

    bool menuVisible = false;
    bool settingsWindowOpen = false;
    QStringList calls;
};

} // namespace quorbi
