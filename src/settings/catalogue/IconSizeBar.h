#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace quorbi {

// The bar under a catalogue that sets its tiles' size: a divider above a centred row of the
// `square.grid.3x3` symbol, a slider from 0.5 to 2.0 in steps of 0.1 (at most 200 pt wide; the
// arrow keys move one step) and the percentage label. `setScale` shows the model's value without
// emitting (a stored value outside the range rests the knob at the nearest end and the label
// shows it clamped); `scaleChanged` fires for every step the user moves, with the stepped value,
// for the owner to store at once. Nothing is ever written back on its own.
class IconSizeBar : public QWidget {
    Q_OBJECT
public:
    explicit IconSizeBar(QWidget* parent = nullptr);

    void setScale(double scale);
    double scale() const { return m_scale; }

    QSlider* slider() const { return m_slider; }
    QLabel* percentLabel() const { return m_label; }

signals:
    void scaleChanged(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_scale = 1.0;
    QSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace quorbi
