/*
 * Keeps rendered icon data and decoded images in two separate evicting stores, and passes path and
 * terminal requests to the desktop's provider. iconData and image follow one pattern: look in the
 * store, produce the value on a miss, and keep it only on success. installDesktopIcons connects
 * the provider and the renderer; before that, a miss in iconData and the provider's requests give
 * nothing.
 */
#include "services/IconCache.h"

#include "platform/workspace/Icons.h"
#include "services/DesktopIconProvider.h"

namespace quorbi {

IconCache::IconCache()
    : m_dataCache(countLimit)
    , m_imageCache(countLimit)
{
}

IconCache& IconCache::shared()
{
    // A function-local static is constructed once, even when several threads make the first call
    // together.
    static IconCache instance;
    return instance;
}

QString IconCache::applicationKey(const QString& bundleIdentifier)
{
    return QStringLiteral("bundle:") + bundleIdentifier;
}

std::optional<QByteArray> IconCache::data(const QString& key) const
{
    return m_dataCache.object(key);
}

void IconCache::setData(const QString& key, const QByteArray& data)
{
    m_dataCache.insert(key, data);
}

void IconCache::removeData(const QString& key)
{
    m_dataCache.remove(key);
}

int IconCache::dataCount() const
{
    return static_cast<int>(m_dataCache.count());
}

void IconCache::evictApplicationIcon(const QString& bundleIdentifier)
{
    // Uses the same key as iconData, so the next iconData call for this application renders again.
    removeData(applicationKey(bundleIdentifier));
}

std::optional<QByteArray> IconCache::iconData(const QString& bundleIdentifier)
{
    const QString key = applicationKey(bundleIdentifier);
    if (auto cached = data(key))
        return cached;
    if (!m_renderer)
        return std::nullopt;
    auto rendered = m_renderer(bundleIdentifier);
    if (rendered)
        setData(key, *rendered);
    return rendered;
}

void IconCache::setApplicationIconRenderer(ApplicationIconRenderer renderer)
{
    m_renderer = std::move(renderer);
}

std::optional<QImage> IconCache::image(const QByteArray& iconData)
{
    // The key is the icon data itself: equal data shares one decoded image, and changed data is a
    // new key, so nothing has to be invalidated.
    if (auto cached = m_imageCache.object(iconData))
        return cached;
    auto decoded = workspace::Icons::decodeData(iconData);
    if (decoded)
        m_imageCache.insert(iconData, *decoded);
    return decoded;
}

int IconCache::imageCount() const
{
    return static_cast<int>(m_imageCache.count());
}

void IconCache::setIconProvider(std::shared_ptr<const DesktopIconProvider> provider)
{
    m_provider = std::move(provider);
}

std::optional<QByteArray> IconCache::appIconPNGData(const QString& bundleIdentifier) const
{
    return m_provider ? m_provider->applicationIconData(bundleIdentifier) : std::nullopt;
}

std::optional<QByteArray> IconCache::iconDataForPath(const QString& path) const
{
    return m_provider ? m_provider->iconDataForPath(path) : std::nullopt;
}

std::optional<QImage> IconCache::terminalAppIcon(const std::optional<QString>& bundleIdentifier) const
{
    return m_provider ? m_provider->terminalAppIcon(bundleIdentifier) : std::nullopt;
}

std::optional<QByteArray> IconCache::resizedPNGData(const QImage& image, int width, int height)
{
    return workspace::Icons::resizedPNGData(image, width, height);
}

void installDesktopIcons(IconCache& cache, std::shared_ptr<const DesktopIconProvider> provider)
{
    // The provider must not be null, since the renderer calls it without a test. The cache and the
    // renderer each hold a reference to it.
    cache.setIconProvider(provider);
    cache.setApplicationIconRenderer(
        [provider](const QString& bundleIdentifier) { return provider->applicationIconData(bundleIdentifier); });
}

} // namespace quorbi
