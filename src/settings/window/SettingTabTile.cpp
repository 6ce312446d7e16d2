/*
 * Paints in layers, the gradient shape first and the symbol over it, and leaves the painter's
 * state as it found it.
 */
#include "settings/window/SettingTabTile.h"

#include "components/ContinuousCorners.h"
#include "shared/symbols/Symbols.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

namespace quorbi {

void SettingTabTile::paint(QPainter& painter, const QRectF& rect, SettingTab tab, qreal cornerRadius, qreal symbolSize)
{
    const auto colors = settingTabGradientColors(tab);
    // The gradient's ends are taken from this rectangle, so the full blend spans the tile at any
    // size.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, colors[0]);
    gradient.setColorAt(1, colors[1]);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(continuousRoundedRect(rect, cornerRadius));
    // A painter without a device counts as ratio 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage symbol = Symbols::tinted(settingTabIcon(tab), symbolSize, Qt::white, ratio);
    if (!symbol.isNull()) {
        // Centres the symbol: size 15 in a tile of 26 leaves 5.5 on each side.
        const QRectF place(rect.center().x() - symbolSize / 2, rect.center().y() - symbolSize / 2, symbolSize,
                           symbolSize);
        painter.drawImage(place, symbol);
    }
    painter.restore();
}

} // namespace quorbi
