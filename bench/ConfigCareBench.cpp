// The configuration-care services at the sizes their budgets are stated for: a store with
// 1,000 shortcuts exported to ~/.quorbirc (50 ms), imported and applied into an empty store and
// over the store that holds it (200 ms each), snapshot export (50 ms) and restore (200 ms), and
// a drain of 10,000 log entries holding 500 errors into a full 500-line diagnostics file (50 ms).
#include "BenchRecords.h"
#include "BenchStore.h"
#include "model/AppMigrationPlan.h"
#include "platform/log/LogStore.h"
#include "platform/log/Logger.h"
#include "platform/store/ModelContainer.h"
#include "services/DataBackupService.h"
#include "services/DiagnosticsLogService.h"
#include "shared/AppLogger.h"
#include "support/FakeWallClock.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

using namespace quorbi;
using bench::BenchStore;

namespace {

// Adds to the shared bench records one menu and 20 each of web sites, commands and files, then
// saves once. The menu's id is made first because the rings and shortcuts refer to it.
void fill(BenchStore& store)
{
    store::ModelContext& context = store.context();
    store.settings.getSettings();
    const QUuid menuId = QUuid::createUuid();
    context.insert(Menu::create({menuId, "Main Menu", 0, true, QStringLiteral("⌘1")}));
    for (int ring = 1; ring <= bench::ringCount; ++ring)
        context.insert(bench::makeBenchRing(ring, menuId));
    const QByteArray icon = bench::benchIcon();
    for (int i = 0; i < bench::shortcutCount; ++i)
        context.insert(bench::makeBenchShortcut(i, menuId, icon));
    for (int i = 0; i < 20; ++i) {
        context.insert(SavedWebsite::create({QUuid::createUuid(), QStringLiteral("Site %1").arg(i),
                                             QStringLiteral("https://site%1.example").arg(i), std::nullopt, icon,
                                             std::nullopt, std::nullopt}));
        context.insert(SavedTerminalCommand::create(
            {QUuid::createUuid(), QStringLiteral("cmd %1").arg(i), "htop", std::nullopt, std::nullopt}));
        context.insert(SavedFile::create({QUuid::createUuid(), QStringLiteral("file %1").arg(i),
                                          QStringLiteral("/home/u/%1.txt").arg(i), std::nullopt}));
    }
    // There is no benchmark state here to report through, so a failed save ends the program rather
    // than letting a store without its records be measured.
    if (!context.save())
        std::abort();
}

void BM_ExportConfig(benchmark::State& state)
{
    // Log lines written to stderr during the rounds would add terminal or file output to the
    // figures.
    log::Logger::setStderrEnabled(false);
    QTemporaryDir dir;
    FakeWallClock clock;
    // The temporary folder is also the home directory, so the exported configuration file lands
    // there and not in the real home.
    BenchStore store(dir.filePath("source.store"), clock, dir.path());
    fill(store);
    auto settings = store.settings.getSettings();
    // From here on every export backs up and prunes.
    if (!store.service.exportConfig(*settings)) {
        state.SkipWithError("export failed");
        return;
    }
    for (auto _ : state) {
        // Moves the fake clock on before each export, so that no two rounds work at the same time
        // of day.
        clock.advance(1000);
        if (!store.service.exportConfig(*settings)) {
            state.SkipWithError("export failed");
            break;
        }
    }
}
BENCHMARK(BM_ExportConfig)->Unit(benchmark::kMillisecond);

void BM_ImportAndApplyIntoAnEmptyStore(benchmark::State& state)
{
    log::Logger::setStderrEnabled(false);
    QTemporaryDir dir;
    FakeWallClock clock;
    {
        // The source store lives only in this block. What the rounds need from it is the exported
        // file, which stays in the temporary folder.
        BenchStore source(dir.filePath("source.store"), clock, dir.path());
        fill(source);
        if (!source.service.exportConfig(*source.settings.getSettings())) {
            state.SkipWithError("export failed");
            return;
        }
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The target gets the same home directory as the source, which is how importConfig() finds
        // the exported file. Its own store file is new in each round, so the configuration is
        // applied to a store without earlier shortcuts.
        auto target =
            std::make_unique<BenchStore>(dir.filePath(QStringLiteral("target-%1.store").arg(run++)), clock, dir.path());
        auto settings = target->settings.getSettings();
        state.ResumeTiming();

        auto config = target->service.importConfig();
        // The import is tested first, so value() is reached only when there is a configuration to
        // apply.
        if (!config || !target->service.applyConfig(config.value(), *settings)) {
            state.SkipWithError("import or apply failed");
            break;
        }

        state.PauseTiming();
        // Held by pointer so that the store can be closed here, while the clock is paused.
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportAndApplyIntoAnEmptyStore)->Unit(benchmark::kMillisecond);

void BM_ImportAndApplyOverTheSameStore(benchmark::State& state)
{
    log::Logger::setStderrEnabled(false);
    QTemporaryDir dir;
    FakeWallClock clock;
    BenchStore store(dir.filePath("source.store"), clock, dir.path());
    fill(store);
    auto settings = store.settings.getSettings();
    // The file is written from this very store, so its records carry ids the store already holds.
    // That makes applying it a different case from filling an empty store.
    if (!store.service.exportConfig(*settings)) {
        state.SkipWithError("export failed");
        return;
    }
    for (auto _ : state) {
        auto config = store.service.importConfig();
        if (!config || !store.service.applyConfig(config.value(), *settings)) {
            state.SkipWithError("import or apply failed");
            break;
        }
    }
}
BENCHMARK(BM_ImportAndApplyOverTheSameStore)->Unit(benchmark::kMillisecond);

void BM_SnapshotExport(benchmark::State& state)
{
    log::Logger::setStderrEnabled(false);
    QTemporaryDir dir;
    FakeWallClock clock;
    BenchStore store(dir.filePath("source.store"), clock, dir.path());
    fill(store);
    // Works on any context it is given and keeps its snapshots in a folder of its own, apart from
    // the store file.
    DataBackupService backups(clock, dir.filePath("Backups"));
    for (auto _ : state) {
        clock.advance(1000);
        if (!backups.exportData(store.context())) {
            state.SkipWithError("snapshot failed");
            break;
        }
    }
}
BENCHMARK(BM_SnapshotExport)->Unit(benchmark::kMillisecond);

void BM_SnapshotRestoreIntoAnEmptyStore(benchmark::State& state)
{
    log::Logger::setStderrEnabled(false);
    QTemporaryDir dir;
    FakeWallClock clock;
    DataBackupService backups(clock, dir.filePath("Backups"));
    // Stays empty if the export fails. The rounds check it before using it, so a failed snapshot
    // is reported as a failed restore.
    std::optional<QString> snapshot;
    {
        BenchStore source(dir.filePath("source.store"), clock, dir.path());
        fill(source);
        snapshot = backups.exportData(source.context());
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto container = store::ModelContainer::open(dir.filePath(QStringLiteral("fresh-%1.store").arg(run++)),
                                                     AppMigrationPlan::plan());
        state.ResumeTiming();
        // The order of the tests matters: the snapshot and the container are dereferenced in the
        // last one, after both are known to be there.
        if (!snapshot || !container || !backups.importData(*snapshot, container.value()->mainContext())) {
            state.SkipWithError("restore failed");
            break;
        }
        state.PauseTiming();
        // Destroys the container inside the result, so closing the store is not timed.
        container.value().reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SnapshotRestoreIntoAnEmptyStore)->Unit(benchmark::kMillisecond);

void BM_DrainIntoAFullDiagnosticsFile(benchmark::State& state)
{
    QTemporaryDir dir;
    FakeWallClock clock;
    log::LogStore logStore(20000, 1000);
    const QString settingsPath = dir.filePath("defaults.ini");
    DiagnosticsLogService::Options options;
    options.folder = dir.filePath("Diagnostics");
    // The service is given plain pointers to the clock and the log store. Both are declared before
    // it and so outlive it.
    options.clock = &clock;
    options.logStore = &logStore;
    // Each call opens the INI file in the temporary folder, which keeps the user's own settings
    // out of the run. The path is captured by value.
    options.settings = [settingsPath] { return std::make_unique<QSettings>(settingsPath, QSettings::IniFormat); };
    // Without a loop of its own, the service leaves draining to the explicit drainNow() calls, and
    // no background drain can empty the log before the timed one.
    options.startDrainLoop = false;
    DiagnosticsLogService service(options);

    QDateTime date = QDateTime::currentDateTimeUtc().addDays(-1);
    // The date is captured by reference and keeps advancing over all fills, so each batch is newer
    // than the one drained before it. A batch covers 10 seconds, so the dates starting one day
    // back reach the present only after 8,640 batches.
    const auto fillLog = [&] {
        for (int i = 0; i < 10000; ++i) {
            date = date.addMSecs(1);
            // True for 0, 20, 40 and so on up to 9980, which makes 500 errors in 10,000 entries.
            const bool failure = i % 20 == 0;
            logStore.append({date, failure ? log::LogLevel::Error : log::LogLevel::Info, AppLogger::subsystem,
                             QStringLiteral("config"),
                             QStringLiteral("Message %1 about https://example.org/x?token=abc").arg(i)});
        }
    };
    fillLog();
    service.drainNow(); // the file now holds 500 lines
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the batch already drained, so each round finds exactly the 10,000 new entries.
        logStore.clear();
        fillLog();
        state.ResumeTiming();
        service.drainNow();
    }
}
BENCHMARK(BM_DrainIntoAFullDiagnosticsFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
