/*
 * Tiles a rectangle with whole squares, row by row from its top left corner. cellCount() turns
 * each side into a bounded number of cells, and its 0 makes paint() return early.
 */
#include "components/CheckerboardPattern.h"

#include <QPainter>

#include <cmath>

namespace quorbi {

int CheckerboardPattern::cellCount(qreal length)
{
    if (!std::isfinite(length) || length <= 0) {
        return 0;
    }
    // Small widgets only; anything larger than a screen is cut to keep the loop bounded.
    const double cells = std::ceil(std::min(length, qreal(8192)) / kCell);
    // A length of 10 needs 3 cells, covering 10.5; the cap of 8192 gives 2341.
    return static_cast<int>(cells);
}

void CheckerboardPattern::paint(QPainter& painter, const QRectF& rect)
{
    const int columns = cellCount(rect.width());
    const int rows = cellCount(rect.height());
    // Checked before save(), so an early return leaves the painter's state stack balanced.
    if (columns == 0 || rows == 0 || !std::isfinite(rect.x()) || !std::isfinite(rect.y())) {
        return;
    }
    const QColor grey = QColor::fromRgbF(0.75f, 0.75f, 0.75f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            painter.setBrush((r + c) % 2 == 0 ? QColor(Qt::white) : grey);
            painter.drawRect(QRectF(rect.x() + c * kCell, rect.y() + r * kCell, kCell, kCell));
        }
    }
    painter.restore();
}

} // namespace quorbi
