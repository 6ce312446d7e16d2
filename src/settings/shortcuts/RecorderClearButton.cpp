/*
 * Draws an icon button by hand: the enter and leave events keep a hover flag, and each change asks
 * for a repaint that picks the glyph's colour from it.
 */
#include "settings/shortcuts/RecorderClearButton.h"

#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QPainter>

namespace quorbi {

namespace {

const QColor hoverRed(255, 59, 48);
constexpr qreal symbolPoints = 14;
constexpr qreal buttonPoints = 22;

} // namespace

RecorderClearButton::RecorderClearButton(const QString& helpText, QWidget* parent)
    : QAbstractButton(parent)
{
    setToolTip(helpText);
    setAccessibleName(helpText);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize RecorderClearButton::sizeHint() const
{
    const int side = Theme::px(buttonPoints);
    return {side, side};
}

void RecorderClearButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_hovered ? hoverRed : Theme::secondary(palette());
    const qreal side = Theme::px(symbolPoints);
    const QImage glyph = Symbols::tinted(QStringLiteral("trash"), side, colour, devicePixelRatioF());
    if (!glyph.isNull()) {
        // Centres the glyph: at one pixel per point, a 14 px symbol in a 22 px button starts at
        // (22 - 14) / 2 = 4. side is a qreal, so an odd difference keeps its half pixel.
        const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
        painter.drawImage(target, glyph);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Theme::accent(palette()), 2));
        // The 2 px pen straddles its path, so the inset of 1 keeps the ring from being clipped at
        // the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void RecorderClearButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void RecorderClearButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

} // namespace quorbi
