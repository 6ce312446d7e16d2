#pragma once

#include <QComboBox>
#include <QVariant>

namespace quorbi {

// A pop-up picker whose items carry their raw value as item data, drawn over a rounded
// highlight (radius 6, white at 8 %) while the pointer is over it. `hovered` tells whether the
// highlight is on; `hoverChanged` reports each change. `setCurrentData` selects an item from the
// model without emitting `currentDataChanged`; a user choice emits it with the item's data.
class HoverPicker : public QComboBox {
    Q_OBJECT
public:
    explicit HoverPicker(QWidget* parent = nullptr);

    bool hovered() const { return m_hovered; }
    void setCurrentData(const QVariant& value);

signals:
    void hoverChanged(bool hovered);
    void currentDataChanged(const QVariant& value);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hovered = false;
};

} // namespace quorbi
