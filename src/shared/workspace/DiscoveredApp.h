#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <optional>

namespace quorbi {

// An installed application as discovery finds it. Rows are keyed by `id`, new for every record;
// equality and hashing go by the bundle identifier alone, so two records for one application
// count as one whatever their names, locations and icons.
class DiscoveredApp {
public:
    DiscoveredApp(QString name, QString bundleIdentifier, QUrl appPath, std::optional<QByteArray> iconData)
        : m_id(QUuid::createUuid())
        , m_name(std::move(name))
        , m_bundleIdentifier(std::move(bundleIdentifier))
        , m_appPath(std::move(appPath))
        , m_iconData(std::move(iconData))
    {
    }

    const QUuid& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& bundleIdentifier() const { return m_bundleIdentifier; }
    // The location of the application (a file URL).
    const QUrl& appPath() const { return m_appPath; }
    const std::optional<QByteArray>& iconData() const { return m_iconData; }

    friend bool operator==(const DiscoveredApp& a, const DiscoveredApp& b)
    {
        return a.m_bundleIdentifier == b.m_bundleIdentifier;
    }

private:
    QUuid m_id;
    QString m_name;
    QString m_bundleIdentifier;
    QUrl m_appPath;
    std::optional<QByteArray> m_iconData;
};

inline std::size_t qHash(const DiscoveredApp& app, std::size_t seed = 0)
{
    return qHash(app.bundleIdentifier(), seed);
}

} // namespace quorbi

template <> struct std::hash<quorbi::DiscoveredApp> {
    std::size_t operator()(const quorbi::DiscoveredApp& app) const { return qHash(app.bundleIdentifier()); }
};
