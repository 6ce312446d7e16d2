/*
 * Draws the badge with all measures derived from the icon size, so it scales with the icon.
 * paint() places the disc through discRect(), then layers shadow, gradient and text.
 */
#include "components/BadgeDisc.h"

#include "components/DecorationFont.h"
#include "components/SoftShadow.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorbi {

BadgeDisc::BadgeDisc(QString badgeText, qreal iconSize)
    : m_badgeText(std::move(badgeText))
    , m_iconSize(iconSize)
{
}

qreal BadgeDisc::diameter() const
{
    // An icon of 40 gives a disc of 14, text of 8.4 and a shift of 0.7 right and up.
    return m_iconSize * 0.35;
}

qreal BadgeDisc::textSize() const
{
    return diameter() * 0.6;
}

QPointF BadgeDisc::shift() const
{
    // Painter y grows downwards, so the negative value moves the disc up.
    return {diameter() * 0.05, -diameter() * 0.05};
}

QRectF BadgeDisc::discRect(const QPointF& frameTopLeft) const
{
    return {frameTopLeft + shift(), QSizeF(diameter(), diameter())};
}

QColor BadgeDisc::topColor()
{
    return QColor::fromRgbF(0.95f, 0.27f, 0.27f);
}

QColor BadgeDisc::bottomColor()
{
    return QColor::fromRgbF(0.88f, 0.2f, 0.2f);
}

void BadgeDisc::paint(QPainter& painter, const QPointF& frameTopLeft, const QFont& baseFont) const
{
    const QRectF disc = discRect(frameTopLeft);
    // A size that is not a finite positive number draws nothing.
    if (!disc.isValid() || !std::isfinite(disc.width()) || !std::isfinite(disc.height()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath circle;
    circle.addEllipse(disc);
    // Painted first so that the disc covers all but the shadow's edge.
    paintSoftShadow(painter, circle, 2, QColor::fromRgbF(0, 0, 0, 0.3f), QPointF(0, 1));
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    fill.setColorAt(0, topColor());
    fill.setColorAt(1, bottomColor());
    painter.fillPath(circle, fill);

    if (!m_badgeText.isEmpty()) {
        // Font and metrics are both made for the painter's device, so the elision width below
        // matches what is drawn there.
        const QFont font = semiboldFontOfSize(baseFont, textSize(), painter.device());
        const QFontMetricsF metrics(font, painter.device());
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(disc, Qt::AlignCenter | Qt::TextSingleLine,
                         metrics.elidedText(m_badgeText, Qt::ElideRight, disc.width()));
    }
    // Gives the caller back its hints, font and pen.
    painter.restore();
}

} // namespace quorbi
