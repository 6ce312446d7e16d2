/*
 * Paints a preview of the rings with their dots and reports which ring was clicked. Painting and
 * hit testing both pass the same stored ring list to RingPreviewGeometry, which keeps the picture
 * and the clickable rings in step. A click does not move the highlight here: it only emits
 * ringClicked, and the selection changes when setContent is called with a new index.
 */
#include "radial/RingPreviewCanvas.h"

#include "radial/RingEditorColors.h"
#include "radial/RingPreviewGeometry.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace quorbi {

RingPreviewCanvas::RingPreviewCanvas(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height for an empty ring list holds until setContent brings the real one.
    setFixedHeight(RingPreviewGeometry::previewHeightInPoints({}));
}

// `selectedRingIndex` is compared with each ring's own index, not its place in the list; a value
// that matches no ring highlights none. The height follows the rings, so it is set again with
// every new list.
void RingPreviewCanvas::setContent(const RingList& rings, const ShortcutList& shortcuts, std::int64_t selectedRingIndex)
{
    m_rings = rings;
    m_shortcuts = shortcuts;
    m_selectedRingIndex = selectedRingIndex;
    setFixedHeight(RingPreviewGeometry::previewHeightInPoints(m_rings));
    update();
}

QPointF RingPreviewCanvas::centre() const
{
    return QPointF(width() / 2.0, height() / 2.0);
}

void RingPreviewCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF middle = centre();
    const QColor accent = RingEditorColors::accent(palette());
    const QColor gray = RingEditorColors::gray(palette());

    // In list order, each ring over the ones before it.
    for (const std::shared_ptr<Ring>& ring : std::as_const(m_rings)) {
        if (!ring)
            continue;
        const double radius = RingPreviewGeometry::previewRingRadius(m_rings, ring->index());
        const bool selected = ring->index() == m_selectedRingIndex;

        QPen pen(selected ? accent : RingEditorColors::withOpacity(gray, lineOpacity),
                 selected ? selectedLineWidth : lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(middle, radius, radius);

        // The number of shortcuts on this ring decides how many dots are spread from its start
        // angle.
        const qsizetype entries = RingPreviewGeometry::entriesOf(m_shortcuts, ring->index()).size();
        const double dotRadius = RingPreviewGeometry::dotDiameter / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? accent : gray);
        for (const QPointF& dot : RingPreviewGeometry::dotCentres(ring->startAngle(), entries, middle, radius))
            painter.drawEllipse(dot, dotRadius, dotRadius);

        if (selected) {
            QFont captionFont = font();
            captionFont.setPixelSize(captionPixelSize);
            const QFontMetricsF metrics(captionFont);
            const QString caption = QString::asprintf("Ring %lld", static_cast<long long>(ring->index()));
            const QPointF at = RingPreviewGeometry::captionCentre(middle, radius);
            // Two spare pixels keep the text from being cut by rounding. A caption 40 wide and 14
            // high centred on (100, 30) gets a 42 by 14 box starting at (79, 23).
            const QSizeF size(metrics.horizontalAdvance(caption) + 2, metrics.height());
            painter.setFont(captionFont);
            painter.setPen(accent);
            painter.drawText(
                QRectF(at.x() - size.width() / 2.0, at.y() - size.height() / 2.0, size.width(), size.height()),
                Qt::AlignCenter, caption);
        }
    }
}

void RingPreviewCanvas::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held resets this, so the click is dropped.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void RingPreviewCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the canvas before letting go cancels the click. The ring is looked up at the
    // point of release, not of the press.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (!click)
        return;
    // A release that hits no ring gives no index and emits nothing.
    if (const std::optional<std::int64_t> index = RingPreviewGeometry::ringAt(m_rings, size(), event->position()))
        emit ringClicked(*index);
}

} // namespace quorbi
