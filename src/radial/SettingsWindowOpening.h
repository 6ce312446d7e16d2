#pragma once

namespace quorbi {

// How the ring asks for the settings window: the shell owns that window and sits above the ring,
// so it implements this and hands it to the window manager.
class SettingsWindowOpening {
public:
    virtual ~SettingsWindowOpening() = default;
    // Shows the settings window (making it when none exists), raises it and gives it the focus.
    virtual void showSettingsWindow() = 0;
};

} // namespace quorbi
