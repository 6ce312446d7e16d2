/*
 * Draws and handles one selectable row: a round checkerboard, a label and, while selected, a tint
 * and a checkmark. The selected flag belongs to the caller: a click emits the usual button signals
 * but leaves the flag alone, and setSelected only repaints. sizeHint and paintEvent share the same
 * constants, so they have to be changed together.
 */
#include "components/DefaultColorButton.h"

#include "components/CheckerboardPattern.h"
#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorbi {

namespace {
constexpr qreal kPatternSize = 14;
constexpr qreal kSidePadding = 8;
constexpr qreal kTopPadding = 5;
constexpr qreal kSpacing = 6;
} // namespace

DefaultColorButton::DefaultColorButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setText(QStringLiteral("Default"));
    setFont(Theme::font(this, 12));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void DefaultColorButton::setSelected(bool selected)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

QSize DefaultColorButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int height = std::max(metrics.height(), int(kPatternSize)) + 2 * int(kTopPadding);
    // The text starts at 8 + 14 + 6 = 28, and the extra 20 makes room for the checkmark: the mark
    // begins 19 from the right edge, so at this width 9 pixels separate it from the text.
    return {int(2 * kSidePadding + kPatternSize + kSpacing) + metrics.horizontalAdvance(text()) + 20, height};
}

void DefaultColorButton::keyPressEvent(QKeyEvent* event)
{
    // QAbstractButton already handles Space; Return and Enter click at once, without waiting for
    // the key to be released.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DefaultColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QPainterPath row = continuousRoundedRect(QRectF(rect()), 6);
    if (m_selected) {
        painter.fillPath(row, Theme::withOpacity(Theme::accent(pal), 0.12));
    }
    if (hasFocus()) {
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(pal), 0.7), 1));
        painter.drawPath(continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6));
    }

    const QRectF pattern(kSidePadding, (height() - kPatternSize) / 2, kPatternSize, kPatternSize);
    QPainterPath circle;
    circle.addEllipse(pattern);
    // The clip has to end with the checkerboard, since the text and the checkmark lie outside the
    // circle and would not appear.
    painter.save();
    painter.setClipPath(circle);
    CheckerboardPattern::paint(painter, pattern);
    painter.restore();
    painter.setPen(QPen(Theme::withOpacity(Theme::primary(pal), 0.2), 0.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 0.5 pen width, so the line stays within the circle.
    painter.drawEllipse(pattern.adjusted(0.25, 0.25, -0.25, -0.25));

    painter.setPen(Theme::primary(pal));
    painter.setFont(font());
    const qreal textX = pattern.right() + kSpacing;
    painter.drawText(QRectF(textX, 0, width() - textX, height()), Qt::AlignLeft | Qt::AlignVCenter, text());

    if (m_selected) {
        const qreal markSize = 11;
        const QImage glyph =
            Symbols::tinted(QStringLiteral("checkmark"), markSize, Theme::accent(pal), devicePixelRatioF());
        if (!glyph.isNull()) {
            painter.drawImage(QPointF(width() - kSidePadding - markSize, (height() - markSize) / 2), glyph);
        }
    }
}

} // namespace quorbi
