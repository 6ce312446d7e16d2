#include "services/IconCache.h"

namespace quorbi {

IconCache::IconCache()
    : m_dataCache(countLimit)
{
}

IconCache& IconCache::shared()
{
    static IconCache instance;
    return instance;
}

QString IconCache::applicationKey(const QString& bundleIdentifier)
{
    return QStringLiteral("bundle:") + bundleIdentifier;
}

std::optional<QByteArray> IconCache::data(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    if (const QByteArray* found = m_dataCache.object(key))
        return *found;
    return std::nullopt;
}

void IconCache::setData(const QString& key, const QByteArray& data)
{
    std::lock_guard lock(m_mutex);
    m_dataCache.insert(key, new QByteArray(data), 1);
}

void IconCache::removeData(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_dataCache.remove(key);
}

int IconCache::dataCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_dataCache.count());
}

void IconCache::evictApplicationIcon(const QString& bundleIdentifier)
{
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

} // namespace quorbi
