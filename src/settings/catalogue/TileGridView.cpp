/*
 * Lays out tiles in a grid and turns mouse and key input into activation, deletion or a drag. A
 * resize or a new scale runs relayout, which passes the scale to the delegate, takes the column
 * count and sets the cell size. A press records the tile and whether it hit the delete button;
 * move, release and startDrag act on that record, and release clears it. The hovered row lives in
 * the delegate, and the view changes it and repaints.
 */
#include "settings/catalogue/TileGridView.h"

#include "components/Theme.h"
#include "settings/catalogue/TileDelegate.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace quorbi {

namespace {

// The margin around the tiles inside the view, in points.
constexpr qreal gridMargin = 8;

} // namespace

TileGridView::TileGridView(TileGridKind kind, TileDelegate* delegate, QWidget* parent)
    : QListView(parent)
    , m_kind(kind)
    , m_delegate(delegate)
{
    m_delegate->setParent(this);
    setItemDelegate(m_delegate);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setViewMode and setMovement switch dragging off for static items, so it is switched on again
    // after them.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setAcceptDrops(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    const int margin = Theme::px(gridMargin);
    setViewportMargins(margin, margin, margin, margin);
    // The viewport shows through to the page's own background.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    relayout();
}

void TileGridView::setIconScale(double scale)
{
    m_iconScale = scale;
    relayout();
}

int TileGridView::hoveredRow() const
{
    return m_delegate->hoveredRow();
}

QRect TileGridView::cellRect(const QModelIndex& index) const
{
    return visualRect(index);
}

void TileGridView::relayout()
{
    m_delegate->setIconScale(m_iconScale);
    m_columns = TileGridMetrics::gridColumns(width(), m_iconScale, m_kind);
    const QMargins margins = viewportMargins();
    // Room for the scroll bar is kept whether it shows or not, so its coming and going never
    // changes the columns.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int available = width() - 2 * frameWidth() - margins.left() - margins.right() - scrollBar;
    // Division rounds down so that a full row fits: 765 units for 8 columns give 95 each, with 5
    // left over. The lower bound takes over when the view is too narrow to leave any room.
    const int cellWidth = std::max(available / m_columns, Theme::px(TileGridMetrics::minimumColumnWidth));
    const int cellHeight = m_delegate->tileSize().height() + Theme::px(TileGridMetrics::spacing(m_kind));
    setGridSize(QSize(cellWidth, cellHeight));
    viewport()->update();
}

void TileGridView::setHovered(int row)
{
    if (row == m_delegate->hoveredRow())
        return;
    m_delegate->setHoveredRow(row);
    viewport()->update();
}

void TileGridView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    relayout();
}

void TileGridView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Persistent, so the record follows its tile if rows move and becomes invalid if the tile is
    // removed before the release.
    m_pressed = index;
    m_dragged = false;
    m_pressInDelete = index.isValid() && event->button() == Qt::LeftButton
        && m_delegate->deleteRect(cellRect(index)).contains(event->position().toPoint());
    if (index.isValid())
        setHovered(index.row());
    if (m_pressInDelete) {
        // The delete button is a button: no selection, no drag.
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void TileGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHovered(index.isValid() ? index.row() : -1);
    if (m_pressInDelete) {
        event->accept();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void TileGridView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    // The record is copied and cleared before the base class or a slot runs, so code called from
    // there finds no press pending.
    const QPersistentModelIndex pressed = m_pressed;
    const bool inDelete = m_pressInDelete;
    const bool dragged = m_dragged;
    m_pressed = QPersistentModelIndex();
    m_pressInDelete = false;
    m_dragged = false;
    if (!inDelete)
        QListView::mouseReleaseEvent(event);
    else
        event->accept();
    // A click needs press and release on the same tile: pressing one tile and releasing on another
    // does nothing, and neither does the end of a drag.
    if (event->button() != Qt::LeftButton || dragged || !pressed.isValid() || index != pressed)
        return;
    if (inDelete) {
        // The release must land in the button as well, so sliding off it before letting go cancels
        // the deletion, and the tile is not activated either.
        if (m_delegate->deleteRect(cellRect(index)).contains(position))
            emit deleteRequested(index);
        return;
    }
    emit tileActivated(index);
}

void TileGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is one more press; its release is one more click.
    mousePressEvent(event);
}

void TileGridView::leaveEvent(QEvent* event)
{
    QListView::leaveEvent(event);
    setHovered(-1);
}

bool TileGridView::viewportEvent(QEvent* event)
{
    // The pointer can leave the viewport yet stay inside the view, for example over the scroll
    // bar; leaveEvent does not cover that case.
    if (event->type() == QEvent::Leave)
        setHovered(-1);
    return QListView::viewportEvent(event);
}

void TileGridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current.isValid() && event->modifiers() == Qt::NoModifier) {
            emit tileActivated(current);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        // The key deletes just where the delegate's style has a delete button; elsewhere it goes
        // on to QListView.
        if (current.isValid() && m_delegate->style().hasDeleteButton) {
            emit deleteRequested(current);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void TileGridView::startDrag(Qt::DropActions)
{
    const QModelIndex index = m_pressed.isValid() ? QModelIndex(m_pressed) : currentIndex();
    if (!index.isValid() || !model())
        return;
    // A null result cancels the drag before m_dragged is set, so releasing on the same tile still
    // counts as a click.
    QMimeData* mimeData = model()->mimeData({index});
    if (!mimeData)
        return;
    m_dragged = true;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData);
    const QPixmap preview = m_delegate->dragPixmap(index, palette(), devicePixelRatioF());
    drag->setPixmap(preview);
    // width() and height() count device pixels and the hot spot is in logical ones: a preview 200
    // pixels wide at ratio 2 gives 200 / 4 = 50, its centre.
    drag->setHotSpot(QPoint(preview.width(), preview.height()) / (2 * preview.devicePixelRatio()));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace quorbi
