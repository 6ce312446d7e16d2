#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <functional>

namespace quorbi {

// A plain container painted as a rounded rectangle (continuous corners) in a fill taken from
// the palette, optionally outlined; its children are clipped to nothing, so callers keep them
// inside the corners with their layout's margins. The colours are asked on every paint so a
// palette change follows at once.
class RoundedFillFrame : public QWidget {
    Q_OBJECT
public:
    using ColorOf = std::function<QColor(const QPalette&)>;

    RoundedFillFrame(ColorOf fill, qreal radius, QWidget* parent = nullptr);

    // An outline of `width` pixels in `color`; none by default.
    void setOutline(ColorOf color, qreal width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorOf m_fill;
    qreal m_radius;
    ColorOf m_outline;
    qreal m_outlineWidth = 0;
};

} // namespace quorbi
