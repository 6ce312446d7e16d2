#pragma once

#include <QRectF>

class QPainter;

namespace quorbi {

// The pattern that stands for transparency: squares of 3.5 px from the top left, white where
// row + column is even and a light grey where it is odd, filling the rectangle (the last row and
// column run past its edge and are cut by whatever clip the caller set). An empty or non-finite
// rectangle draws nothing.
class CheckerboardPattern {
public:
    static constexpr qreal kCell = 3.5;

    static void paint(QPainter& painter, const QRectF& rect);
    // ceil(length / 3.5), the cells needed along one side; 0 for an empty or non-finite length.
    static int cellCount(qreal length);
};

} // namespace quorbi
