// The program as a user starts it, on the test X server with a session bus, a tray watcher and
// openbox of its own (bench/desktop-session sets up the server and a compositor; without it,
// QUORBI_TEST_DISPLAY or DISPLAY names the server). Each repetition is one program start, made
// on an empty home (first) or on the home an earlier start left (later); min, median and max are
// reported.
// - Start: the time column is exec → tray item registered (budget 200 ms); the counters are
//   exec → launch ring mapped (mapped_ms), exec → idle (idle_ms: the start of the first 300 ms
//   in which all threads together used at most 2 ms of CPU, read from
//   /proc/PID/task/*/schedstat) and the CPU used until then (cpu_ms).
// - Memory: VmRSS after start, one show and hide of the ring and 5 s idle (idle_MB), then after
//   50 and 100 more show-hide cycles (after50_MB, after100_MB), with RssAnon beside each; the
//   time column is the wall time of the 100 cycles.
// - HotkeyToMapped: bench/HotkeyMapProbe against the idle program, 50 presses; its min, median
//   and max become the counters.
#include "support/ProgramSession.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr qint64 idleWindowNs = 300'000'000;
constexpr qint64 idleCpuNs = 2'000'000;
constexpr int guardMs = 30000;

QByteArray display()
{
    const QByteArray test = qgetenv("QUORBI_TEST_DISPLAY");
    return test.isEmpty() ? qgetenv("DISPLAY") : test;
}

double minimum(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The CPU time all threads of a process used so far. A thread that ended keeps the last time
// it was seen with, so the sum never goes back.
class CpuReader {
public:
    explicit CpuReader(qint64 pid)
        : m_folder(QStringLiteral("/proc/%1/task").arg(pid))
    {
    }

    qint64 totalNs()
    {
        const QStringList tasks = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks) {
            QFile file(m_folder + u'/' + task + QStringLiteral("/schedstat"));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const qint64 ns = file.readAll().split(' ').value(0).toLongLong();
            qint64& seen = m_byTask[task.toInt()];
            seen = std::max(seen, ns);
        }
        qint64 sum = 0;
        for (const auto& [task, ns] : m_byTask)
            sum += ns;
        return sum;
    }

private:
    QString m_folder;
    std::map<int, qint64> m_byTask;
};

// Finds when a process went idle: samples its CPU time every 10 ms and reports the start of the
// first 300 ms window with at most 2 ms of CPU in it.
class IdleFinder {
public:
    IdleFinder(qint64 pid, const QElapsedTimer& since)
        : m_cpu(pid)
        , m_since(since)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        sample();
        m_timer.start(10);
    }

    bool found() const { return m_idleAtNs.has_value(); }
    qint64 idleAtNs() const { return m_idleAtNs.value_or(0); }
    qint64 cpuUntilIdleNs() const { return m_cpuAtIdleNs; }

private:
    void sample()
    {
        m_samples.push_back({m_since.nsecsElapsed(), m_cpu.totalNs()});
        const Sample& last = m_samples.back();
        while (!m_idleAtNs && m_first < m_samples.size() && last.atNs - m_samples[m_first].atNs >= idleWindowNs) {
            const Sample& start = m_samples[m_first];
            if (last.cpuNs - start.cpuNs <= idleCpuNs) {
                m_idleAtNs = start.atNs;
                m_cpuAtIdleNs = start.cpuNs;
                m_timer.stop();
            }
            ++m_first;
        }
    }

    struct Sample {
        qint64 atNs = 0;
        qint64 cpuNs = 0;
    };
    CpuReader m_cpu;
    const QElapsedTimer& m_since;
    QTimer m_timer;
    std::vector<Sample> m_samples;
    std::size_t m_first = 0;
    std::optional<qint64> m_idleAtNs;
    qint64 m_cpuAtIdleNs = 0;
};

// The top-level windows of one process being mapped and unmapped, as the X server reports them
// to the root: with a window manager that is the frame around the program's window. The time of
// an event is taken when it arrives, before any look-up.
class MapWatcher {
public:
    explicit MapWatcher(const QByteArray& screen)
    {
        m_connection = xcb_connect(screen.constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = atom("_NET_WM_PID");
        xcb_flush(m_connection);
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { read(); });
    }
    ~MapWatcher()
    {
        m_notifier.reset();
        xcb_disconnect(m_connection);
    }

    bool isConnected() const { return !xcb_connection_has_error(m_connection); }
    // Watches `pid` from now on; times are taken on `since`.
    void watch(qint64 pid, const QElapsedTimer* since)
    {
        m_pid = pid;
        m_since = since;
        m_ours.clear();
        m_firstMapNs.reset();
        m_maps = m_unmaps = 0;
    }
    std::optional<qint64> firstMapNs() const { return m_firstMapNs; }
    int maps() const { return m_maps; }
    int unmaps() const { return m_unmaps; }

private:
    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    std::optional<qint64> pidOf(xcb_window_t window)
    {
        auto* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::optional<qint64> pid;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }

