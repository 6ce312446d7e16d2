#pragma once

#include <QWidget>

class QVBoxLayout;

namespace quorbi {

// A card: a column of rows 12 pt apart, inset 14 pt, painted as a rounded rectangle (radius 12,
// continuous corners) in the theme's card fill. Rows and dividers are appended in order.
class SettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit SettingsCard(QWidget* parent = nullptr);

    void addRow(QWidget* row);
    // A thin horizontal divider line; returned so a caller can hide it with its rows.
    QWidget* addDivider();
    QVBoxLayout* column() const { return m_column; }
    // Changes the spacing between rows (default 12 pt).
    void setRowSpacing(qreal points);

    // A divider that can be placed in any layout.
    static QWidget* makeDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column = nullptr;
};

} // namespace quorbi
