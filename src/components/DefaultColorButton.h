#pragma once

#include <QAbstractButton>

namespace quorbi {

// The popover's "Default" entry: a small round checkerboard, the text "Default" and, while the
// colour is Default, an accent checkmark on an accent-tinted row. Space and Return press it.
class DefaultColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DefaultColorButton(QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_selected = false;
};

} // namespace quorbi
