// The ring's drawing with the default settings: a 5-ring, 60-slot panel with cached icons, its
// frame description plus paint into a raster image of the panel's size (budget 4 ms), the paint
// alone, and the hit test a pointer move makes (budget 10 us). Opening: every frame of a one-ring,
// 8-slot panel's opening animation at 16 ms steps, from the first frame until nothing moves, as
// a showing paints them (the time is the whole opening's); and the same opening painted as the
// panel paints it, only where something changed visibly.
#include "components/AnimationEngine.h"
#include "model/Ring.h"
#include "model/SettingsDefaults.h"
#include "model/Shortcut.h"
#include "radial/PanelGeometry.h"
#include "radial/RingFrameBuilder.h"
#include "radial/RingHitTester.h"
#include "radial/RingMetrics.h"
#include "radial/RingPainter.h"
#include "services/IconCache.h"
#include "support/FakeClock.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

using namespace quorbi;

namespace {

constexpr std::int64_t capacities[] = {8, 10, 12, 14, 16};

QByteArray iconBytes(int index)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 180, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The ring open and settled: every slot of the five rings holds an application with its icon;
// the first ring's slots have launch keys.
struct Panel {
    explicit Panel(int ringCount = 5)
    {
        inputs.settings = SettingsDefaults::makeRecord();
        int index = 0;
        for (std::int64_t ring = 1; ring <= ringCount; ++ring) {
            const std::int64_t capacity = capacities[ring - 1];
            inputs.rings.push_back(Ring::create({.id = QUuid::createUuid(),
                                                 .index = ring,
                                                 .radius = 150.0,
                                                 .maxCapacity = capacity,
                                                 .isVisible = true,
                                                 .startAngle = 0,
                                                 .isAutoCreated = false,
                                                 .menuId = std::nullopt,
                                                 .spacing = std::nullopt,
                                                 .scale = std::nullopt}));
            for (std::int64_t position = 0; position < capacity; ++position, ++index) {
                Shortcut::Values values;
                values.id = QUuid::createUuid();
                values.name = QStringLiteral("App %1").arg(index);
                values.bundleIdentifier = QStringLiteral("org.example.app%1").arg(index);
                values.ringIndex = ring;
                values.positionInRing = position;
                values.iconData = iconBytes(index);
                if (ring == 1)
                    values.hotkey = QString::number(position + 1);
                inputs.shortcuts.push_back(Shortcut::create(values));
            }
        }
        side = PanelGeometry::windowSize(RingMetrics::fromSettings(inputs.settings.get()), inputs.rings);
        inputs.canvasSize = QSizeF(side, side);
        inputs.accentColor = QColor(50, 120, 250);
        inputs.primaryTextColor = Qt::black;
        builder.update(inputs);
        inputs.isAnimating = true;
        inputs.isMenuAnimationComplete = true;
        builder.update(inputs);
        clock.advance(5);
        engine.tick();

        QImage grab(PanelGeometry::pixelSide(side / 4), PanelGeometry::pixelSide(side / 4),
                    QImage::Format_ARGB32_Premultiplied);
        grab.fill(QColor(60, 70, 90));
        grab.setDevicePixelRatio(0.25);
        backdrop = {grab, QRectF(0, 0, side, side)};
    }

    FakeClock clock;
    AnimationEngine engine{clock};
    IconCache icons;
    RingFrameBuilder builder{engine, icons};
    RingViewInputs inputs;
    double side = 0;
    RingPainter::Backdrop backdrop;
};

void BM_FrameAndPaint(benchmark::State& state)
{
    Panel panel;
    QImage canvas(PanelGeometry::pixelSide(panel.side), PanelGeometry::pixelSide(panel.side),
                  QImage::Format_ARGB32_Premultiplied);
    RingPainter painter;
    size_t slotCount = 0;
    for (auto _ : state) {
        const RingFrame frame = panel.builder.frame();
        canvas.fill(Qt::transparent);
        QPainter qpainter(&canvas);
        painter.paint(qpainter, frame, panel.backdrop);
        slotCount = frame.slotLayers.size();
    }
    state.counters["slots"] = static_cast<double>(slotCount);
    state.counters["side"] = panel.side;
}
BENCHMARK(BM_FrameAndPaint)->Unit(benchmark::kMillisecond);

void BM_PaintOnly(benchmark::State& state)
{
    Panel panel;
    const RingFrame frame = panel.builder.frame();
    QImage canvas(PanelGeometry::pixelSide(panel.side), PanelGeometry::pixelSide(panel.side),
                  QImage::Format_ARGB32_Premultiplied);
    RingPainter painter;
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        QPainter qpainter(&canvas);
        painter.paint(qpainter, frame, panel.backdrop);
    }
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond);

