/*
 * Paints a rounded rectangle across the widget, asking the fill and outline functions for their
 * colours at each paint, so they follow the current palette.
 */
#include "components/RoundedFillFrame.h"

#include "components/ContinuousCorners.h"

#include <QPainter>

namespace quorbi {

RoundedFillFrame::RoundedFillFrame(ColorOf fill, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
    , m_radius(radius)
{
}

void RoundedFillFrame::setOutline(ColorOf color, qreal width)
{
    m_outline = std::move(color);
    m_outlineWidth = width;
    update();
}

void RoundedFillFrame::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the path, so the shape moves in by half the outline: width 2 gives inset
    // 1, which keeps the stroke inside the widget.
    const qreal inset = m_outline ? m_outlineWidth / 2 : 0;
    const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius);
    if (m_fill)
        painter.fillPath(shape, m_fill(palette()));
    if (m_outline && m_outlineWidth > 0) {
        painter.setPen(QPen(m_outline(palette()), m_outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

} // namespace quorbi
