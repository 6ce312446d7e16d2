/*
 * Paints a flat, checkable button in layers: highlight, focus outline, text and then the divider.
 * The checked state comes from QAbstractButton, while hover is tracked here by the enter and leave
 * events, which request the repaint themselves.
 */
#include "settings/catalogue/CategorySegment.h"

#include "components/ContinuousCorners.h"
#include "components/SoftShadow.h"
#include "components/Theme.h"

#include <QPainter>

namespace quorbi {

CategorySegment::CategorySegment(const QString& text, bool lastSegment, QWidget* parent)
    : QAbstractButton(parent)
    , m_lastSegment(lastSegment)
{
    setText(text);
    setCheckable(true);
    // Exclusivity is left to whoever groups the segments; auto-exclusion would act on all sibling
    // buttons by itself.
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    setFont(Theme::font(this, 13, QFont::Medium));
    setAccessibleName(text);
    // Segments grow sideways to share the row, while their height stays at the size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CategorySegment::sizeHint() const
{
    // The padding is 12 on each side and 7 above and below. If px returned its argument unchanged,
    // text 40 wide and 16 high would give 64 by 30.
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + Theme::px(24), metrics.height() + 2 * Theme::px(7));
}

void CategorySegment::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The highlight is smaller than the button, which leaves a gap between neighbours and room for
    // the shadow and the divider.
    const QRectF highlight = QRectF(rect()).adjusted(Theme::px(4), Theme::px(3), -Theme::px(4), -Theme::px(3));
    const QPainterPath shape = continuousRoundedRect(highlight, Theme::px(4));
    const QColor accent = Theme::accent(palette());
    QColor textColor = Theme::primary(palette());
    // Checked wins over hovered, so the selected segment looks the same with the pointer on it.
    if (isChecked()) {
        paintSoftShadow(painter, shape, 2, Theme::withOpacity(accent, 0.3), QPointF(0, 1));
        painter.fillPath(shape, accent);
        textColor = Qt::white;
    } else if (m_hovered) {
        painter.fillPath(shape, Theme::withOpacity(Theme::primary(palette()), 0.06));
    }
    if (hasFocus()) {
        painter.strokePath(shape, QPen(Theme::withOpacity(accent, 0.8), 1.5));
    }
    painter.setPen(textColor);
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (!m_lastSegment) {
        // A pen one unit wide centred half a unit from the edge covers exactly the last column, so
        // it is not cut off. With height 30 and half 8, the line runs from y 7 to y 23.
        const qreal x = width() - 0.5;
        const qreal half = Theme::px(16) / 2.0;
        painter.setPen(QPen(Theme::withOpacity(Theme::secondary(palette()), 0.5), 1));
        painter.drawLine(QPointF(x, height() / 2.0 - half), QPointF(x, height() / 2.0 + half));
    }
}

void CategorySegment::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void CategorySegment::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

} // namespace quorbi
