#include "radial/RingViewInputs.h"

#include "radial/RadialMenuViewModel.h"

#include <QPalette>

namespace quorbi {

RingViewInputs RingViewInputs::fromModel(const RadialMenuViewModel&, QSizeF canvasSize,
                                         const QHash<QUuid, SlotViewState>& slotStates, bool isCloseButtonHovered,
                                         const QPalette&, qreal devicePixelRatio)
{
    // Filled in by the frame builder's work; the seam compiles meanwhile.
    RingViewInputs inputs;
    inputs.canvasSize = canvasSize;
    inputs.slotStates = slotStates;
    inputs.isCloseButtonHovered = isCloseButtonHovered;
    inputs.devicePixelRatio = devicePixelRatio;
    return inputs;
}

} // namespace quorbi
