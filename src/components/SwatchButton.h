#pragma once

#include <QAbstractButton>
#include <QColor>

namespace quorbi {

// One round swatch of the colour popover, 22 × 22: the colour in a circle with a faint outline,
// and while selected an accent ring and a checkmark. Its name is its tooltip and accessible
// name. Space and Return press it, so the swatches can be chosen from the keyboard.
class SwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 22;

    SwatchButton(const QColor& color, const QString& name, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    QString name() const { return m_name; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Whether the checkmark is drawn dark: only on the exact white and yellow of the named colours.
    bool usesDarkCheckmark() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_color;
    QString m_name;
    bool m_selected = false;
};

} // namespace quorbi
