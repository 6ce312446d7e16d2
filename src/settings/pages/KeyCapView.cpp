/*
 * Draws a keyboard key and turns a left-button drag on it into a QDrag that carries the key. The
 * two flags give the state, which decides the colours, the help text and whether the mouse
 * handlers react. A press on the face is only remembered; a move beyond the platform's drag
 * distance then calls startDrag(), which blocks until the drop is over. The cap may be destroyed
 * during that time, so nothing after the drag may touch it unchecked.
 */
#include "settings/pages/KeyCapView.h"

#include "components/ContinuousCorners.h"
#include "components/SoftShadow.h"
#include "components/Theme.h"
#include "shared/drag/DragPayload.h"
#include "shared/drag/DraggableKey.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <cmath>

namespace quorbi {

namespace {

constexpr qreal cornerRadius = 6;
constexpr qreal labelPoints = 15;
constexpr qreal dimmedOpacity = 0.55;
// Room around the drag preview's face for its shadow.
constexpr qreal previewShadowRadius = 4;
constexpr qreal previewMargin = 6;

// Insets the outline by half the stroke so that the stroke stays inside the bounds: a 40-wide cap
// with a stroke of 1 gets a path from 0.5 to 39.5. Painting and hit testing both use this shape,
// so the clickable area matches what is seen.
QPainterPath faceShape(const QRectF& bounds, qreal strokeWidth)
{
    const qreal inset = strokeWidth / 2;
    return continuousRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), Theme::px(cornerRadius));
}

} // namespace

KeyCapView::KeyCapView(const QString& key, bool isReserved, bool isAssigned, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
    , m_isReserved(isReserved)
    , m_isAssigned(isAssigned)
    , m_size(std::isfinite(size) && size > 0 ? size : defaultSize)
{
    setObjectName(QStringLiteral("keyCap:") + key);
    setMouseTracking(true);
    setFixedSize(sizeHint());
    setAccessibleName(label());
    refreshDescription();
}

void KeyCapView::setFlags(bool isReserved, bool isAssigned)
{
    if (isReserved == m_isReserved && isAssigned == m_isAssigned)
        return;
    m_isReserved = isReserved;
    m_isAssigned = isAssigned;
    // Forgetting the press as well as the hover keeps a press made while the cap was free from
    // turning into a drag later.
    if (state() != State::available) {
        m_isHovered = false;
        m_pressed = false;
    }
    refreshDescription();
    update();
}

QString KeyCapView::label() const
{
    return m_key.toUpper();
}

KeyCapView::State KeyCapView::stateFor(bool isReserved, bool isAssigned)
{
    // Reserved is tested first, so a key with both flags set reports reserved.
    if (isReserved)
        return State::reserved;
    if (isAssigned)
        return State::assigned;
    return State::available;
}

QString KeyCapView::helpText(const QString& key, State state)
{
    switch (state) {
    case State::reserved:
        return QStringLiteral("Reserved for the filter or menu-cycle hotkey");
    case State::assigned:
        return QStringLiteral("Already assigned to a menu item");
    // Leaves the switch for the drag hint below, the only text that names the key.
    case State::available:
        break;
    }
    return QStringLiteral("Drag onto a menu item to assign \"") + key.toUpper() + QLatin1Char('"');
}

std::unique_ptr<QMimeData> KeyCapView::makeMimeData() const
{
    return DragPayload::makeMimeData(DraggableKey(m_key).toJson());
}

QPixmap KeyCapView::dragPreview(qreal devicePixelRatio) const
{
    const qreal ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const qreal side = Theme::px(m_size);
    // The pixmap is larger than the cap by the margin on both sides: a scaled side of 40 gives 40
    // + 2 * 6 = 52, or 104 pixels at ratio 2.
    const qreal outer = side + 2 * previewMargin;
    const int pixels = static_cast<int>(std::ceil(outer * ratio));
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(previewMargin, previewMargin, side, side);
    const QPainterPath shape = faceShape(face, 1.5);
    paintSoftShadow(painter, shape, previewShadowRadius, QColor(0, 0, 0, 85), QPointF(0, 0));
    painter.fillPath(shape, palette().color(QPalette::Base));
    painter.setPen(QPen(Theme::accent(palette()), 1.5));
    painter.drawPath(shape);
    painter.setFont(Theme::font(this, labelPoints, QFont::Medium));
    painter.setPen(Theme::primary(palette()));
    painter.drawText(face, Qt::AlignCenter, label());
    return pixmap;
}

QSize KeyCapView::sizeHint() const
{
    const int side = Theme::px(m_size);
    return {side, side};
}

QSize KeyCapView::minimumSizeHint() const
{
    return sizeHint();
}

void KeyCapView::paintEvent(QPaintEvent* /*event*/)
{
    const bool available = state() == State::available;
    const QPalette& colors = palette();
    const QColor secondary = Theme::secondary(colors);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity applies to all that follows, so the face, outline and label of a cap that is not
    // free fade together.
    painter.setOpacity(available ? 1.0 : dimmedOpacity);

    const QRectF bounds(rect());
    const QPainterPath shape = faceShape(bounds, 1.0);
    QColor fill = Theme::withOpacity(secondary, 0.08);
    if (available)
        fill = m_isHovered ? Theme::withOpacity(Theme::accent(colors), 0.18) : Theme::withOpacity(secondary, 0.15);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(Theme::withOpacity(secondary, available ? 0.35 : 0.2), 1.0));
    painter.drawPath(shape);

    painter.setFont(Theme::font(this, labelPoints, QFont::Medium));
    painter.setPen(available ? Theme::primary(colors) : secondary);
    painter.drawText(bounds, Qt::AlignCenter, label());
}

