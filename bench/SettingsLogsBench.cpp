// The Logs page with 500 entries, from construction to its list on screen (budget: under 50 ms),
// and a release-notes timeline of 50 cards built and laid out (budget: under 50 ms). Offscreen.
#include "BenchMain.h"
#include "services/DiagnosticsLogService.h"
#include "settings/SettingsPageContext.h"
#include "settings/logs/LogsTabView.h"
#include "settings/logs/ReleaseNoteCard.h"
#include "support/ManualScheduler.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cstdlib>

using namespace quorbi;

namespace {

// The log file is written once, before the timed loop. Each pass then builds a new page over the
// same service, and because the page is a local of the loop body, its destruction is timed too.
void BM_LogsPageWithFiveHundredEntries(benchmark::State& state)
{
    QTemporaryDir dir;
    DiagnosticsLogService::Options options;
    options.folder = dir.filePath(QStringLiteral("Diagnostics"));
    // Each call opens a new QSettings on an ini file in the temporary folder, so the user's own
    // settings are not touched.
    options.settings = [path = dir.filePath(QStringLiteral("defaults.ini"))] {
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
    };
    options.startDrainLoop = false;
    DiagnosticsLogService service(options);
    // QFile::open does not create missing folders, so without this the open below would fail and
    // the benchmark would be skipped.
    QDir().mkpath(options.folder);
    QFile file(service.logFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the log file");
        return;
    }
    // One JSON object per line. Entry 7 gets minute 07 and level "fault"; entry 61 gets minute 01
    // again, so the timestamps repeat and do not rise through the file.
    for (int i = 0; i < 500; ++i) {
        file.write(QStringLiteral(R"({"timestamp":"2025-03-04T05:%1:07Z","level":"%2","category":"launch",)"
                                  R"("message":"Could not start entry %3: the program exited with status 1"})"
                                  "\n")
                       .arg(i % 60, 2, 10, QLatin1Char('0'))
                       .arg(i % 7 == 0 ? QStringLiteral("fault") : QStringLiteral("error"))
                       .arg(i)
                       .toUtf8());
    }
    // Closing flushes the buffered lines to disk before a page is built.
    file.close();
    ManualScheduler scheduler;
    SettingsPageContext context;
    context.diagnosticsLogService = &service;
    context.scheduler = &scheduler;
    for (auto _ : state) {
        LogsTabView page(context);
        page.resize(656, 440);
        page.show();
        // qWaitFor keeps the event loop running for up to 10 s. The row check needs only a first
        // batch of kRowBatch rows, not all 500.
        if (!QTest::qWaitFor([&] { return !page.isLoading(); }, 10000) || page.rows().size() < LogsTabView::kRowBatch) {
            state.SkipWithError("the list did not arrive");
            return;
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LogsPageWithFiveHundredEntries)->Unit(benchmark::kMillisecond);

void BM_TimelineOfFiftyCards(benchmark::State& state)
{
    QList<ReleaseNote> notes;
    for (int i = 0; i < 50; ++i) {
        ReleaseNote note;
        note.id = i;
        note.title = QStringLiteral("Release %1").arg(i);
        // One to four sentences, so the cards differ in text length: note 6 gets three.
        note.content =
            QStringLiteral("Faster menus, fewer surprises and a steadier settings window. ").repeated(1 + i % 4);
        note.version = QStringLiteral("1.%1").arg(i);
        note.type = i % 3 == 0 ? QStringLiteral("feature") : QStringLiteral("bugfix");
        note.createdAt = QDateTime(QDate(2024, 1, 1).addDays(i), QTime(12, 0), QTimeZone::utc());
        note.commentsCount = i % 5;
        notes << note;
    }
    for (auto _ : state) {
        // The cards are children of this local widget, so each pass also times their deletion.
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->setSpacing(0);
        for (qsizetype i = 0; i < notes.size(); ++i) {
            // The flag is true for every card but the last: with 50 notes, card 49 gets false.
            layout->addWidget(new ReleaseNoteCard(notes.at(i), i < notes.size() - 1, &column));
        }
        column.resize(608, column.heightForWidth(608));
        // The column is never shown, so the layout has to be run by hand.
        layout->activate();
        benchmark::DoNotOptimize(column.height());
    }
}
BENCHMARK(BM_TimelineOfFiftyCards)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, since that is when Qt picks its platform plugin; the
    // 1 replaces a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bench::useScratchHome();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorbi"));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    return bench::runBenchmarks(argc, argv);
}
