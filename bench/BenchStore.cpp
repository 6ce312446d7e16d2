/*
 * Builds the data that the settings benchmarks run on: a store with its repositories and services,
 * filled with menus, rings and shortcuts, and a folder of application entries. The repositories
 * work on the container's one main context, so records inserted there directly reach the file with
 * the same save. For a catalogue, the entries are written first, desktop() is then pointed at
 * their folder, and discoverApps() runs the event loop until they are loaded.
 */
#include "BenchStore.h"

#include "model/AppMigrationPlan.h"
#include "platform/workspace/AppResolver.h"
#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/IconTheme.h"
#include "platform/workspace/Icons.h"
#include "services/AppDiscoveryService.h"

#include <QCoreApplication>
#include <QFile>

#include <vector>

namespace quorbi::bench {

// Members are initialised in the order the header declares them, not the order written here. The
// container must come before everything that calls context(), settings before rings, and shortcuts
// before websites and files.
BenchStore::BenchStore(const QString& path, const base::WallClock& clock, QString homeDirectory)
    : container(store::ModelContainer::open(path, AppMigrationPlan::plan()).value())
    , settings(context())
    , shortcuts(context(), iconCache)
    , rings(context(), &settings)
    , menus(context())
    , websites(context(), shortcuts)
    , commands(context())
    , files(context(), shortcuts)
    , service(context(), icons, iconCache, clock, std::move(homeDirectory))
    , seeder(iconCache)
{
}

std::shared_ptr<SettingsViewModel> BenchStore::newSettingsModel()
{
    return SettingsViewModel::create({settings, shortcuts, rings, seeder, launcher, service, windows, login, updates,
                                      context(), scheduler, iconCache});
}

ConfigViewModel::Desktop BenchStore::desktop(const QStringList& applicationFolders)
{
    ConfigViewModel::Desktop made;
    made.desktopEntries = std::make_shared<const workspace::DesktopEntries>(applicationFolders);
    made.icons = std::make_shared<const workspace::Icons>(
        std::make_shared<const workspace::IconTheme>(QStringLiteral("hicolor")));
    // The store outlives every catalogue made over it, so the provider is lent, not shared.
    made.iconProvider = std::shared_ptr<const WorkspaceIconProvider>(&icons, [](const auto*) {});
    made.resolver = std::make_shared<const workspace::AppResolver>();
    return made;
}

void BenchStore::fillFiveMenus(int ringsPerMenu, const QStringList& hotkeys)
{
    settings.getSettings();
    std::vector<QUuid> menuIds;
    for (int m = 0; m < 5; ++m) {
        menuIds.push_back(QUuid::createUuid());
        context().insert(Menu::create({menuIds.back(), QStringLiteral("Menu %1").arg(m), m, m == 0, std::nullopt}));
        for (int r = 1; r <= ringsPerMenu; ++r)
            context().insert(
                Ring::create({QUuid::createUuid(), r, 150.0 + 80 * r, 40, true, 0, false, menuIds.back(), 1.0, 1.0}));
    }
    for (int i = 0; i < 1000; ++i) {
        Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.name = QStringLiteral("Shortcut %1").arg(i);
        values.bundleIdentifier = QStringLiteral("org.example.App%1").arg(i);
        // Shortcut 250 lands in menu 1 (250 / 200), on ring 1 + 6 % 5 = 2, at position 10. Ring
        // indexes run from 1 to 5 whatever ringsPerMenu is, so each shortcut has a ring record
        // only with five or more rings per menu.
        values.ringIndex = 1 + (i / 40) % 5;
        values.positionInRing = i % 40;
        values.menuId = menuIds[static_cast<std::size_t>(i / 200)];
        // Shortcuts past the end of the list get no key. Up to 200 keys stay within the first
        // menu.
        if (i < hotkeys.size())
            values.hotkey = hotkeys[i];
        context().insert(Shortcut::create(values));
    }
    // A store that was not filled would be measured empty.
    if (const auto saved = context().save(); !saved)
        qFatal("The benchmark store could not be filled: %s", qPrintable(saved.error().localizedDescription()));
}

void writeApplications(const QString& folder, int count)
{
    // QFile does not create missing folders, so the path has to exist before the first entry is
    // opened.
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        // Entry 27 becomes org.example.App27.desktop with the name "Application b 27", as 27 % 26
        // = 1. The changing letter spreads the names over the alphabet for sorting and searching.
        QFile entry(QStringLiteral("%1/org.example.App%2.desktop").arg(folder).arg(i));
        if (entry.open(QIODevice::WriteOnly))
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1 %2\nExec=true\n")
                            .arg(QChar(u'a' + i % 26))
                            .arg(i)
                            .toUtf8());
    }
}

void discoverApps(ConfigViewModel& catalogue)
{
    catalogue.appDiscoveryService().loadApps();
    // The state is asked for again after each pass of events, without a time limit.
    while (!catalogue.appDiscoveryService().hasLoadedApps())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

} // namespace quorbi::bench