// A new home's one-ring panel about to open over a desktop picture that varies, so no two discs
// of a moving slot are alike.
struct Opening {
    Opening()
    {
        // As a new home's ring: no launch keys.
        for (const auto& shortcut : panel.inputs.shortcuts)
            shortcut->setHotkey(std::nullopt);
        panel.inputs.isAnimating = false;
        panel.inputs.isMenuAnimationComplete = false;
        panel.builder.update(panel.inputs);
        QImage grab(PanelGeometry::pixelSide(panel.side / 4), PanelGeometry::pixelSide(panel.side / 4),
                    QImage::Format_ARGB32_Premultiplied);
        QPainter shades(&grab);
        QLinearGradient gradient(0, 0, grab.width(), grab.height());
        gradient.setColorAt(0, QColor(60, 70, 90));
        gradient.setColorAt(1, QColor(180, 120, 60));
        shades.fillRect(grab.rect(), gradient);
        shades.end();
        grab.setDevicePixelRatio(0.25);
        panel.backdrop = {grab, QRectF(0, 0, panel.side, panel.side)};
        panel.inputs.isAnimating = true;
        panel.builder.update(panel.inputs);
        canvas.fill(Qt::transparent);
    }

    // The frame one frame interval on.
    RingFrame next()
    {
        panel.clock.advance(AnimationEngine::kFrameIntervalMs / 1000.0);
        panel.engine.tick();
        return panel.builder.frame();
    }
    bool isMoving() const { return panel.engine.isMoving(); }

    Panel panel{1};
    QImage canvas{PanelGeometry::pixelSide(panel.side), PanelGeometry::pixelSide(panel.side),
                  QImage::Format_ARGB32_Premultiplied};
    RingPainter painter;
};

void BM_Opening(benchmark::State& state)
{
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Opening opening;
        state.ResumeTiming();
        frames = 0;
        do {
            const RingFrame frame = opening.next();
            opening.canvas.fill(Qt::transparent);
            QPainter qpainter(&opening.canvas);
            opening.painter.paint(qpainter, frame, opening.panel.backdrop);
            ++frames;
        } while (opening.isMoving() && frames < 1000);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_Opening)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same opening as the panel paints it: on every frame only the area that changed is cleared
// and painted again, and what barely moved is left as it stood.
void BM_OpeningChangedAreas(benchmark::State& state)
{
    int frames = 0;
    double painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Opening opening;
        QImage& canvas = opening.canvas;
        RingFrame shown;
        state.ResumeTiming();
        frames = 0;
        painted = 0;
        do {
            RingFrame frame = RingPainter::withoutUnseenChanges(shown, opening.next(), &canvas);
            const QRect area = RingPainter::changedArea(shown, frame, &canvas).intersected(canvas.rect());
            shown = std::move(frame);
            ++frames;
            if (area.isEmpty())
                continue;
            painted += double(area.width()) * area.height();
            QPainter qpainter(&canvas);
            qpainter.setClipRect(area);
            qpainter.setCompositionMode(QPainter::CompositionMode_Source);
            qpainter.fillRect(area, Qt::transparent);
            qpainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            opening.painter.paint(qpainter, shown, opening.panel.backdrop);
        } while (opening.isMoving() && frames < 1000);
    }
    state.counters["frames"] = frames;
    state.counters["painted_Mpx"] = painted / 1e6;
}
BENCHMARK(BM_OpeningChangedAreas)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_HitTest(benchmark::State& state)
{
    Panel panel;
    const RingFrame frame = panel.builder.frame();
    // A pointer sweeping across the panel, through slots, gaps, the circle and the tap area.
    const double half = panel.side / 2;
    std::vector<QPointF> points;
    for (int i = 0; i < 256; ++i)
        points.emplace_back(half + (half - 5) * std::cos(i * 0.37), half + (half - 5) * std::sin(i * 0.23));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RingHitTester::hitTest(frame, points[next]));
        next = (next + 1) % points.size();
    }
    state.counters["slots"] = static_cast<double>(frame.slotLayers.size());
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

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
