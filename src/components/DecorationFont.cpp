/*
 * Builds a semibold copy of a font, sized for its drawing device.
 */
#include "components/DecorationFont.h"

#include <QPaintDevice>

#include <cmath>

namespace quorbi {

QFont semiboldFontOfSize(const QFont& base, qreal size, const QPaintDevice* device)
{
    QFont font = base;
    font.setWeight(QFont::DemiBold);
    if (!std::isfinite(size) || size <= 0)
        return font;
    const int dpi = device ? device->logicalDpiY() : 0;
    // 16 pixels at 96 DPI become 16 * 72 / 96 = 12 points.
    font.setPointSizeF(size * 72.0 / (dpi > 0 ? dpi : 96));
    return font;
}

} // namespace quorbi
