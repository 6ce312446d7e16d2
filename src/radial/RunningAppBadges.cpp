/*
 * Keeps the last reported badges and derives from them a sorted list of running applications
 * absent from the content's shortcuts. The derivation reads only stored badges, so it can be
 * repeated without a new report when the shortcuts or the running applications change.
 */
#include "radial/RunningAppBadges.h"

#include "platform/x11/RunningAppsSource.h"
#include "radial/RingContent.h"

#include <QCollator>
#include <QImage>
#include <QSet>

#include <algorithm>

namespace quorbi {

RunningAppBadges::RunningAppBadges(const RingContent& content, x11::RunningAppsSource* runningApps,
                                   AppIconLookup iconLookup)
    : m_content(content)
    , m_runningApps(runningApps)
    , m_iconLookup(std::move(iconLookup))
{
}

void RunningAppBadges::update(const QHash<QString, BadgeInfo>& badges)
{
    m_badges = badges;
    // Receivers of this signal see the new badges but still the previous application list, which
    // is replaced in the next step.
    emit badgesChanged();
    updateVisibleBadges();
}

void RunningAppBadges::updateVisibleBadges()
{
    QSet<QString> shown;
    for (const auto& shortcut : m_content.shortcuts()) {
        if (const auto id = shortcut->bundleIdentifier())
            shown.insert(*id);
    }
    // A null or destroyed source gives an empty list, and so an empty result.
    const QList<x11::RunningApplication> running =
        m_runningApps ? m_runningApps->runningApplications() : QList<x11::RunningApplication>();

    QList<RunningApp> apps;
    for (auto badge = m_badges.cbegin(); badge != m_badges.cend(); ++badge) {
        const QString& id = badge.key();
        if (shown.contains(id))
            continue;
        // The first entry with this identifier decides: if it is not regular, the badge is
        // skipped.
        const auto app = std::find_if(running.begin(), running.end(),
                                      [&](const x11::RunningApplication& a) { return a.bundleIdentifier == id; });
        if (app == running.end() || !app->isRegular)
            continue;
        // Missing or undecodable icon data leaves this empty; the application is still listed.
        std::optional<QImage> icon;
        if (const auto data = m_iconLookup(id)) {
            QImage image = QImage::fromData(*data);
            if (!image.isNull())
                icon = std::move(image);
        }
        apps.append(RunningApp(id, id, app->localizedName.value_or(id), std::move(icon), badge.value()));
    }
    // Names in the order a person reading them expects, case aside; equal names keep their order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(), [&](const RunningApp& a, const RunningApp& b) {
        return collator.compare(a.name(), b.name()) < 0;
    });
    // Replaced in one step once sorted, then announced even if nothing differs.
    m_runningAppsWithBadges = std::move(apps);
    emit runningAppsWithBadgesChanged();
}

} // namespace quorbi
