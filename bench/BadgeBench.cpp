// Badges and site icons.
// - A badge check over 256 launcher entries published on the session bus, from checkBadges to
//   the announced result (each round follows a stop, so every result is reported). Budget: 1 ms of
//   GUI-thread work. Needs the private bus of scripts/test-services.
// - A site-icon fetch against a local HTTP server whose 21 candidates all answer with 32 to 512
//   pixel pictures, from the call to the PNG. Budget: 150 ms. Reports the growth of the peak
//   resident memory over one fetch (bounded by the body limit times 21).
#include "platform/desktop/LauncherEntryBadges.h"
#include "services/BadgeDetectionService.h"
#include "services/BadgeMonitorManager.h"
#include "services/FaviconService.h"
#include "shared/AppLogger.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingNetworkAccessManager.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using namespace quorbi;
using quorbi::testing::LocalHttpServer;
using quorbi::testing::RecordingNetworkAccessManager;

namespace {

// Both the number of signals sent and the size the listener must reach. The two agree because each
// signal names a different application, App0 to App255.
constexpr int entryCount = 256;

// Counts the results a monitor announces, while it lives.
class CountingListener final : public QObject {
public:
    void listenTo(BadgeMonitoring& monitor)
    {
        // Passing this as the context ends the connection when the listener dies. In BM_BadgeCheck
        // the counter is declared after the monitor, so it goes first.
        connect(&monitor, &BadgeMonitoring::badgesUpdated, this, [this](const QHash<QString, BadgeInfo>& badges) {
            ++updates;
            last = badges.size();
        });
    }
    int updates = 0;
    qsizetype last = 0;
};

// The condition is tested before the time, so one that already holds returns true whatever the
// timeout. Time is looked at only between event passes, so a wait can run slightly over timeoutMs.
bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void BM_BadgeCheck(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        state.SkipWithError("no session bus: run under scripts/test-services");
        return;
    }
    desktop::LauncherEntryBadges listener(QDBusConnection::sessionBus());
    BadgeDetectionService detection(AppLogger::badge(), &listener);
    detection.loadPrivateAPI();
    BadgeMonitorManager monitor(detection, AppLogger::badge());
    CountingListener counter;
    counter.listenTo(monitor);

    const QString name = QStringLiteral("badge-bench-publisher");
    {
        // A second, named connection sends the signals, so they cross the bus as another program's
        // would. The enclosing block destroys this handle before disconnectFromBus(), since Qt
        // keeps a connection open while a QDBusConnection still refers to it.
        QDBusConnection publisher = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        for (int i = 0; i < entryCount; ++i) {
            QDBusMessage signal =
                QDBusMessage::createSignal(QStringLiteral("/"), desktop::LauncherEntryBadges::interfaceName,
                                           desktop::LauncherEntryBadges::updateSignal);
            signal << QStringLiteral("application://org.example.App%1.desktop").arg(i)
                   << QVariantMap{{QStringLiteral("count"), qint64(i)}, {QStringLiteral("count-visible"), true}};
            publisher.send(signal);
        }
        // Signals arrive through the event loop, so the rounds wait until all are in; otherwise
        // early checks would cover fewer entries than later ones.
        if (!spinUntil([&] { return listener.entries().size() == entryCount; }, 10000)) {
            state.SkipWithError("the launcher entries did not arrive");
            return;
        }

        for (auto _ : state) {
            monitor.stopMonitoring();
            // Read after the stop, so an announcement made during the stop cannot end the wait
            // below. A result delivered inside checkBadges() still counts, and the wait then ends
            // at once.
            const int before = counter.updates;
            monitor.checkBadges();
            while (counter.updates == before)
                QCoreApplication::processEvents();
        }
        state.counters["badges"] = static_cast<double>(counter.last);
    }
    QDBusConnection::disconnectFromBus(name);
}
BENCHMARK(BM_BadgeCheck)->Unit(benchmark::kMicrosecond);

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture with some detail, so it does not compress to nothing.
QImage picture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // The channels wrap at 256: pixel (300, 2) gets red 300 % 256 = 44, green 2 and blue 600 % 256
    // = 88.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, 255));
    return image;
}

