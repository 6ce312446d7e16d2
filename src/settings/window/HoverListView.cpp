/*
 * Turns pointer movement into one remembered row and Return into an activation. Move and leave
 * events both pass through setHoveredRow, which acts only on a change, and the base handlers still
 * run afterwards.
 */
#include "settings/window/HoverListView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quorbi {

HoverListView::HoverListView(QWidget* parent)
    : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events come only while a button is held down.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(true);
    // The rows paint their own backgrounds on the sidebar's.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

void HoverListView::mouseMoveEvent(QMouseEvent* event)
{
    // Over empty space indexAt gives an invalid index, whose row is -1, the value for no hover.
    setHoveredRow(indexAt(event->position().toPoint()).row());
    QListView::mouseMoveEvent(event);
}

void HoverListView::leaveEvent(QEvent* event)
{
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void HoverListView::keyPressEvent(QKeyEvent* event)
{
    // Some styles activate only on a double click; Return picks the current row everywhere.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        // Returning before the base handler keeps one key press from activating the row twice.
        emit activated(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void HoverListView::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    // Stored before the signal, so a listener calling hoveredRow() reads the new row.
    m_hoveredRow = row;
    viewport()->update();
    emit hoveredRowChanged(row);
}

} // namespace quorbi
