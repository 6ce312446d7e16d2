#pragma once

#include "model/IconDataCacheEvicting.h"
#include "services/EvictingCache.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quorbi {

class DesktopIconProvider;

// Rendered application icons (PNG data) kept in memory by key, so the ring does not render the
// same application's icon each time it fills its slots, and the images decoded from icon data,
// so a slot's picture is not decoded each time it is drawn. Both stores evict entries on their
// own once they hold `countLimit` of them; every reader treats a missing entry as a miss. The
// data cache's only key family is "bundle:" followed by an application identifier, compared
// exactly.
//
// The stores are safe to use from any thread; the rest of the class belongs to the GUI thread.
class IconCache : public IconDataCacheEvicting {
public:
    static constexpr int countLimit = 200;
    static constexpr int iconSize = 128;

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

    // The image decoded from icon data, from the image cache or decoded and kept. Data that is
    // not an image gives nothing and is not kept, so it is decoded again next time.
    std::optional<QImage> image(const QByteArray& iconData);
    int imageCount() const;

    // The desktop's pictures behind the operations below; installDesktopIcons sets it.
    void setIconProvider(std::shared_ptr<const DesktopIconProvider> provider);
    // The uncached rendering behind iconData; nothing without a provider.
    std::optional<QByteArray> appIconPNGData(const QString& bundleIdentifier) const;
    // The desktop's icon of a path, at 128 x 128; never cached.
    std::optional<QByteArray> iconDataForPath(const QString& path) const;
    // A terminal's picture as the desktop gives it, neither resized nor encoded.
    std::optional<QImage> terminalAppIcon(const std::optional<QString>& bundleIdentifier) const;
    // The whole image stretched onto a width x height canvas, as PNG; any thread.
    static std::optional<QByteArray> resizedPNGData(const QImage& image, int width, int height);

private:
    EvictingCache<QString, QByteArray> m_dataCache;
    EvictingCache<QByteArray, QImage> m_imageCache;
    ApplicationIconRenderer m_renderer;
    std::shared_ptr<const DesktopIconProvider> m_provider;
};

// Gives the cache the desktop's icons: its provider, and the renderer of application icons
// through the cache's hook.
void installDesktopIcons(IconCache& cache, std::shared_ptr<const DesktopIconProvider> provider);

} // namespace quorbi
