#pragma once

#include "shared/workspace/BadgeInfo.h"

#include <QImage>
#include <QString>

#include <optional>

namespace quorbi {

// A running application with a badge, as the ring's model lists it. Its `id` is what the
// model sets (the bundle identifier). Two records are equal when bundle identifier, name and
// badge are equal; the id and the icon play no part.
class RunningApp {
public:
    RunningApp(QString id, QString bundleIdentifier, QString name, std::optional<QImage> icon,
               std::optional<BadgeInfo> badge)
        : m_id(std::move(id))
        , m_bundleIdentifier(std::move(bundleIdentifier))
        , m_name(std::move(name))
        , m_icon(std::move(icon))
        , m_badge(std::move(badge))
    {
    }

    const QString& id() const { return m_id; }
    const QString& bundleIdentifier() const { return m_bundleIdentifier; }
    const QString& name() const { return m_name; }
    const std::optional<QImage>& icon() const { return m_icon; }
    // The badge may change while the record is listed.
    const std::optional<BadgeInfo>& badge() const { return m_badge; }
    void setBadge(std::optional<BadgeInfo> badge) { m_badge = std::move(badge); }

    friend bool operator==(const RunningApp& a, const RunningApp& b)
    {
        return a.m_bundleIdentifier == b.m_bundleIdentifier && a.m_name == b.m_name && a.m_badge == b.m_badge;
    }

private:
    QString m_id;
    QString m_bundleIdentifier;
    QString m_name;
    std::optional<QImage> m_icon;
    std::optional<BadgeInfo> m_badge;
};

} // namespace quorbi
