// The updater's two heavy steps: reading and comparing a feed of 500 releases (budget under
// 5 ms), and a 100 MiB download streamed to disk while its SHA-256 is computed and checked
// (budget at least 300 MB/s; the resident memory it adds is reported, budget under 8 MiB).
#include "platform/update/UpdateFeed.h"
#include "platform/update/VerifyingFile.h"

#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

using namespace quorbi::update;

namespace {

// Numbers the releases in ascending order from the quotient and remainder by ten: i = 0 gives
// 1.0.0, i = 205 gives 1.20.5 and i = 499 gives 1.49.9.
QByteArray feedOf(int count)
{
    QByteArray json = "{\"releases\":[";
    for (int i = 0; i < count; ++i) {
        const QByteArray version = "1." + QByteArray::number(i / 10) + "." + QByteArray::number(i % 10);
        // The comma goes before each release but the first, so the array has no trailing one. The
        // checksum is 64 hexadecimal digits, the length of a SHA-256 in that form.
        json += (i ? "," : "") + QByteArray("{\"version\":\"") + version + "\",\"displayVersion\":\"" + version
            + "\",\"notes\":\"Changes in " + version
            + ": faster rings, fixed badges and more.\",\"url\":"
              "\"https://downloads.example.org/quorbi-"
            + version + ".deb\",\"sha256\":\"" + QByteArray(64, 'c') + "\",\"length\":12345678}";
    }
    return json + "]}";
}

void BM_ReadAndCompareFeed(benchmark::State& state)
{
    const QByteArray json = feedOf(500);
    for (auto _ : state) {
        auto releases = UpdateFeed::parse(json);
        if (!releases || releases->size() != 500) {
            state.SkipWithError("the feed did not read");
            return;
        }
        // Both versions are in the feed, as entries 205 and 499 counted from 0; the second is its
        // highest.
        auto update = UpdateFeed::newestUpdate(*releases, QStringLiteral("1.20.5"), QStringLiteral("1.49.9"));
        benchmark::DoNotOptimize(update);
    }
}
BENCHMARK(BM_ReadAndCompareFeed)->Unit(benchmark::kMillisecond);

// The second field of statm is the resident set in pages, hence the page size as factor. If the
// file cannot be opened or read, the result is 0.
long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// The download is one 64 KiB chunk appended 1,600 times, so the test data itself takes little
// memory. The total must stay a multiple of the chunk size, as the loops add whole chunks.
void BM_VerifyDownload(benchmark::State& state)
{
    constexpr qint64 total = 100LL * 1024 * 1024;
    QByteArray chunk(64 * 1024, '\0');
    // 131 is odd, so the low byte takes all 256 values before it repeats: 0, 131, 6, 137 and so
    // on.
    for (qsizetype i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>((i * 131) & 0xff);
    QCryptographicHash expected(QCryptographicHash::Sha256);
    for (qint64 written = 0; written < total; written += chunk.size())
        expected.addData(chunk);
    const QByteArray sha = expected.result();
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quorbi-bench-XXXXXX"));
    // Taken once the chunk and the expected digest exist, so that neither counts as growth.
    const long before = residentBytes();
    long growth = 0;
    for (auto _ : state) {
        VerifyingFile file(folder.filePath(QStringLiteral("download.deb")), total, sha);
        if (!file.open()) {
            state.SkipWithError("cannot write");
            return;
        }
        for (qint64 written = 0; written < total; written += chunk.size())
            file.append(chunk);
        if (!file.finish())
            state.SkipWithError("the download did not verify");
        // Read while the file object still exists, so memory it holds is included; the largest
        // growth of the rounds is reported.
        growth = std::max(growth, residentBytes() - before);
        state.PauseTiming();
        QFile::remove(folder.filePath(QStringLiteral("download.deb")));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * total);
    state.counters["resident_growth_MiB"] = static_cast<double>(growth) / (1024.0 * 1024.0);
}
// Wall time makes waits for the disk count in the rate, which processor time would leave out.
BENCHMARK(BM_VerifyDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
