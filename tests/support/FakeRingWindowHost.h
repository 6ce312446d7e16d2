/*
 * Turns the model's calls into public fields that a test can read, preset or reset directly.
 */
#pragma once

#include "radial/RingWindowHost.h"

#include <QList>

#include <functional>
#include <memory>

namespace quorbi {

// The ring's window as the model sees it, recording what the model tells it.
class FakeRingWindowHost final : public RingWindowHost {
public:
    void setCachedVisibleRings(const QList<std::shared_ptr<Ring>>& rings) override
    {
        cachedVisibleRings = rings;
        // Receiving rings marks the cache fresh; it stays so until
        // setRingsCacheNeedsRefresh(true).
        ringsCacheNeedsRefresh = false;
        ++cacheSetCount;
    }
    void setRingsCacheNeedsRefresh(bool needsRefresh) override { ringsCacheNeedsRefresh = needsRefresh; }
    void resizeToFitRings() override
    {
        // Counted before the callback, so onResize sees a number that includes the current call.
        ++resizeCount;
        if (onResize)
            onResize();
    }
    void setEditMode(bool editMode) override { isEditMode = editMode; }
    AppCoordinating* appCoordinator() const override { return coordinator; }

    QList<std::shared_ptr<Ring>> cachedVisibleRings;
    bool ringsCacheNeedsRefresh = true;
    int cacheSetCount = 0;
    int resizeCount = 0;
    bool isEditMode = false;
    // Not owned: the test keeps the object alive while the model may ask for it.
    AppCoordinating* coordinator = nullptr;
    std::function<void()> onResize;
};

} // namespace quorbi
