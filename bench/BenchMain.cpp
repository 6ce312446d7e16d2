/*
 * Gives benchmark programs a temporary home and a common way to run, with the environment set
 * first and the command line then handed to the benchmark library.
 */
#include "BenchMain.h"

#include "platform/log/Logger.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

namespace quorbi::bench {

QString scratchFolder()
{
    // Made on the first call and shared by later ones.
    static QTemporaryDir dir;
    return dir.path();
}

void useScratchHome()
{
    const QByteArray home = scratchFolder().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CONFIG_HOME", home + "/config");
    log::Logger::setStderrEnabled(false);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quorbi::bench