    // The window itself, or one of its children when it is a window manager's frame.
    bool belongsToWatched(xcb_window_t window)
    {
        if (pidOf(window) == m_pid)
            return true;
        auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        bool ours = false;
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree) && !ours; ++i)
                ours = pidOf(children[i]) == m_pid;
        }
        std::free(tree);
        return ours;
    }

    void read()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const qint64 atNs = m_since ? m_since->nsecsElapsed() : 0;
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && m_pid) {
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                if (m_ours.count(window) || belongsToWatched(window)) {
                    m_ours.insert(window);
                    if (!m_firstMapNs)
                        m_firstMapNs = atNs;
                    ++m_maps;
                }
            } else if (type == XCB_UNMAP_NOTIFY && m_pid) {
                if (m_ours.count(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window))
                    ++m_unmaps;
            }
            std::free(event);
        }
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    std::unique_ptr<QSocketNotifier> m_notifier;
    qint64 m_pid = 0;
    const QElapsedTimer* m_since = nullptr;
    std::set<xcb_window_t> m_ours;
    std::optional<qint64> m_firstMapNs;
    int m_maps = 0;
    int m_unmaps = 0;
};

struct StartFigures {
    double trayMs = 0;
    double mappedMs = 0;
    double idleMs = 0;
    double cpuMs = 0;
};

// One session with openbox on the benchmark's display and the map watcher on it.
struct Desktop {
    explicit Desktop(const QByteArray& screen)
        : session(screen, QStringLiteral(QUORBI_PROGRAM))
        , windows(screen)
    {
    }

    QString prepare()
    {
        if (!windows.isConnected())
            return QStringLiteral("cannot connect to the X server");
        if (QString problem = session.prepare(); !problem.isEmpty())
            return problem;
        return session.startWindowManager();
    }

    // Starts the program once more and waits until its tray item registered, its launch ring
    // is mapped and it went idle. Nothing when one of these did not happen.
    std::optional<StartFigures> start()
    {
        session.watcher().clear();
        QElapsedTimer since;
        windows.watch(0, &since);
        session.watcher().restart();
        since.start();
        session.launch();
        const qint64 pid = session.programPid(index);
        windows.watch(pid, &since);
        IdleFinder idle(pid, since);
        const bool done = ProgramSession::pumpUntil(
            [&] { return !session.watcher().registrations().empty() && windows.firstMapNs() && idle.found(); },
            guardMs);
        if (!done)
            return std::nullopt;
        ++index;
        StartFigures figures;
        figures.trayMs = double(session.watcher().registrations().front().elapsedNs) / 1e6;
        figures.mappedMs = double(*windows.firstMapNs()) / 1e6;
        figures.idleMs = double(idle.idleAtNs()) / 1e6;
        figures.cpuMs = double(idle.cpuUntilIdleNs()) / 1e6;
        return figures;
    }

    qint64 pid() { return session.programPid(index - 1); }

    void stop()
    {
        int status = 0;
        session.terminate(index - 1, &status);
    }

    // Presses `keys` and waits for the ring to be mapped (or unmapped) once more.
    bool press(const QString& keys, bool toMapped)
    {
        const int before = toMapped ? windows.maps() : windows.unmaps();
        if (!session.xdotool({QStringLiteral("key"), keys}))
            return false;
        return ProgramSession::pumpUntil([&] { return (toMapped ? windows.maps() : windows.unmaps()) > before; },
                                         10000);
    }

    bool showAndHide() { return press(QStringLiteral("alt+space"), true) && press(QStringLiteral("Escape"), false); }

    ProgramSession session;
    MapWatcher windows;
    int index = 0;
};

// A value of /proc/PID/status in megabytes.
double statusMegabytes(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void idleFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    ProgramSession::pumpUntil([&] { return waited.elapsed() >= ms; }, ms + 1000);
}

// Gets a desktop ready and, for a later start, makes the store with a first start.
std::unique_ptr<Desktop> prepareDesktop(benchmark::State& state, bool laterStart)
{
    const QByteArray screen = display();
    if (screen.isEmpty()) {
        state.SkipWithError("no X server (QUORBI_TEST_DISPLAY or DISPLAY)");
        return nullptr;
    }
    auto desktop = std::make_unique<Desktop>(screen);
    if (const QString problem = desktop->prepare(); !problem.isEmpty()) {
        state.SkipWithError(problem.toStdString().c_str());
        return nullptr;
    }
    if (laterStart) {
        if (!desktop->start()) {
            state.SkipWithError("the first start did not finish");
            return nullptr;
        }
        desktop->stop();
    }
    return desktop;
}

