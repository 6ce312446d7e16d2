// The release-notes fetch against the local TLS server of scripts/test-services (TLS with
// certificate checks, SCRAM, the query and the decoding of 50 rows; budget: median under
// 150 ms), and the decoding of 50 binary rows alone (budget under 1 ms). Without the server
// the fetch benchmark reports an error and the decoding one still runs.
#include "services/ReleaseNoteRowDecoder.h"
#include "services/ReleaseNotesService.h"
#include "support/FakeRowSet.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QUrl>

using namespace quorbi;

namespace {

void BM_DecodeFiftyRows(benchmark::State& state)
{
    FakeRowSet rows(FakeRowSet::releaseNoteColumns());
    for (int id = 1; id <= 50; ++id)
        rows.addRow(FakeRowSet::releaseNoteRow(id));
    for (auto _ : state) {
        auto notes = ReleaseNoteRowDecoder::decode(rows);
        benchmark::DoNotOptimize(notes);
        if (!notes || notes->size() != 50)
            state.SkipWithError("decoding failed");
    }
}
BENCHMARK(BM_DecodeFiftyRows)->Unit(benchmark::kMicrosecond);

void BM_FetchFromLocalServer(benchmark::State& state)
{
    const QString port = qEnvironmentVariable("QUORBI_TEST_PG_PORT");
    if (port.isEmpty()) {
        state.SkipWithError("no server: run under scripts/test-services");
        return;
    }
    const QString address =
        QStringLiteral("postgresql://%1:%2@localhost:%3/notes")
            .arg(QString::fromUtf8(QUrl::toPercentEncoding(qEnvironmentVariable("QUORBI_TEST_PG_USER"))),
                 QString::fromUtf8(QUrl::toPercentEncoding(qEnvironmentVariable("QUORBI_TEST_PG_PASSWORD"))), port);
    ReleaseNotesService::Options options;
    options.certificateBundle = qEnvironmentVariable("QUORBI_TEST_TLS_CA");
    const ReleaseNotesService service(address, options);
    for (auto _ : state) {
        QEventLoop loop;
        bool ok = false;
        service.fetchReleaseNotes(&loop, [&](ReleaseNotesService::Outcome outcome) {
            ok = outcome && outcome->size() == 50;
            loop.quit();
        });
        loop.exec();
        if (!ok)
            state.SkipWithError("the fetch failed");
    }
}
BENCHMARK(BM_FetchFromLocalServer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QUORBI_LOG_STDERR", "0");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
