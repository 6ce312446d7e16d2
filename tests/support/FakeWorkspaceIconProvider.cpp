/*
 * Three separate tables hold icon bytes by bundle identifier, application path and plain path. A
 * query first adds a tagged line to one shared log and then looks in its own table, so misses are
 * logged as well. The lock covers the log but not the tables, so set the icons before other
 * threads begin to ask for them.
 */
#include "support/FakeWorkspaceIconProvider.h"

namespace quorbi {

void FakeWorkspaceIconProvider::setApplicationIcon(const QString& bundleIdentifier, const QByteArray& png)
{
    m_applications.insert(bundleIdentifier, png);
}

void FakeWorkspaceIconProvider::setApplicationIconForPath(const QString& appPath, const QByteArray& png)
{
    m_applicationPaths.insert(appPath, png);
}

void FakeWorkspaceIconProvider::setPathIcon(const QString& path, const QByteArray& png)
{
    m_paths.insert(path, png);
}

std::optional<QByteArray> FakeWorkspaceIconProvider::applicationIconData(const QString& bundleIdentifier) const
{
    remember(QStringLiteral("app:") + bundleIdentifier);
    return find(m_applications, bundleIdentifier);
}

std::optional<QByteArray> FakeWorkspaceIconProvider::applicationIconDataForPath(const QString& appPath) const
{
    remember(QStringLiteral("appPath:") + appPath);
    return find(m_applicationPaths, appPath);
}

std::optional<QByteArray> FakeWorkspaceIconProvider::iconDataForPath(const QString& path) const
{
    remember(QStringLiteral("path:") + path);
    return find(m_paths, path);
}

QStringList FakeWorkspaceIconProvider::lookups() const
{
    // The copy is made under the lock, so a test can read it while workers still append.
    std::lock_guard lock(m_lock.mutex);
    return m_lookups;
}

void FakeWorkspaceIconProvider::remember(const QString& lookup) const
{
    std::lock_guard lock(m_lock.mutex);
    m_lookups << lookup;
}

std::optional<QByteArray> FakeWorkspaceIconProvider::find(const QHash<QString, QByteArray>& icons, const QString& key)
{
    const auto it = icons.constFind(key);
    // An unknown key gives nothing, which differs from an icon set to empty bytes.
    if (it == icons.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace quorbi