void BM_Start(benchmark::State& state, bool laterStart)
{
    for (auto _ : state) {
        auto desktop = prepareDesktop(state, laterStart);
        if (!desktop)
            return;
        const auto figures = desktop->start();
        if (!figures) {
            state.SkipWithError("the program did not register its tray item, map its ring and go idle");
            return;
        }
        desktop->stop();
        state.SetIterationTime(figures->trayMs / 1e3);
        state.counters["mapped_ms"] = figures->mappedMs;
        state.counters["idle_ms"] = figures->idleMs;
        state.counters["cpu_ms"] = figures->cpuMs;
    }
}

void BM_Memory(benchmark::State& state, bool laterStart)
{
    for (auto _ : state) {
        auto desktop = prepareDesktop(state, laterStart);
        if (!desktop)
            return;
        if (!desktop->start()) {
            state.SkipWithError("the program did not start");
            return;
        }
        const qint64 pid = desktop->pid();
        if (!desktop->press(QStringLiteral("Escape"), false) || !desktop->showAndHide()) {
            state.SkipWithError("the ring did not show and hide");
            return;
        }
        idleFor(5000);
        state.counters["idle_MB"] = statusMegabytes(pid, "VmRSS");
        state.counters["idle_anon_MB"] = statusMegabytes(pid, "RssAnon");

        // The time column: the cycles alone, without the rests.
        qint64 cyclingNs = 0;
        QElapsedTimer cycles;
        cycles.start();
        for (int cycle = 1; cycle <= 100; ++cycle) {
            if (!desktop->showAndHide()) {
                state.SkipWithError("the ring did not show and hide");
                return;
            }
            if (cycle == 50 || cycle == 100) {
                cyclingNs += cycles.nsecsElapsed();
                // The same rest as before the first reading.
                idleFor(5000);
                const std::string name = "after" + std::to_string(cycle);
                state.counters[name + "_MB"] = statusMegabytes(pid, "VmRSS");
                state.counters[name + "_anon_MB"] = statusMegabytes(pid, "RssAnon");
                cycles.restart();
            }
        }
        state.SetIterationTime(double(cyclingNs) / 1e9);
        desktop->stop();
    }
}

// "min A ms, median B ms, max C ms" from the probe's last line.
std::optional<std::array<double, 3>> probeFigures(const QByteArray& output)
{
    const QRegularExpression pattern(QStringLiteral("min ([0-9.]+) ms, median ([0-9.]+) ms, max ([0-9.]+) ms"));
    const auto match = pattern.match(QString::fromLocal8Bit(output));
    if (!match.hasMatch())
        return std::nullopt;
    return std::array<double, 3>{match.captured(1).toDouble(), match.captured(2).toDouble(),
                                 match.captured(3).toDouble()};
}

void BM_HotkeyToMapped(benchmark::State& state)
{
    for (auto _ : state) {
        auto desktop = prepareDesktop(state, true);
        if (!desktop)
            return;
        if (!desktop->start() || !desktop->press(QStringLiteral("Escape"), false)) {
            state.SkipWithError("the program did not start and hide its ring");
            return;
        }
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display()));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(QUORBI_HOTKEY_PROBE), {QStringLiteral("--runs"), QStringLiteral("50")});
        probe.waitForFinished(300000);
        const QByteArray output = probe.readAllStandardOutput();
        desktop->stop();
        const auto figures = probeFigures(output);
        if (!figures) {
            state.SkipWithError(("the probe failed: " + probe.readAllStandardError()).constData());
            return;
        }
        state.SetIterationTime((*figures)[1] / 1e3);
        state.counters["min_ms"] = (*figures)[0];
        state.counters["median_ms"] = (*figures)[1];
        state.counters["max_ms"] = (*figures)[2];
    }
}

void registerBenchmarks()
{
    const auto starts = [](benchmark::internal::Benchmark* b, int repetitions) {
        b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true)
            ->ComputeStatistics("min", minimum)
            ->ComputeStatistics("max", maximum);
    };
    starts(benchmark::RegisterBenchmark("Start/first", BM_Start, false), 10);
    starts(benchmark::RegisterBenchmark("Start/later", BM_Start, true), 10);
    starts(benchmark::RegisterBenchmark("Memory/first", BM_Memory, false), 3);
    starts(benchmark::RegisterBenchmark("Memory/later", BM_Memory, true), 3);
    starts(benchmark::RegisterBenchmark("HotkeyToMapped", BM_HotkeyToMapped), 1);
}

} // namespace

int main(int argc, char** argv)
{
    // The harness's own side of the bus needs an event loop; it draws nothing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
