#include "shared/ClearColor.h"

namespace quorbi {

bool isClearColor(const QColor& color)
{
    constexpr int clearBelow = 655; // 0.01 of 65535, rounded the way QColor stores 0.01
    return color.rgba64().alpha() < clearBelow;
}

} // namespace quorbi
