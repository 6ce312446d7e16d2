#pragma once

#include "radial/RingMetrics.h"
#include "shared/MenuShowSource.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

class Ring;

// The ring panel's side and frame, in Qt's screen coordinates (y grows downwards). Pure: the
// caller hands in the screen's available geometry and the pointer, so no screen is needed.
class PanelGeometry {
public:
    // Fixed distance of the edge positions from the edge of the available area, not scaled.
    static constexpr double edgeMargin = 20.0;
    // A new side closer than this to the last one leaves the panel as it is.
    static constexpr double resizeTolerance = 0.1;

    // The side that fits the outermost of `rings` (in the order shown) and its icons with a
    // margin, never less than 500 × scale.
    static double windowSize(const RingMetrics& metrics, const std::vector<std::shared_ptr<Ring>>& rings);

    // The panel's frame for a showing asked for by `source`. `visibleFrame` is the main screen's
    // available geometry, none when there is no screen (the panel then centres on the pointer).
    // `launchPosition` is compared as exact text; an unknown one means "at the pointer". The
    // frame is not moved back onto the screen.
    static QRectF windowOrigin(MenuShowSource source, const QString& launchPosition,
                               const std::optional<QRectF>& visibleFrame, QPointF pointer, double side);

    // The square of `side` centred on `centre`.
    static QRectF frameAround(QPointF centre, double side);

    // Whether a panel of `currentSide` must change for a new `side` (they differ by more than
    // the tolerance).
    static bool needsResize(double currentSide, double side);

    // The side in whole logical pixels, rounded up; a side that is not a number or not positive
    // gives 1, one beyond the int range the largest int.
    static int pixelSide(double side);

    // A screen coordinate as a whole pixel; NaN reads as 0 and values beyond the int range as its
    // ends.
    static int pixelCoordinate(double value);
};

} // namespace quorbi
