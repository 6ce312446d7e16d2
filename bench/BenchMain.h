#pragma once

#include <QString>

namespace quorbi::bench {

// A folder of the run's own, removed when the program ends; the benchmarks' stores live in it.
QString scratchFolder();

// Points HOME and the XDG data and configuration folders at scratchFolder(), silences the log on
// stderr and picks the offscreen platform unless one is set. Call before the application is made.
void useScratchHome();

// Runs the benchmarks named on the command line and returns the program's exit status.
int runBenchmarks(int& argc, char** argv);

} // namespace quorbi::bench
