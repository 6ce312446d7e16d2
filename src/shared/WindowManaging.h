#pragma once

#include "shared/MenuShowSource.h"

namespace quorbi {

// What the shell, the tray menu and the settings model ask of the ring's window.
class WindowManaging {
public:
    virtual ~WindowManaging() = default;

    virtual bool isMenuVisible() const = 0;
    virtual bool isSettingsWindowOpen() const = 0;
    virtual void setSettingsWindowOpen(bool open) = 0;
    virtual void showMenu(MenuShowSource source) = 0;
    virtual void hideMenu() = 0;
    virtual void openSettings() = 0;
};

} // namespace quorbi
