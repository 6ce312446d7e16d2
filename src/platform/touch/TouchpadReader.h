#pragma once

#include "platform/touch/TouchpadDiscovery.h"
#include "platform/touch/TouchpadSupport.h"

#include <memory>

namespace quorbi::touch {

// The machine's touchpads, read through the kernel's event interface (see EvdevTouchpad).
// Reading needs access to the event nodes, which desktops give to members of the "input" group.
class TouchpadReader final : public TouchpadSupport {
public:
    // The facility, or null with `reason` set when this machine has no input-device interface.
    static std::unique_ptr<TouchpadReader> load(std::unique_ptr<TouchpadDiscovery> discovery, QString* reason);
    // The same over /dev/input and the udev database.
    static std::unique_ptr<TouchpadReader> load(QString* reason);

    std::optional<std::vector<std::shared_ptr<TouchpadDevice>>> createList(QStringList* problems) override;

private:
    explicit TouchpadReader(std::unique_ptr<TouchpadDiscovery> discovery);

    std::unique_ptr<TouchpadDiscovery> m_discovery;
};

} // namespace quorbi::touch
