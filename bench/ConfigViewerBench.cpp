// The configuration viewer on a large document: 1,000 shortcuts (every tenth with a launch
// key) and 200 web sites carrying 128 x 128 PNG icons. Parsing on the worker has a budget of
// 100 ms; showing the parsed face (applying the worker's result and laying out the closed rows
// on the GUI thread) 10 ms.
#include "BenchMain.h"
#include "base/SteadyClock.h"
#include "components/AnimationEngine.h"
#include "components/CollapsibleJSONView.h"
#include "components/ConfigDocumentParser.h"
#include "shared/config/ConfigData.h"

#include "support/ManualScheduler.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QThreadPool>
#include <QUuid>

using namespace quorbi;

namespace {

// The seed shifts red and green, so the 200 icons differ: with seed 5, pixel (1, 1) is red 12,
// green 18 and blue 1. Distinct pictures keep the document from repeating a single icon string.
QByteArray icon(int seed)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            image.setPixel(x, y, qRgba((x * 7 + seed) % 256, (y * 13 + seed) % 256, (x * y) % 256, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString largeDocument()
{
    ConfigData document;
    document.globalHotkey = QStringLiteral("⌥Space");
    document.theme = QStringLiteral("system");
    document.windowSize = 400;
    QList<ShortcutData> shortcuts;
    for (int i = 0; i < 1000; ++i) {
        ShortcutData shortcut;
        shortcut.id = QUuid::createUuid();
        shortcut.name = QStringLiteral("Shortcut %1").arg(i);
        shortcut.websiteURL = QStringLiteral("https://example.org/%1").arg(i);
        // Forty shortcuts fill a ring: shortcut 999 is on ring 1 + 24 = 25 at position 39.
        shortcut.ringIndex = 1 + i / 40;
        shortcut.positionInRing = i % 40;
        // The letter moves on with every tenth shortcut and wraps after Z: shortcut 250 gets Z and
        // shortcut 260 gets A again, so keys repeat within the 100 that are set.
        if (i % 10 == 0)
            shortcut.hotkey = QString(QChar(u'A' + (i / 10) % 26));
        shortcuts << shortcut;
    }
    document.shortcuts = shortcuts;
    QList<SavedWebsiteData> sites;
    for (int i = 0; i < 200; ++i) {
        SavedWebsiteData site;
        site.id = QUuid::createUuid();
        site.name = QStringLiteral("site%1").arg(i);
        site.url = QStringLiteral("https://site%1.example/").arg(i);
        site.iconData = icon(i);
        sites << site;
    }
    document.savedWebsites = sites;
    return QString::fromUtf8(document.encode().value());
}

// Encoding 200 icons is slow, so the text is built on first use and then shared by both benchmarks
// and by repeated calls of the same one.
const QString& documentText()
{
    static const QString text = largeDocument();
    return text;
}

void BM_ParseLargeDocumentOnTheWorker(benchmark::State& state)
{
    const QString& text = documentText();
    // The parser is called directly on this thread, so the figure holds the parsing alone, without
    // a handover between threads.
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigDocumentParser::parseConfiguration(text));
    state.counters["characters"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseLargeDocumentOnTheWorker)->Unit(benchmark::kMillisecond);

// Times the GUI thread only: the worker's run is waited for with the clock paused.
void BM_ShowTheParsedFace(benchmark::State& state)
{
    const QString& text = documentText();
    // These are declared before the loop and outlive each view that is made with them.
    ManualScheduler scheduler;
    base::SteadyClock clock;
    AnimationEngine animations(clock);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<CollapsibleJSONView>(text, false, scheduler, animations);
        view->resize(640, 480);
        // Must be listening before show(), or an early signal would be missed and the wait below
        // would never end.
        QSignalSpy settled(view.get(), &CollapsibleJSONView::parseSettled);
        view->show();
        // Blocks without running the event loop, so a result the worker posts to this thread stays
        // queued until the timed loop picks it up.
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
        while (settled.isEmpty())
            QCoreApplication::processEvents();
        // Delivers the pending layout requests of all widgets now, so that the layout is finished
        // and counted before the view is drawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        // A settled parse is not necessarily a successful one, so the face is checked, outside the
        // time, before the figure is accepted.
        if (view->face() != CollapsibleJSONView::Face::parsed)
            state.SkipWithError("the document did not parse");
        // Destroyed while the clock is paused, so tearing down the widgets is not measured.
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowTheParsedFace)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when the application object is made, so this must come first. It
    // replaces any value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
