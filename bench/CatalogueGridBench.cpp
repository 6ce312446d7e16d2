// The Apps page's grid over 2,000 discovered applications: one keystroke in its search field,
// from the text change to the model's filtered and sorted list, the tile model's reset, the
// grid's layout and one paint of the visible tiles. Budget: 16 ms (one frame).
#include "BenchMain.h"
#include "BenchStore.h"
#include "services/AppDiscoveryService.h"
#include "settings/catalogue/AppGridView.h"
#include "settings/catalogue/AppTileModel.h"
#include "settings/catalogue/CatalogueToolRow.h"
#include "settings/catalogue/TileGridView.h"
#include "settings/catalogue/TileSearchField.h"
#include "viewmodels/ConfigViewModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

using namespace quorbi;
using bench::scratchFolder;

namespace {

void BM_AppGridKeystrokeOfTwoThousand(benchmark::State& state)
{
    const QString applications = scratchFolder() + "/apps/applications";
    bench::writeApplications(applications, 2000);
    bench::BenchStore store(scratchFolder() + "/grid.store");
    ConfigViewModel catalogue(store.context(), store.navigation, store.desktop({applications}), store.iconCache);
    bench::discoverApps(catalogue);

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
    bench::useScratchHome();
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
