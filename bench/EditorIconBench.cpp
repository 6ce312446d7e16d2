// The item editors' pictures, offscreen.
// - An emoji drawn as a site's icon (128 x 128 PNG). Budget: 20 ms.
// - A 4000 x 3000 JPEG read from disk and normalised to the stored 128 x 128 PNG. Budget: 200 ms.
#include "settings/editors/EmojiIcon.h"
#include "settings/editors/IconImageImport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>

using namespace quorbi;

namespace {

// The string and colour stay the same for each pass, so the time covers drawing the emoji and
// whatever encoding renderEmojiIcon does.
void BM_RenderEmojiIcon(benchmark::State& state)
{
    // This code point lies above U+FFFF, so the QString holds it as two UTF-16 units, D83E and
    // DD8A.
    const QString fox = QString::fromUcs4(U"\U0001F98A");
    for (auto _ : state) {
        auto png = EmojiIcon::renderEmojiIcon(fox, Qt::black);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_RenderEmojiIcon)->Unit(benchmark::kMillisecond);

void BM_ImportLargeJpeg(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    // A new QImage has uninitialised pixels; the fill covers the whole rectangle, so none of them
    // reach the file.
    painter.fillRect(photo.rect(), gradient);
    painter.end();
    if (!photo.save(path, "JPEG", 90)) {
        state.SkipWithError("cannot write the JPEG");
        return;
    }
    // Painting and encoding the photo are done by now, so only the import from disk is timed.
    for (auto _ : state) {
        auto outcome = IconImageImport::importImage(path);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_ImportLargeJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the default must be set
    // before that; a value from the caller stays.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
