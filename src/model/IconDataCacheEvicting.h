#pragma once

#include <QString>

namespace quorbi {

// The part of the shared icon cache the shortcut repository needs: after a shortcut naming an
// application is saved, that application's rendered icon is forgotten so the next request
// renders it afresh. Declared here so the model does not depend on the services above it.
class IconDataCacheEvicting {
public:
    virtual ~IconDataCacheEvicting() = default;

    // Forgets the cached icon data of the application `bundleIdentifier` (compared exactly).
    // Forgetting an icon that is not cached does nothing.
    virtual void evictApplicationIcon(const QString& bundleIdentifier) = 0;
};

} // namespace quorbi
