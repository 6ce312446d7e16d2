// One animation step of the ring while it opens: the engine brought to the next moment and the
// frame read there, for a 5-ring, 60-slot panel with the default settings and cached icons,
// timed while every slot is on its way out from the centre (the fan-out). Budget: 0.1 ms.
#include "components/AnimationEngine.h"
#include "model/Ring.h"
#include "model/SettingsDefaults.h"
#include "model/Shortcut.h"
#include "radial/RingFrameBuilder.h"
#include "services/IconCache.h"

#include "support/FakeClock.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QUuid>

#include <memory>

using namespace quorbi;

namespace {

constexpr int ringCount = 5;
constexpr int slotsPerRing = 12;
// A fan-out step is timed from the moment the last slot of a ring has left (0.05 + 11 × 0.04 s)
// until the first ones are about to settle.
constexpr double timedFrom = 0.5;
constexpr double timedUntil = 0.7;
constexpr double step = 0.001;

QByteArray pngOf(QColor colour)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

RingViewInputs makeInputs()
{
    RingViewInputs in;
    in.canvasSize = QSizeF(1300, 1300);
    in.settings = SettingsDefaults::makeRecord();
    in.accentColor = QColor(10, 100, 200);
    in.primaryTextColor = Qt::black;
    for (int index = 1; index <= ringCount; ++index) {
        in.rings.push_back(Ring::create({QUuid::createUuid(), index, 150.0, slotsPerRing, true, 0.0, false,
                                         std::nullopt, std::nullopt, std::nullopt}));
        for (int position = 0; position < slotsPerRing; ++position) {
            Shortcut::Values values;
            values.id = QUuid::createUuid();
            values.name = QStringLiteral("Slot %1.%2").arg(index).arg(position);
            values.bundleIdentifier = QStringLiteral("org.example.app%1").arg(position);
            values.iconData = pngOf(QColor::fromHsv((position * 30) % 360, 200, 200));
            values.hotkey = QString(QChar(u'A' + position));
            values.ringIndex = index;
            values.positionInRing = position;
            in.shortcuts.push_back(Shortcut::create(values));
        }
    }
    return in;
}

void animationStep(benchmark::State& state)
{
    FakeClock clock;
    AnimationEngine engine(clock);
    IconCache icons;
    RingFrameBuilder builder(engine, icons);
    RingViewInputs in = makeInputs();

    const auto reopen = [&] {
        in.isAnimating = false;
        builder.update(in);
        in.isAnimating = true;
        builder.update(in);
        clock.advance(timedFrom);
        engine.tick();
    };
    reopen();
    double openedAt = clock.now() - timedFrom;
    std::size_t slotCount = 0;
    for (auto _ : state) {
        if (clock.now() - openedAt >= timedUntil) {
            state.PauseTiming();
            reopen();
            openedAt = clock.now() - timedFrom;
            state.ResumeTiming();
        }
        clock.advance(step);
        engine.tick();
        const RingFrame frame = builder.frame();
        slotCount = frame.slotLayers.size();
        benchmark::DoNotOptimize(frame.slotLayers.data());
    }
    state.counters["slots"] = static_cast<double>(slotCount);
}
BENCHMARK(animationStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