void KeyCapView::mousePressEvent(QMouseEvent* event)
{
    // A press in a corner outside the rounded face is not taken and goes to the base class.
    if (event->button() == Qt::LeftButton && state() == State::available && hits(event->position())) {
        m_pressed = true;
        m_pressPosition = event->position().toPoint();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void KeyCapView::mouseMoveEvent(QMouseEvent* event)
{
    if (state() != State::available) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    setHovered(hits(event->position()));
    // The distance is the sum of both axes: with a drag distance of 10, a move by 6 across and 4
    // down starts the drag. The button is checked again in case its release never reached the cap.
    if (m_pressed && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag, whose own event loop may swallow the release that would
        // otherwise clear it.
        m_pressed = false;
        startDrag();
        // Returns without touching the cap, which may no longer exist once startDrag() is back.
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void KeyCapView::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

void KeyCapView::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

bool KeyCapView::hits(const QPointF& point) const
{
    return faceShape(QRectF(rect()), 1.0).contains(point);
}

void KeyCapView::setHovered(bool hovered)
{
    // Only a free cap follows the pointer.
    if (hovered && state() != State::available)
        hovered = false;
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    update();
}

void KeyCapView::startDrag()
{
    std::unique_ptr<QMimeData> mimeData = makeMimeData();
    // The payload still belongs to this function while the signal runs; setMimeData() below hands
    // it over to the drag.
    emit dragStarting(mimeData.get());

    QPointer<KeyCapView> self(this);
    auto* drag = new QDrag(this);
    const QPixmap preview = dragPreview(devicePixelRatioF());
    drag->setMimeData(mimeData.release());
    drag->setPixmap(preview);
    // The hot spot is in logical units, not pixels, so that the pointer holds the picture at its
    // centre on any screen: 26, 26 for a logical size of 52.
    const QSizeF logical = preview.deviceIndependentSize();
    drag->setHotSpot(QPoint(static_cast<int>(logical.width() / 2), static_cast<int>(logical.height() / 2)));
    drag->exec(Qt::CopyAction);
    // The drop may have reloaded the page, or the window may have closed, while the drag ran.
    if (!self)
        return;
    // The pointer may have left during the drag without a leave event, so the hover look is
    // dropped here.
    setHovered(false);
}

void KeyCapView::refreshDescription()
{
    const QString help = helpText();
    setToolTip(help);
    setAccessibleDescription(help);
}

} // namespace quorbi
