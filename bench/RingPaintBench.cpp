// The ring's drawing: a hand-made frame of 5 rings and 60 slots with cached icons painted into a
// raster image of the panel's size, and the hit test a pointer move makes (budget 10 us).
#include "radial/RingHitTester.h"
#include "radial/RingPainter.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace quorbi;

namespace {

constexpr double scale = 1.6;
constexpr int ringCount = 5;
constexpr int slotsPerRing = 12;

QImage solidIcon(int index)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromHsv((index * 37) % 360, 180, 220));
    return image;
}

// 5 rings of 12 application slots with the default sizes, each ring smaller than the one inside it.
RingFrame sixtySlots(double side)
{
    RingFrame frame;
    frame.canvasSize = QSizeF(side, side);
    frame.centre = QPointF(side / 2, side / 2);
    frame.background = {true, frame.centre, 340, scale * 0.3, 1, Qt::white};
    frame.closeButton.present = true;
    frame.closeButton.centre = frame.centre;
    frame.closeButton.diameter = 40 * scale * 0.6;
    frame.closeButton.glyphSize = 14 * scale * 0.6;
    frame.closeButton.opacity = 1;
    int index = 0;
    for (int ring = 0; ring < ringCount; ++ring) {
        const double f = 1 - 0.18 * ring;
        const double radius = (100 + 80 * ring) * scale * 0.8;
        for (int i = 0; i < slotsPerRing; ++i, ++index) {
            const double angle = 2 * std::numbers::pi * i / slotsPerRing;
            RingFrame::Slot slot;
            slot.id = QUuid::createUuid();
            slot.centre = frame.centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            slot.stackSide = 60 * scale * f;
            slot.hasIconBackground = true;
            slot.backgroundDiameter = 60 * scale * f;
            slot.backgroundTint = QColor::fromRgbF(1, 1, 1, 0.1f);
            slot.backgroundStroke = Qt::transparent;
            slot.backgroundStrokeWidth = 3 * scale;
            slot.icon.kind = RingFrame::SlotIcon::Kind::image;
            slot.icon.image = solidIcon(index);
            slot.icon.side = 40 * scale * f;
            frame.slotLayers.push_back(slot);
        }
    }
    return frame;
}

void BM_PaintFrame(benchmark::State& state)
{
    const double side = 1100;
    const RingFrame frame = sixtySlots(side);
    QImage backdrop(static_cast<int>(side / 4), static_cast<int>(side / 4), QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(QColor(60, 70, 90));
    backdrop.setDevicePixelRatio(0.25);
    const RingPainter::Backdrop blurred{backdrop, QRectF(0, 0, side, side)};
    QImage canvas(static_cast<int>(side), static_cast<int>(side), QImage::Format_ARGB32_Premultiplied);
    RingPainter painter;
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        QPainter qpainter(&canvas);
        painter.paint(qpainter, frame, blurred);
    }
    state.counters["slots"] = static_cast<double>(frame.slotLayers.size());
}
BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state)
{
    const RingFrame frame = sixtySlots(1100);
    // A pointer sweeping across the panel, through slots, gaps, the circle and the tap area.
    std::vector<QPointF> points;
    for (int i = 0; i < 256; ++i)
        points.emplace_back(550 + 520 * std::cos(i * 0.37), 550 + 520 * std::sin(i * 0.23));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RingHitTester::hitTest(frame, points[next]));
        next = (next + 1) % points.size();
    }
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
