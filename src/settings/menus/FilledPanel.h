#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace quorbi {

// A plain container painted as a rounded rectangle (continuous corners) in one colour taken from
// the palette at paint time, so it follows light and dark themes: the banner of the Rings page,
// the key-cap group and the hot-key editor of a menu row, the active mark.
class FilledPanel : public QWidget {
    Q_OBJECT
public:
    using Fill = std::function<QColor(const QPalette&)>;

    // `radiusPoints` is the corner radius; a fill giving an invalid colour paints nothing.
    FilledPanel(Fill fill, qreal radiusPoints, QWidget* parent = nullptr);

    void setFill(Fill fill);
    // The colour the panel paints with now.
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill m_fill;
    qreal m_radius;
};

} // namespace quorbi
