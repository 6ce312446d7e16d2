/*
 * Fills a rounded rectangle with a colour that a stored function computes from the widget's
 * palette at each paint; setFill() only swaps the function and asks for a repaint.
 */
#include "settings/menus/FilledPanel.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"

#include <QPainter>

namespace quorbi {

FilledPanel::FilledPanel(Fill fill, qreal radiusPoints, QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
    , m_radius(radiusPoints)
{
}

void FilledPanel::setFill(Fill fill)
{
    m_fill = std::move(fill);
    update();
}

QColor FilledPanel::fillColor() const
{
    // An empty function gives an invalid colour, which paintEvent() skips.
    return m_fill ? m_fill(palette()) : QColor();
}

void FilledPanel::paintEvent(QPaintEvent*)
{
    const QColor color = fillColor();
    if (!color.isValid() || color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(rect()), Theme::px(m_radius)), color);
}

} // namespace quorbi
