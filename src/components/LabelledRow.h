#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace quorbi {

// A labelled settings row: the label (13 pt, primary colour; optionally a fixed width), a
// flexible space and the control at the right end, items centred vertically, 12 pt apart. With
// a help text the row becomes a column: the row, then 8 pt below it the help (11 pt, secondary
// colour, wrapped). The control's accessible name becomes the label's text unless it already
// has one.
class LabelledRow : public QWidget {
    Q_OBJECT
public:
    // `labelWidthPoints` 0 leaves the label at its natural width.
    LabelledRow(const QString& label, QWidget* control, const QString& help = {}, qreal labelWidthPoints = 0,
                QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QLabel* help() const { return m_help; } // null without a help text
    QWidget* control() const { return m_control; }
    QHBoxLayout* row() const { return m_row; }

private:
    QLabel* m_label = nullptr;
    QLabel* m_help = nullptr;
    QWidget* m_control = nullptr;
    QHBoxLayout* m_row = nullptr;
};

} // namespace quorbi
