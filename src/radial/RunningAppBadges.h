#pragma once

#include "radial/AppIconLookup.h"
#include "shared/workspace/BadgeInfo.h"
#include "shared/workspace/RunningApp.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace quorbi {

namespace x11 {
class RunningAppsSource;
}

class RingContent;

// The badges of the running applications as the badge monitor last reported them, and the badged
// running applications that no shortcut of the active menu shows, by name, with their icons.
class RunningAppBadges : public QObject {
    Q_OBJECT

public:
    // `runningApps` may be null (no running applications). The content, the source and whatever
    // the lookup reads must outlive the badges.
    RunningAppBadges(const RingContent& content, x11::RunningAppsSource* runningApps, AppIconLookup iconLookup);

    const QHash<QString, BadgeInfo>& badges() const { return m_badges; }
    const QList<RunningApp>& runningAppsWithBadges() const { return m_runningAppsWithBadges; }

    // Keeps the reported badges, then works out the badged applications again.
    void update(const QHash<QString, BadgeInfo>& badges);
    // Badged running applications that no shortcut of the active menu shows, by name.
    void updateVisibleBadges();

signals:
    void badgesChanged();
    void runningAppsWithBadgesChanged();

private:
    const RingContent& m_content;
    QPointer<x11::RunningAppsSource> m_runningApps;
    AppIconLookup m_iconLookup;
    QHash<QString, BadgeInfo> m_badges;
    QList<RunningApp> m_runningAppsWithBadges;
};

} // namespace quorbi
