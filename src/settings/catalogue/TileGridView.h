#pragma once

#include "settings/catalogue/TileGridMetrics.h"

#include <QListView>
#include <QPersistentModelIndex>

namespace quorbi {

class TileDelegate;

// A lazily drawn grid of catalogue tiles: a list view in icon mode (static, wrapping, uniform
// cells) over a TileListModel, painted by a TileDelegate it owns. The column count follows
// TileGridMetrics::gridColumns from the width of the whole view (not the viewport, whose width
// changes with the scroll bar) and the stored icon scale; the cell width is the viewport's share
// with room kept for the scroll bar. A click on a tile (outside its delete button), Return or
// Space on the current tile emit `tileActivated`; a click inside the delete button emits
// `deleteRequested` only. Dragging a tile drags the model's mime data with the delegate's preview
// as a copy. The items' accessible names are their names.
class TileGridView : public QListView {
    Q_OBJECT
public:
    // Takes ownership of `delegate`.
    TileGridView(TileGridKind kind, TileDelegate* delegate, QWidget* parent = nullptr);

    TileDelegate* tileDelegate() const { return m_delegate; }
    TileGridKind kind() const { return m_kind; }

    // The stored scale: the column rule uses it as it is, the delegate draws it clamped.
    void setIconScale(double scale);
    double iconScale() const { return m_iconScale; }
    int columnCount() const { return m_columns; }
    // The row under the pointer; -1 when none.
    int hoveredRow() const;

    // The cell rectangle of a row in viewport coordinates (the delegate's `cell`).
    QRect cellRect(const QModelIndex& index) const;

signals:
    void tileActivated(const QModelIndex& index);
    void deleteRequested(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    void setHovered(int row);

    TileGridKind m_kind;
    TileDelegate* m_delegate = nullptr;
    double m_iconScale = 1.0;
    int m_columns = TileGridMetrics::minimumColumns;
    QPersistentModelIndex m_pressed;
    bool m_pressInDelete = false;
    bool m_dragged = false;
};

} // namespace quorbi
