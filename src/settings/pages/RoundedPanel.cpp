/*
 * Fills the widget's whole rectangle with the card colour in a rounded shape, scaling the radius
 * and reading the palette anew at each paint.
 */
#include "settings/pages/RoundedPanel.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"

#include <QPainter>

namespace quorbi {

RoundedPanel::RoundedPanel(qreal radiusPoints, QWidget* parent)
    : QWidget(parent)
    , m_radius(radiusPoints)
{
}

void RoundedPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(rect()), Theme::px(m_radius)), Theme::cardFill(palette()));
}

} // namespace quorbi
