#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace quorbi {

// A folder the user added by hand: its path and, optionally, its icon. Immutable. The path is
// the identity: two entries are equal, and hash alike, when their paths are equal as texts
// (no normalisation), whatever their icons.
class CustomFolderData {
public:
    explicit CustomFolderData(QString path, std::optional<QByteArray> iconData = std::nullopt)
        : m_path(std::move(path))
        , m_iconData(std::move(iconData))
    {
    }

    const QString& path() const { return m_path; }
    const std::optional<QByteArray>& iconData() const { return m_iconData; }

    friend bool operator==(const CustomFolderData& a, const CustomFolderData& b) { return a.m_path == b.m_path; }

    // {"path":"…","iconData":"<Base64>"}, the icon key only when there is an icon.
    QByteArray toJson() const;
    // No value when the object has no text "path" or an "iconData" that is not Base64 text;
    // a null "iconData" is no icon.
    static std::optional<CustomFolderData> fromJson(const QJsonValue& value);

    // A JSON array of entries in the order given, duplicates kept.
    static QByteArray encodeList(const std::vector<CustomFolderData>& entries);
    // No value unless the bytes are a JSON array whose every element is an entry.
    static std::optional<std::vector<CustomFolderData>> decodeList(const QByteArray& json);

private:
    QString m_path;
    std::optional<QByteArray> m_iconData;
};

inline std::size_t qHash(const CustomFolderData& entry, std::size_t seed = 0)
{
    return qHash(entry.path(), seed);
}

} // namespace quorbi

template <> struct std::hash<quorbi::CustomFolderData> {
    std::size_t operator()(const quorbi::CustomFolderData& entry) const { return qHash(entry.path()); }
};
