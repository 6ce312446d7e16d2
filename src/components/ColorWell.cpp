/*
 * Draws a small button filled with the current colour and lets Return and Enter press it like a
 * click. It only displays the colour: its owner sets it and handles the clicked signal.
 */
#include "components/ColorWell.h"

#include "components/CheckerboardPattern.h"
#include "components/ContinuousCorners.h"
#include "components/Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorbi {

ColorWell::ColorWell(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(28, 22);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Custom"));
    setToolTip(QStringLiteral("Custom"));
}

void ColorWell::setColor(const QColor& color)
{
    // Repaints only on a real change, so the owner may pass the same colour repeatedly.
    if (m_color != color) {
        m_color = color;
        update();
    }
}

QSize ColorWell::sizeHint() const
{
    return {28, 22};
}

void ColorWell::keyPressEvent(QKeyEvent* event)
{
    // Return and the keypad's Enter are handled here; Space is left to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QPainterPath frame = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5);
    painter.fillPath(frame, Theme::cardFill(pal));
    // Three pixels on each side leave 22 × 16 of the 28 × 22 button for the colour.
    const QRectF inner = QRectF(rect()).adjusted(3, 3, -3, -3);
    const QPainterPath swatch = continuousRoundedRect(inner, 3);
    // The clip rounds the colour's corners. It is undone before the frame is drawn, or the outline
    // would be cut off.
    painter.save();
    painter.setClipPath(swatch);
    // The well shows colours as opaque, as the dialog picks them; a clear colour shows the pattern.
    if (m_color.isValid() && m_color.alpha() > 0) {
        QColor opaque = m_color;
        opaque.setAlpha(255);
        painter.fillRect(inner, opaque);
    } else {
        CheckerboardPattern::paint(painter, inner);
    }
    painter.restore();
    painter.setPen(
        QPen(hasFocus() ? Theme::accent(pal) : Theme::withOpacity(Theme::primary(pal), 0.25), hasFocus() ? 1.5 : 1));
    painter.drawPath(frame);
}

} // namespace quorbi
