// The ring window on an X server (QUORBI_TEST_DISPLAY, else DISPLAY): showMenu's own work up to
// and including the map request with the default settings and one ring of eight slots (the
// cached settings and rings, the side, the place, the backdrop grab and the map; budget 6 ms of
// the 16 ms from hot key to panel), the same after a settings change has made the cache stale,
// and the backdrop's blur, made after the map (budget 10 ms).
#include "base/SteadyClock.h"
#include "base/TimerScheduler.h"
#include "model/AppMigrationPlan.h"
#include "model/MenuRepository.h"
#include "model/Ring.h"
#include "model/RingRepository.h"
#include "model/SettingsRepository.h"
#include "model/Shortcut.h"
#include "model/ShortcutRepository.h"
#include "platform/log/Logger.h"
#include "platform/store/ModelContainer.h"
#include "platform/x11/RawInput.h"
#include "platform/x11/WindowActivation.h"
#include "platform/x11/XConnection.h"
#include "radial/RingBackdrop.h"
#include "radial/RingPanel.h"
#include "radial/RingWindowPlatform.h"
#include "radial/WindowManager.h"
#include "services/IconCache.h"
#include "support/FakeAppLauncher.h"
#include "support/FakeBadgeMonitor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace quorbi;

namespace {

struct Ring8 {
    Ring8()
        : container(store::ModelContainer::open(dir.filePath(QStringLiteral("default.store")), AppMigrationPlan::plan())
                        .value())
        , settings(container->mainContext())
        , shortcuts(container->mainContext(), iconCache)
        , rings(container->mainContext(), &settings)
        , menus(container->mainContext())
    {
        settings.getSettings();
        Ring::Values ring;
        ring.id = QUuid::createUuid();
        ring.index = 1;
        ring.maxCapacity = 8;
        ring.isVisible = true;
        ring.spacing = 1.0;
        container->mainContext().insert(Ring::create(ring));
        for (int position = 0; position < 8; ++position) {
            Shortcut::Values values;
            values.id = QUuid::createUuid();
            values.name = QStringLiteral("app%1").arg(position);
            values.bundleIdentifier = values.name;
            values.ringIndex = 1;
            values.positionInRing = position;
            container->mainContext().insert(Shortcut::create(values));
        }
        (void)container->mainContext().save();

        connection = x11::XConnection::open();
        rawInput = std::make_unique<x11::RawInput>(connection.get());
        WindowManager::Services services;
        services.settingsRepository = &settings;
        services.shortcutRepository = &shortcuts;
        services.ringRepository = &rings;
        services.appLaunchService = &launcher;
        services.menuRepository = &menus;
        services.badgeMonitor = &badgeMonitor;
        RingWindowPlatform platform;
        platform.connection = connection.get();
        platform.rawInput = rawInput.get();
        platform.scheduler = &scheduler;
        platform.clock = &clock;
        manager = std::make_unique<WindowManager>(services, platform);
        QCoreApplication::processEvents();
        QGuiApplication::sync();
    }

    QTemporaryDir dir;
    IconCache iconCache;
    std::unique_ptr<store::ModelContainer> container;
    SettingsRepository settings;
    ShortcutRepository shortcuts;
    RingRepository rings;
    MenuRepository menus;
    FakeAppLauncher launcher;
    FakeBadgeMonitor badgeMonitor;
    base::TimerScheduler scheduler;
    base::SteadyClock clock;
    std::unique_ptr<x11::XConnection> connection;
    std::unique_ptr<x11::RawInput> rawInput;
    std::unique_ptr<WindowManager> manager;
};

// Made on first use and gone before the application object.
std::unique_ptr<Ring8> g_ring;

Ring8& ring()
{
    if (!g_ring)
        g_ring = std::make_unique<Ring8>();
    return *g_ring;
}

// Hidden between iterations, with everything the last showing queued handled off the clock.
void hideAndSettle(WindowManager& manager)
{
    manager.hideMenu();
    QCoreApplication::processEvents();
    QGuiApplication::sync();
}

// The X time a hot-key press would carry: the server's time just before the showing.
std::uint32_t pressTime()
{
    static x11::WindowActivation activation(ring().connection.get());
    return activation.serverTime();
}

// One showing as a hot key asks for it, in seconds, until showMenu returns.
double timedShow(WindowManager& manager)
{
    const std::uint32_t time = pressTime();
    QElapsedTimer timer;
    timer.start();
    manager.showMenu(MenuShowSource::standard, time);
    return double(timer.nsecsElapsed()) / 1e9;
}

void showMenuWithCache(benchmark::State& state)
{
    WindowManager& manager = *ring().manager;
    // The first showings fill caches of the toolkit and the server that the program fills once.
    for (int i = 0; i < 20; ++i) {
        manager.showMenu(MenuShowSource::standard, pressTime());
        hideAndSettle(manager);
    }
    for (auto _ : state) {
        state.SetIterationTime(timedShow(manager));
        hideAndSettle(manager);
    }
}
BENCHMARK(showMenuWithCache)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

void showMenuAfterSettingsChange(benchmark::State& state)
{
    WindowManager& manager = *ring().manager;
    for (auto _ : state) {
        manager.invalidateCaches();
        state.SetIterationTime(timedShow(manager));
        hideAndSettle(manager);
    }
}
BENCHMARK(showMenuAfterSettingsChange)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The grab alone, the part of the showing that grows with the panel's area.
void backdropGrab(benchmark::State& state)
{
    WindowManager& manager = *ring().manager;
    const QRect area = manager.menuWindow()->geometry();
    for (auto _ : state) {
        RingBackdrop backdrop;
        QElapsedTimer timer;
        timer.start();
        backdrop.grab(area);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(backdrop.image().constBits());
    }
}
BENCHMARK(backdropGrab)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

void backdropBlur(benchmark::State& state)
{
    WindowManager& manager = *ring().manager;
    manager.showMenu(MenuShowSource::standard, 0);
    const RingBackdrop& grabbed = *manager.menuWindow()->backdrop();
    state.counters["side"] = grabbed.image().width();
    for (auto _ : state) {
        RingBackdrop backdrop;
        backdrop.grab(grabbed.rect());
        QElapsedTimer timer;
        timer.start();
        backdrop.blur();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(backdrop.blurred().constBits());
    }
    hideAndSettle(manager);
}
BENCHMARK(backdropBlur)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    const char* display = std::getenv("QUORBI_TEST_DISPLAY");
    if (display && *display)
        setenv("DISPLAY", display, 1);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "ring_window_bench needs an X server: set DISPLAY or QUORBI_TEST_DISPLAY\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
    log::Logger::setStderrEnabled(false);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorbi"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ring.reset();
    return 0;
}
