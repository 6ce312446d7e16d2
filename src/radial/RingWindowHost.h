#pragma once

#include "model/Ring.h"

#include <QList>

#include <memory>

namespace quorbi {

class AppCoordinating;

// What the ring's model asks of the window that shows it. The window owns the model, so the
// model may keep this pointer for its whole life; a model without a window skips these steps.
class RingWindowHost {
public:
    virtual ~RingWindowHost() = default;

    // The rings the panel is sized for; setting them also marks the cache fresh.
    virtual void setCachedVisibleRings(const QList<std::shared_ptr<Ring>>& rings) = 0;
    virtual void setRingsCacheNeedsRefresh(bool needsRefresh) = 0;
    virtual void resizeToFitRings() = 0;
    virtual void setEditMode(bool editMode) = 0;
    // The trigger coordinator, or nullptr when there is none (yet, or any more).
    virtual AppCoordinating* appCoordinator() const = 0;
};

} // namespace quorbi
