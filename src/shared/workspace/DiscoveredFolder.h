#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <optional>

namespace quorbi {

// A folder of the folder catalogue. Rows are keyed by `id`, new for every record; equality and
// hashing go by the path alone, compared as text.
class DiscoveredFolder {
public:
    DiscoveredFolder(QString name, QString path, std::optional<QByteArray> iconData, bool isSystemFolder)
        : m_id(QUuid::createUuid())
        , m_name(std::move(name))
        , m_path(std::move(path))
        , m_iconData(std::move(iconData))
        , m_isSystemFolder(isSystemFolder)
    {
    }

    const QUuid& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& path() const { return m_path; }
    // The icon may be filled in or replaced once the record exists.
    const std::optional<QByteArray>& iconData() const { return m_iconData; }
    void setIconData(std::optional<QByteArray> iconData) { m_iconData = std::move(iconData); }
    bool isSystemFolder() const { return m_isSystemFolder; }

    friend bool operator==(const DiscoveredFolder& a, const DiscoveredFolder& b) { return a.m_path == b.m_path; }

private:
    QUuid m_id;
    QString m_name;
    QString m_path;
    std::optional<QByteArray> m_iconData;
    bool m_isSystemFolder = false;
};

inline std::size_t qHash(const DiscoveredFolder& folder, std::size_t seed = 0)
{
    return qHash(folder.path(), seed);
}

} // namespace quorbi

template <> struct std::hash<quorbi::DiscoveredFolder> {
    std::size_t operator()(const quorbi::DiscoveredFolder& folder) const { return qHash(folder.path()); }
};
