#pragma once

#include "model/IconDataCacheEvicting.h"

#include <QByteArray>
#include <QCache>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace quorbi {

// Rendered application icons (PNG data) kept in memory by key, so the ring does not render the
// same application's icon each time it fills its slots. The store evicts entries on its own
// once it holds `countLimit` of them; every reader treats a missing entry as a miss. The only
// key family is "bundle:" followed by an application identifier, compared exactly.
//
// The stores are safe to use from any thread; the rest of the class belongs to the GUI thread.
class IconCache : public IconDataCacheEvicting {
public:
    static constexpr int countLimit = 200;

    // Renders the icon of the installed application with this identifier; nothing when no such
    // application is found.
    using ApplicationIconRenderer = std::function<std::optional<QByteArray>(const QString& bundleIdentifier)>;

    IconCache();
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // The one instance of the program, made on first use.
    static IconCache& shared();

    // "bundle:" followed by the identifier exactly as given.
    static QString applicationKey(const QString& bundleIdentifier);

    // The data cache.
    std::optional<QByteArray> data(const QString& key) const;
    void setData(const QString& key, const QByteArray& data);
    // Removing a key that is not there does nothing.
    void removeData(const QString& key);
    int dataCount() const;

    void evictApplicationIcon(const QString& bundleIdentifier) override;

    // The application's rendered icon: from the data cache, else rendered and kept. When the
    // application cannot be rendered nothing is kept, so the next call looks again.
    std::optional<QByteArray> iconData(const QString& bundleIdentifier);
    // Until a renderer is set every miss yields nothing.
    void setApplicationIconRenderer(ApplicationIconRenderer renderer);

private:
    mutable std::mutex m_mutex;
    mutable QCache<QString, QByteArray> m_dataCache; // looking up refreshes an entry's age
    ApplicationIconRenderer m_renderer;
};

} // namespace quorbi
