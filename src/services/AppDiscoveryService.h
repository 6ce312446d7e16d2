#pragma once

#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/Icons.h"
#include "shared/workspace/DiscoveredApp.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <vector>

namespace quorbi {

// The installed applications the settings window offers: a scan of the desktop entries run on
// a worker thread, published on the GUI thread. When loads overlap, only the newest request's
// result is published.
class AppDiscoveryService : public QObject {
    Q_OBJECT
public:
    AppDiscoveryService(std::shared_ptr<const workspace::DesktopEntries> entries,
                        std::shared_ptr<const workspace::Icons> icons, QObject* parent = nullptr);

    const std::vector<DiscoveredApp>& discoveredApps() const { return m_discoveredApps; }
    bool isLoading() const { return m_isLoading; }
    bool hasLoadedApps() const { return m_hasLoadedApps; }

    // isLoading on, then (later, on the GUI thread) the list, the loaded flag, isLoading off.
    void loadApps();

    std::vector<DiscoveredApp> filteredApps(const QString& searchText, bool hideUsed,
                                            const QSet<QString>& usedBundleIdentifiers) const;

    // Every application a menu shows, with its 128 x 128 icon, sorted by name. An icon file is
    // rendered once per scan however many entries name it. Any thread.
    static std::vector<DiscoveredApp> scanInstalledApplications(const workspace::DesktopEntries& entries,
                                                                const workspace::Icons& icons);

signals:
    void discoveredAppsChanged();
    void isLoadingChanged();

private:
    void setLoading(bool loading);

    std::shared_ptr<const workspace::DesktopEntries> m_entries;
    std::shared_ptr<const workspace::Icons> m_icons;
    std::vector<DiscoveredApp> m_discoveredApps;
    bool m_isLoading = false;
    bool m_hasLoadedApps = false;
    quint64 m_newestRequest = 0;
};

} // namespace quorbi
