#pragma once

#include <QAbstractButton>
#include <QColor>

namespace quorbi {

// The popover's "Custom" well, 28 × 22: the current colour in a rounded frame. Pressing it (a
// click, Space or Return) asks its owner to open the colour dialog.
class ColorWell : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_color;
};

} // namespace quorbi
