#pragma once

#include "model/Ring.h"

#include <QList>

#include <functional>
#include <memory>

namespace quorbi {

class FakeAppCoordinator;

// The ring's window as the model's announcements reach it, recording what it was told. The test
// connects it to the model as the window manager connects itself.
class FakeRingWindow final {
public:
    void setCachedVisibleRings(const QList<std::shared_ptr<Ring>>& rings)
    {
        cachedVisibleRings = rings;
        ringsCacheNeedsRefresh = false;
        ++cacheSetCount;
    }
    void resizeToFitRings()
    {
        ++resizeCount;
        if (onResize)
            onResize();
    }

    QList<std::shared_ptr<Ring>> cachedVisibleRings;
    bool ringsCacheNeedsRefresh = true;
    int cacheSetCount = 0;
    int resizeCount = 0;
    bool isEditMode = false;
    FakeAppCoordinator* coordinator = nullptr;
    std::function<void()> onResize;
};

} // namespace quorbi
