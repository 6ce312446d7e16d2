// The Apps page's grid over 2,000 discovered applications: one keystroke in its search field,
// from the text change to the model's filtered and sorted list, the tile model's reset, the
// grid's layout and one paint of the visible tiles. Budget: 16 ms (one frame).
#include "model/AppMigrationPlan.h"
#include "platform/log/Logger.h"
#include "platform/store/ModelContainer.h"
#include "platform/workspace/AppResolver.h"
#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/IconTheme.h"
#include "platform/workspace/Icons.h"
#include "services/AppDiscoveryService.h"
#include "services/IconCache.h"
#include "settings/AppGridView.h"
#include "settings/AppTileModel.h"
#include "settings/CatalogueToolRow.h"
#include "settings/TileGridView.h"
#include "settings/TileSearchField.h"
#include "support/FakeWorkspaceIconProvider.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/SettingsNavigationContext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace quorbi;

namespace {

QString folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

void BM_AppGridKeystrokeOfTwoThousand(benchmark::State& state)
{
    const QString applications = folder() + "/apps/applications";
    QDir().mkpath(applications);
    for (int i = 0; i < 2000; ++i) {
        QFile entry(QStringLiteral("%1/org.example.App%2.desktop").arg(applications).arg(i));
        if (entry.open(QIODevice::WriteOnly))
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1 %2\nExec=true\n")
                            .arg(QChar(u'a' + i % 26))
                            .arg(i)
                            .toUtf8());
    }
    auto container = store::ModelContainer::open(folder() + "/grid.store", AppMigrationPlan::plan()).value();
    IconCache iconCache;
    FakeWorkspaceIconProvider icons;
    SettingsNavigationContext navigation;
    ConfigViewModel::Desktop desktop;
    desktop.desktopEntries = std::make_shared<const workspace::DesktopEntries>(QStringList{applications});
    desktop.icons = std::make_shared<const workspace::Icons>(
        std::make_shared<const workspace::IconTheme>(QStringLiteral("hicolor")));
    desktop.iconProvider = std::shared_ptr<const WorkspaceIconProvider>(&icons, [](const auto*) {});
    desktop.resolver = std::make_shared<const workspace::AppResolver>();
    ConfigViewModel catalogue(container->mainContext(), navigation, desktop, iconCache);
    catalogue.appDiscoveryService().loadApps();
    while (!catalogue.appDiscoveryService().hasLoadedApps())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    AppGridView grid(catalogue, nullptr);
    grid.resize(656, 500);
    grid.show();
    QCoreApplication::processEvents();
    QImage frame(grid.grid()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // Typing "n", then "n b", then clearing: each a different list, as keystrokes give.
    const QStringList texts = {QStringLiteral("n"), QStringLiteral("n b"), QString()};
    int step = 0;
    for (auto _ : state) {
        grid.toolRow()->searchField()->setText(texts[step++ % texts.size()]);
        grid.grid()->doItemsLayout();
        QPainter painter(&frame);
        grid.grid()->viewport()->render(&painter);
    }
    state.counters["tiles"] = static_cast<double>(grid.tiles()->rowCount());
    state.counters["discovered"] = static_cast<double>(catalogue.appDiscoveryService().discoveredApps().size());
}
BENCHMARK(BM_AppGridKeystrokeOfTwoThousand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const QByteArray home = folder().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CONFIG_HOME", home + "/config");
    log::Logger::setStderrEnabled(false);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
