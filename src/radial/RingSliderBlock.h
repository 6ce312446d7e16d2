#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QSlider;

namespace quorbi {

// One slider block of the ring editor's card: a label, a slider and the value as text on one row,
// a help text below.
//
// The block keeps its value as a floating-point number apart from the slider, whose positions are
// whole steps (a capacity or an angle per unit, a factor per tenth) and which clamps to its range.
// A stored value outside the range or between steps is therefore kept and shown as it is, with the
// slider at the nearest position; only a move of the slider changes the value and is reported.
class RingSliderBlock : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        capacity,
        angle,
        spacing,
        scale,
    };

    struct Description {
        QString label;
        QString help;
        double minimum = 0.0;
        double maximum = 1.0;
        // Slider positions per unit of the value: 1 moves by whole units, 10 by tenths.
        int stepsPerUnit = 1;
        // The width the value text is set in.
        int valueWidth = 25;
    };

    static Description describe(Kind kind);

    explicit RingSliderBlock(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    double value() const { return m_value; }

    // Follows a stored value: moves the slider (quietly) and the text; reports nothing.
    void setValue(double value);

    // The value as the block shows it: a capacity truncated to a whole number, an angle with no
    // decimal and a degree sign, a factor with one decimal and an "x".
    static QString valueText(Kind kind, double value);

    // The slider position that shows `value`: the nearest step, within the slider's range; the
    // range's lower end for a value that is not a number.
    static int sliderPosition(Kind kind, double value);

    // A value truncated to a whole number, as the capacity block reports it; none for one that is
    // not a finite number or lies beyond a 64-bit integer.
    static std::optional<qint64> truncatedInteger(double value);

    QSlider* slider() const { return m_slider; }
    QString shownText() const;

signals:
    // The user moved the slider to `value`: emitted at every position it passes.
    void valueEdited(double value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showValue();
    void applyColours();

    Kind m_kind;
    Description m_description;
    double m_value = 0.0;
    QSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLabel* m_help = nullptr;
};

} // namespace quorbi
