/*
 * Scans the desktop entries on a worker and hands the finished list back to the service, which
 * publishes it and filters it on request. The scan is static and touches no member, so the worker
 * shares only the entries and icons with the service.
 */
#include "services/AppDiscoveryService.h"

#include "base/WorkerTask.h"

#include "services/CatalogueOrder.h"

#include <QFileInfo>
#include <QHash>
#include <QUrl>

namespace quorbi {

AppDiscoveryService::AppDiscoveryService(std::shared_ptr<const workspace::DesktopEntries> entries,
                                         std::shared_ptr<const workspace::Icons> icons, QObject* parent)
    : QObject(parent)
    , m_entries(std::move(entries))
    , m_icons(std::move(icons))
{
}

void AppDiscoveryService::loadApps()
{
    // Numbers this load, so that its result can be recognised as outdated if another load starts
    // before it ends.
    const quint64 request = ++m_newestRequest;
    setLoading(true);
    // The worker's copies of the shared pointers keep the entries and icons alive even if the
    // service is destroyed during the scan.
    base::runOnWorker(
        this, [entries = m_entries, icons = m_icons] { return scanInstalledApplications(*entries, *icons); },
        [this, request](std::vector<DiscoveredApp> apps) {
            // An outdated result leaves isLoading on, since the newer load is still to answer and
            // will clear it.
            if (request != m_newestRequest)
                return;
            m_discoveredApps = std::move(apps);
            emit discoveredAppsChanged();
            m_hasLoadedApps = true;
            setLoading(false);
        });
}

std::vector<DiscoveredApp> AppDiscoveryService::filteredApps(const QString& searchText, bool hideUsed,
                                                             const QSet<QString>& usedBundleIdentifiers) const
{
    return CatalogueOrder::filtered(m_discoveredApps, searchText, hideUsed, usedBundleIdentifiers,
                                    [](const DiscoveredApp& app) { return app.bundleIdentifier(); });
}

std::vector<DiscoveredApp> AppDiscoveryService::scanInstalledApplications(const workspace::DesktopEntries& entries,
                                                                          const workspace::Icons& icons)
{
    constexpr int size = workspace::Icons::iconSize;
    QHash<QString, std::optional<QByteArray>> rendered; // icon file -> its PNG, once per scan
    std::vector<DiscoveredApp> apps;
    for (const workspace::DesktopEntry& entry : entries.scan()) {
        std::optional<QByteArray> iconData;
        if (const auto file = icons.theme().lookup(entry.icon, size)) {
            // A failed rendering is remembered as well, so an unreadable icon file is not tried
            // again for the next entry naming it.
            auto known = rendered.find(*file);
            if (known == rendered.end()) {
                const auto image = workspace::Icons::loadImage(*file, size);
                known =
                    rendered.insert(*file, image ? workspace::Icons::resizedPNGData(*image, size, size) : std::nullopt);
            }
            iconData = known.value();
        }
        // Reached when the theme has no such icon or its file could not be rendered; if this fails
        // too, the application is listed without icon data.
        if (!iconData) {
            if (const auto image = icons.imageForPath(entry.filePath, size))
                iconData = workspace::Icons::resizedPNGData(*image, size, size);
        }
        QString name = entry.name;
        // Cuts the 8 characters of ".desktop": "editor.desktop" becomes "editor".
        if (name.isEmpty())
            name = QFileInfo(entry.filePath).fileName().chopped(8);
        apps.emplace_back(name, entry.id, QUrl::fromLocalFile(entry.filePath), std::move(iconData));
    }
    CatalogueOrder::sortByName(apps);
    return apps;
}

void AppDiscoveryService::setLoading(bool loading)
{
    m_isLoading = loading;
    emit isLoadingChanged();
}

} // namespace quorbi
