#pragma once

namespace quorbi {

class WindowManaging;

// Shows the ring when launching has finished and at every re-open request (the program started
// again while it runs). Neither reads a setting. Before start-up hands it the window manager
// both do nothing.
class AppDelegate {
public:
    // Not owned; it must outlive the delegate or be replaced by nullptr first.
    void setWindowManager(WindowManaging* windowManager) { m_windowManager = windowManager; }
    WindowManaging* windowManager() const { return m_windowManager; }

    void applicationDidFinishLaunching();
    // Always true: the re-open is handled, whatever the flag says.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

private:
    WindowManaging* m_windowManager = nullptr;
};

} // namespace quorbi