// The peak resident memory in KiB, after resetting the peak when the system allows it.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The label is six characters long, so "VmHWM:   51200 kB" is cut to "51200 kB" and gives
        // 51200. A result of -1 means that no figure could be read.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Writing 5 asks Linux to lower the recorded peak to the current resident size. QFile buffers the
// byte and hands it over when clearRefs is destroyed on return, which is before the caller reads
// the peak.
bool resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

void BM_FaviconFetch(benchmark::State& state)
{
    LocalHttpServer server;
    if (!server.start()) {
        state.SkipWithError("no local port");
        return;
    }
    RecordingNetworkAccessManager network;
    network.mapHost(QStringLiteral("site.example"), server.url());
    FaviconService::Options options;
    options.duckDuckGoService = server.url(QStringLiteral("/ddg"));
    options.googleService = server.url(QStringLiteral("/google"));
    options.network = &network;
    FaviconService service(options);

    const QList<QUrl> candidates = service.faviconCandidateURLs(QUrl(QStringLiteral("https://site.example")));
    const int sides[] = {32, 48, 64, 96, 128, 152, 180, 192, 256, 512};
    qint64 servedBytes = 0;
    for (int i = 0; i < candidates.size(); ++i) {
        const QString path = candidates.at(i).path();
        // Sizes repeat after ten candidates: indexes 0, 10 and 20 get 32 pixels, index 9 gets 512.
        const int side = sides[i % std::size(sides)];
        QByteArray body;
        if (path.endsWith(QStringLiteral(".svg"))) {
            body = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray::number(side) + "\" height=\""
                + QByteArray::number(side) + "\"><circle cx=\"50%\" cy=\"50%\" r=\"40%\" fill=\"#3366cc\"/></svg>";
        } else if (path.endsWith(QStringLiteral(".ico"))) {
            // An ICO directory entry can describe at most 256 pixels a side, so the 512 pixel size
            // is cut to 256.
            body = encoded(picture(std::min(side, 256)), "ICO");
        } else {
            body = encoded(picture(side), "PNG");
        }
        servedBytes += body.size();
        server.route(path, LocalHttpServer::ok(body, "image/png"));
    }

    QObject context;
    long peakGrowth = -1;
    bool first = true;
    for (auto _ : state) {
        // Only the first round is measured, because later ones can reuse memory the process
        // already holds and would show little growth. Where the peak cannot be reset, peakGrowth
        // stays -1 and is reported so.
        const bool measurePeak = first && resetPeakResident();
        const long before = measurePeak ? peakResidentKiB() : -1;
        bool answered = false;
        std::optional<QByteArray> icon;
        // The callback writes to this round's locals by reference, so the round must not end
        // before it has run. The wait below ensures that and has no time limit.
        service.fetchFavicon(QStringLiteral("https://site.example"), &context, [&](std::optional<QByteArray> png) {
            answered = true;
            icon = std::move(png);
        });
        while (!answered)
            QCoreApplication::processEvents();
        if (!icon) {
            state.SkipWithError("no icon");
            return;
        }
        if (measurePeak && before >= 0)
            peakGrowth = peakResidentKiB() - before;
        first = false;
    }
    state.counters["served_kib"] = static_cast<double>(servedBytes) / 1024.0;
    state.counters["peak_growth_kib"] = static_cast<double>(peakGrowth);
    state.counters["bound_kib"] = static_cast<double>(FaviconService::maxBodyBytes * 21 / 1024);
}
BENCHMARK(BM_FaviconFetch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Pictures are drawn (SVG, the 128 x 128 canvas): the offscreen platform serves.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argv first and the benchmark library then takes its flags,
    // so whatever is left is unknown to both and ends the program with status 1.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Line buffering makes each result appear as soon as it is printed, even when stdout is a pipe
    // or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
