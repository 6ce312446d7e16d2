#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace quorbi::touch {

// An input device node that may be a touchpad.
struct TouchpadCandidate {
    QString path;
    // The device database already classified it as a touchpad; otherwise the node's own
    // capabilities decide once it is opened.
    bool knownTouchpad = false;

    friend bool operator==(const TouchpadCandidate&, const TouchpadCandidate&) = default;
};

// Where touchpads are looked for. Separate from reading them so the failure paths can be
// exercised without input devices.
class TouchpadDiscovery {
public:
    virtual ~TouchpadDiscovery() = default;

    // Whether this machine has the input-device interface at all; `reason` says why not.
    virtual bool isAvailable(QString* reason) const = 0;

    // The candidate nodes in a stable order, or no value when they cannot be listed at all.
    virtual std::optional<std::vector<TouchpadCandidate>> candidates(QString* reason) const = 0;
};

} // namespace quorbi::touch
