#pragma once

#include "radial/MenuContentSelection.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi {

// Where the ring editor's preview draws each ring and its slot entries. This is the editor's own
// picture, not the ring panel's slot placement: the first ring of the list lies at 40, every
// further one 30 x its own spacing beyond the one before it, and a ring shows one dot per slot
// entry it holds (not per place), spread evenly from its start angle with the first dot at
// twelve o'clock. Lengths in points, y downwards, angles in degrees turning clockwise on screen.
class RingPreviewGeometry {
public:
    static constexpr double innermostRadius = 40.0;
    static constexpr double ringStep = 30.0;
    static constexpr double minimumHeight = 200.0;
    static constexpr double dotDiameter = 6.0;
    static constexpr double captionGap = 15.0;

    // The first ring of `rings` whose `index` is `index`; null when there is none.
    static std::shared_ptr<Ring> ringWithIndex(const RingList& rings, std::int64_t index);

    // The slot entries of the ring `ringIndex`, in the order of `shortcuts`.
    static ShortcutList entriesOf(const ShortcutList& shortcuts, std::int64_t ringIndex);

    // The preview radius of the first ring whose `index` is `index`: 40 for the first ring of the
    // list or an index no ring has, else 40 plus 30 x spacing (absent: 1.0) of every ring after
    // the first up to and including that one.
    static double previewRingRadius(const RingList& rings, std::int64_t index);

    // 200 without rings, else the larger of 200 and twice the radius of the ring with the largest
    // index plus 30.
    static double previewHeight(const RingList& rings);

    // The preview's height as a whole number of points for a layout: rounded up, and 200 for a
    // height that is not a finite number or lies beyond what a layout can take.
    static int previewHeightInPoints(const RingList& rings);

    // The centres of `entryCount` dots on a circle of `radius` around `centre`, the dot number i
    // at startAngle + 360 / entryCount x i - 90 degrees.
    static QList<QPointF> dotCentres(double startAngle, qsizetype entryCount, const QPointF& centre, double radius);

    // Where the selected ring's caption is centred: 15 above the top of its circle.
    static QPointF captionCentre(const QPointF& centre, double radius);

    // The ring a click at `point` selects in a preview of `area`. Clicks count inside the largest
    // circle centred in the area; of the rings, the one whose circle passes nearest the click,
    // the inner one on a tie (rings drawn on the same circle: the first in the list). None for a
    // click outside that circle or without rings.
    static std::optional<std::int64_t> ringAt(const RingList& rings, const QSizeF& area, const QPointF& point);
};

} // namespace quorbi
