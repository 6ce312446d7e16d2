#pragma once

#include <QAbstractButton>

namespace quorbi {

// One segment of the category selector: a checkable button painted as a rounded highlight
// (accent when checked, a faint fill under the pointer) with a divider after all but the last.
class CategorySegment : public QAbstractButton {
    Q_OBJECT
public:
    CategorySegment(const QString& text, bool lastSegment, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_lastSegment = false;
    bool m_hovered = false;
};

} // namespace quorbi
