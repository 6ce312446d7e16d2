// Application discovery at the size its budget is stated for: 2,000 desktop entries in three
// data folders (duplicates across folders, hidden folders, NoDisplay entries, subfolders)
// naming 50 theme icons, scanned on a worker thread with icons (budget 300 ms). The resident
// memory the scan leaves behind is reported as a counter (budget under 10 MB).
//
// Icon rendering: 200 distinct icons, half 256-pixel PNG and half SVG, rendered to 128 x 128
// PNG on one thread (budget 500 ms).
//
// Icon lookups as a new home's seeding makes them: a fresh lookup of the installed full theme
// (its inheritance and hicolor after it) for names it has, names only hicolor has and names
// nothing has, through the themes' caches where the system wrote them.
#include "platform/workspace/Icons.h"
#include "services/AppDiscoveryService.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <unistd.h>

using namespace quorbi;

namespace {

void write(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

QByteArray png(int side, int seed)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(seed * 7 % 360, 200, 200));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QByteArray svg(int seed)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\" width=\"64\" height=\"64\">"
                          "<circle cx=\"32\" cy=\"32\" r=\"%1\" fill=\"#%2\"/></svg>")
        .arg(10 + seed % 20)
        .arg(seed * 9973 % 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .toUtf8();
}

void writeTheme(const QString& base, int icons)
{
    write(base + "/Bench/index.theme",
          "[Icon Theme]\nName=Bench\nDirectories=48x48/apps,256x256/apps,scalable/apps\n"
          "[48x48/apps]\nSize=48\nType=Fixed\n[256x256/apps]\nSize=256\nType=Fixed\n"
          "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    for (int i = 0; i < icons; ++i) {
        if (i % 2 == 0) {
            write(base + QStringLiteral("/Bench/256x256/apps/icon-%1.png").arg(i), png(256, i));
            write(base + QStringLiteral("/Bench/48x48/apps/icon-%1.png").arg(i), png(48, i));
        } else {
            write(base + QStringLiteral("/Bench/scalable/apps/icon-%1.svg").arg(i), svg(i));
        }
    }
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

struct ScanFixture {
    QTemporaryDir root;
    std::shared_ptr<workspace::DesktopEntries> entries;
    std::shared_ptr<workspace::Icons> icons;

    ScanFixture()
    {
        const QStringList folders{root.path() + "/user/applications", root.path() + "/local/applications",
                                  root.path() + "/system/applications"};
        for (int i = 0; i < 2000; ++i) {
            const QString folder = folders.at(i % 3);
            QString relative = QStringLiteral("org.bench.App%1.desktop").arg(i);
            if (i % 10 == 0)
                relative = QStringLiteral("vendor/sub/app%1.desktop").arg(i);
            QString keys = QStringLiteral("[Desktop Entry]\nType=Application\nName=App %1\nName[de]=Anw %1\n"
                                          "Exec=/usr/bin/app%1 %U\nIcon=icon-%2\n")
                               .arg(i)
                               .arg(i % 50);
            if (i % 17 == 0)
                keys += "NoDisplay=true\n";
            write(folder + u'/' + relative, keys.toUtf8());
            if (i % 20 == 0) // the same ID again further down: masked
                write(folders.at(2) + u'/' + relative, keys.toUtf8());
            if (i % 25 == 0)
                write(folder + QStringLiteral("/.hidden/secret%1.desktop").arg(i), keys.toUtf8());
        }
        writeTheme(root.path() + "/icons", 50);
        entries = std::make_shared<workspace::DesktopEntries>(folders);
        icons = std::make_shared<workspace::Icons>(std::make_shared<workspace::IconTheme>(
            QStringLiteral("Bench"), QStringList{root.path() + "/icons"}, QStringList()));
    }
};

void BM_ApplicationScanOnAWorker(benchmark::State& state)
{
    ScanFixture fixture;
    const long before = residentKilobytes();
    std::size_t listed = 0;
    for (auto _ : state) {
        // A fresh theme each time, so no lookup is answered from an earlier scan.
        const workspace::Icons icons(std::make_shared<workspace::IconTheme>(
            QStringLiteral("Bench"), QStringList{fixture.root.path() + "/icons"}, QStringList()));
        auto apps = QtConcurrent::run([&] {
                        return AppDiscoveryService::scanInstalledApplications(*fixture.entries, icons);
                    }).result();
        listed = apps.size();
        benchmark::DoNotOptimize(apps);
    }
    state.counters["apps"] = static_cast<double>(listed);
    state.counters["rss_growth_MB"] = static_cast<double>(residentKilobytes() - before) / 1024.0;
}
BENCHMARK(BM_ApplicationScanOnAWorker)->Unit(benchmark::kMillisecond);

void BM_RenderIconsTo128Png(benchmark::State& state)
{
    QTemporaryDir root;
    QStringList files;
    for (int i = 0; i < 200; ++i) {
        const QString path =
            root.path() + (i % 2 == 0 ? QStringLiteral("/icon-%1.png") : QStringLiteral("/icon-%1.svg")).arg(i);
        write(path, i % 2 == 0 ? png(256, i) : svg(i));
        files << path;
    }
    for (auto _ : state) {
        for (const QString& file : files) {
            const auto image = workspace::Icons::loadImage(file, 128);
            auto data = image ? workspace::Icons::resizedPNGData(*image, 128, 128) : std::nullopt;
            benchmark::DoNotOptimize(data);
        }
    }
}
BENCHMARK(BM_RenderIconsTo128Png)->Unit(benchmark::kMillisecond);

void BM_IconLookupsInTheInstalledThemes(benchmark::State& state)
{
    const QStringList names{"utilities-terminal", "folder",       "text-x-generic",   "user-home",
                            "firefox-esr",        "thunderbird",  "org.gnome.Nautilus", "xterm-color",
                            "no-such-icon",       "another-missing-one"};
    const QString themeName = workspace::IconTheme::themeNameFor(QString());
    std::size_t found = 0;
    for (auto _ : state) {
        const workspace::IconTheme theme(themeName);
        found = 0;
        for (const QString& name : names)
            found += theme.lookup(name).has_value() ? 1 : 0;
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_IconLookupsInTheInstalledThemes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
