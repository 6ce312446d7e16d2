// The program as a user starts it, on the test X server with a session bus and tray watcher of
// its own (scripts/test-services provides the server: QUORBI_TEST_DISPLAY, else DISPLAY):
// - start to tray: process start until its RegisterStatusNotifierItem reaches the watcher, for a
//   first start (empty home) and a later one (the store exists); budget 300 ms at the median;
// - idle memory: VmRSS after start, one show and hide of the ring and 5 s idle; budget 40 MB.
// Each repetition is one program start; min, median and max are reported.
#include "support/ProgramSession.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace {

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

// Launches the program in `session` and returns the seconds until its tray item registered;
// nothing when it never did.
std::optional<double> startToTray(ProgramSession& session, int index)
{
    session.watcher().clear();
    session.watcher().restart();
    session.launch();
    if (!ProgramSession::pumpUntil([&] { return !session.watcher().registrations().empty(); }, 30000))
        return std::nullopt;
    const double seconds = double(session.watcher().registrations().front().elapsedNs) / 1e9;
    int status = 0;
    session.terminate(index, &status);
    return seconds;
}

void BM_StartToTray(benchmark::State& state, bool laterStart)
{
    const QByteArray screen = display();
    if (screen.isEmpty()) {
        state.SkipWithError("no X server (QUORBI_TEST_DISPLAY or DISPLAY)");
        return;
    }
    for (auto _ : state) {
        ProgramSession session(screen, QStringLiteral(QUORBI_PROGRAM));
        if (const QString problem = session.prepare(); !problem.isEmpty()) {
            state.SkipWithError(problem.toStdString().c_str());
            return;
        }
        int index = 0;
        if (laterStart) {
            // The first start makes the store; the measured one finds it.
            if (!startToTray(session, index++)) {
                state.SkipWithError("the program did not register a tray item");
                return;
            }
        }
        const auto seconds = startToTray(session, index);
        if (!seconds) {
            state.SkipWithError("the program did not register a tray item");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

void BM_IdleMemory(benchmark::State& state)
{
    const QByteArray screen = display();
    if (screen.isEmpty()) {
        state.SkipWithError("no X server (QUORBI_TEST_DISPLAY or DISPLAY)");
        return;
    }
    for (auto _ : state) {
        ProgramSession session(screen, QStringLiteral(QUORBI_PROGRAM));
        if (const QString problem = session.prepare(); !problem.isEmpty()) {
            state.SkipWithError(problem.toStdString().c_str());
            return;
        }
        session.launch();
        if (!ProgramSession::pumpUntil([&] { return !session.watcher().registrations().empty(); }, 30000)) {
            state.SkipWithError("the program did not register a tray item");
            return;
        }
        const qint64 pid = session.programPid();
        ProgramSession::pumpUntil([&] { return session.ringPanel(pid).has_value(); }, 10000);
        session.xdotool({"key", "Escape"});
        ProgramSession::pumpUntil([&] { return !session.ringPanel(pid); }, 10000);
        session.xdotool({"key", "alt+space"});
        ProgramSession::pumpUntil([&] { return session.ringPanel(pid).has_value(); }, 10000);
        session.xdotool({"key", "Escape"});
        ProgramSession::pumpUntil([&] { return !session.ringPanel(pid); }, 10000);
        QThread::sleep(5);

        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        double kilobytes = 0;
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    kilobytes = line.mid(6).trimmed().split(' ').first().toDouble();
            }
        }
        state.counters["VmRSS_MB"] = kilobytes / 1024.0;
        state.SetIterationTime(1);
        int exitStatus = 0;
        session.terminate(0, &exitStatus);
    }
}

void registerBenchmarks()
{
    const auto startToTrayRuns = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(10)
            ->ReportAggregatesOnly(true)
            ->ComputeStatistics("min", minimum)
            ->ComputeStatistics("max", maximum);
    };
    startToTrayRuns(benchmark::RegisterBenchmark("StartToTray/first", BM_StartToTray, false));
    startToTrayRuns(benchmark::RegisterBenchmark("StartToTray/later", BM_StartToTray, true));
    benchmark::RegisterBenchmark("IdleMemory", BM_IdleMemory)->UseManualTime()->Iterations(1)->Repetitions(1);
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
