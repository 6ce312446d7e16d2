#pragma once

#include <functional>

namespace quorbi {

// What the updater's user interface asks of the program: what to do when the user opens the
// update notification, and whether the taskbar presence stays once an update session ends.
// Until updates arrive nothing calls either; the service container and the trigger coordinator
// set them as they will be used.
class UpdateUserDriverDelegate {
public:
    std::function<void()> onNotificationTapped;
    std::function<bool()> shouldShowDockIcon;
};

} // namespace quorbi
