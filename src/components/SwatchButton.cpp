/*
 * Paints a selectable colour circle and turns Return and Enter into clicks. Selection is plain
 * state set from outside: a click only emits the base class's signals, and the owner has to call
 * setSelected. Painting layers the fill, the outline, the selection ring with its checkmark, and
 * the focus ring.
 */
#include "components/SwatchButton.h"

#include "components/NamedColors.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorbi {

SwatchButton::SwatchButton(const QColor& color, const QString& name, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_name(name)
{
    setToolTip(name);
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
}

void SwatchButton::setSelected(bool selected)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

bool SwatchButton::usesDarkCheckmark() const
{
    const QColor white = NamedColors::color(NamedColors::Name::white, palette());
    const QColor yellow = NamedColors::color(NamedColors::Name::yellow, palette());
    // QColor equality compares the colour model and alpha as well as the channels, so a colour
    // that merely looks the same can fail to match.
    return m_color == white || m_color == yellow;
}

QSize SwatchButton::sizeHint() const
{
    return {kSize, kSize};
}

void SwatchButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits the same signals as a mouse press and release.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SwatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF circle(0, 0, kSize, kSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(circle);
    // Outlines sit inside the circle: inset by half their width.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::withOpacity(Theme::primary(pal), 0.15), 0.5));
    painter.drawEllipse(circle.adjusted(0.25, 0.25, -0.25, -0.25));
    if (m_selected) {
        painter.setPen(QPen(Theme::accent(pal), 2));
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        const QColor mark = usesDarkCheckmark() ? QColor(0, 0, 0, 128) : QColor(255, 255, 255, 204);
        const qreal markSize = 9;
        const QImage glyph = Symbols::tinted(QStringLiteral("checkmark"), markSize, mark, devicePixelRatioF());
        if (!glyph.isNull()) {
            // Centred by logical size: (22 - 9) / 2 puts the glyph 6.5 from the left and top.
            painter.drawImage(QPointF((kSize - markSize) / 2, (kSize - markSize) / 2), glyph);
        }
    }
    if (hasFocus()) {
        // The keyboard's place: a dotted ring just inside the edge.
        QPen pen(Theme::primary(pal), 1, Qt::DotLine);
        painter.setPen(pen);
        // The selection ring covers the outer 2 pixels and this one lies between 3 and 4, so both
        // stay visible together.
        painter.drawEllipse(circle.adjusted(3.5, 3.5, -3.5, -3.5));
    }
}

} // namespace quorbi
