// What one pointer move costs while a slot is dragged in edit mode: placing every shown shortcut
// (5 rings × 16 places, two of them auto-created, every shortcut at a temporary position as the
// model keeps them during a drag) and finding the drawn place under the pointer. Budget: 20 µs.
#include "radial/RingMetrics.h"
#include "radial/SlotPlacement.h"

#include "model/Ring.h"
#include "model/Shortcut.h"

#include <benchmark/benchmark.h>

#include <QPointF>
#include <QUuid>

#include <cmath>
#include <memory>
#include <vector>

using namespace quorbi;

namespace {

constexpr int ringCount = 5;
constexpr int placesPerRing = 16;

struct DragScene {
    std::vector<std::shared_ptr<Ring>> rings;
    std::vector<std::shared_ptr<Shortcut>> shortcuts;
    TemporaryPositions temporary;
    RingMetrics metrics;
    QPointF centre{650, 650};
    std::vector<QPointF> pointerPath;
};

DragScene makeScene()
{
    DragScene scene;
    for (int index = 1; index <= ringCount; ++index) {
        const bool autoCreated = index > 3;
        scene.rings.push_back(Ring::create({QUuid::createUuid(), index, 150.0, placesPerRing, true, 0.0, autoCreated,
                                            std::nullopt, std::nullopt, std::nullopt}));
        for (int position = 0; position < placesPerRing; ++position) {
            Shortcut::Values values;
            values.id = QUuid::createUuid();
            values.name = QStringLiteral("Slot %1.%2").arg(index).arg(position);
            values.ringIndex = index;
            values.positionInRing = position;
            scene.shortcuts.push_back(Shortcut::create(values));
            scene.temporary.insert(values.id, {index, position});
        }
    }
    // A pointer circling through every ring, one point per move.
    for (int step = 0; step < 360; ++step) {
        const double angle = step * 7.0 * M_PI / 180.0;
        const double radius = 150.0 + (step % 90) * 5.0;
        scene.pointerPath.push_back(
            {scene.centre.x() + radius * std::cos(angle), scene.centre.y() + radius * std::sin(angle)});
    }
    return scene;
}

void BM_PlacementAndDragHover(benchmark::State& state)
{
    const DragScene scene = makeScene();
    std::size_t move = 0;
    for (auto _ : state) {
        const SlotPlacement placement(scene.rings, scene.shortcuts, scene.temporary, scene.metrics, scene.centre);
        benchmark::DoNotOptimize(placement.nearestPlace(scene.pointerPath[move++ % scene.pointerPath.size()]));
    }
}
BENCHMARK(BM_PlacementAndDragHover)->Unit(benchmark::kMicrosecond);

// The search alone, for a placement kept while the hover slot stays the same.
void BM_DragHoverSearchOnly(benchmark::State& state)
{
    const DragScene scene = makeScene();
    const SlotPlacement placement(scene.rings, scene.shortcuts, scene.temporary, scene.metrics, scene.centre);
    std::size_t move = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(placement.nearestPlace(scene.pointerPath[move++ % scene.pointerPath.size()]));
}
BENCHMARK(BM_DragHoverSearchOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
