#pragma once

#include "platform/touch/TouchpadDevice.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quorbi::touch {

// The touchpad facility as the gesture recogniser sees it.
class TouchpadSupport {
public:
    virtual ~TouchpadSupport() = default;

    // The touchpads that can be read now, in a stable order; no value when the devices cannot
    // be listed at all. Devices that were found but could not be read are described in
    // `problems` (one line each), as is the reason for no value.
    virtual std::optional<std::vector<std::shared_ptr<TouchpadDevice>>> createList(QStringList* problems) = 0;
};

} // namespace quorbi::touch
