#pragma once

#include <QListView>

namespace quorbi {

// A list whose rows a delegate paints in full: no frame, no scroll bars shown unless asked, the
// row under the pointer kept as `hoveredRow` (-1 for none) and repainted as it changes, and
// Return or Enter on the current row reported as `activated` the same on every style.
class HoverListView : public QListView {
    Q_OBJECT
public:
    explicit HoverListView(QWidget* parent = nullptr);

    int hoveredRow() const { return m_hoveredRow; }

signals:
    void hoveredRowChanged(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHoveredRow(int row);

    int m_hoveredRow = -1;
};

} // namespace quorbi
