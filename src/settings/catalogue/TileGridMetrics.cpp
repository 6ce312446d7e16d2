/*
 * Turns a view's width and an icon scale into a column count, and a scale into its drawn size,
 * label and slider position. gridColumns works on the raw scale, while percentText and
 * sliderPosition go through displayScale first.
 */
#include "settings/catalogue/TileGridMetrics.h"

#include <algorithm>
#include <cmath>

namespace quorbi {

namespace {

// No grid needs more columns than this; it keeps a huge quotient inside an int.
constexpr double columnCap = 10000;

} // namespace

int TileGridMetrics::spacing(TileGridKind kind)
{
    return kind == TileGridKind::catalogue ? 12 : 16;
}

int TileGridMetrics::reservedWidth(TileGridKind kind)
{
    return kind == TileGridKind::catalogue ? 40 : 24;
}

int TileGridMetrics::gridColumns(double width, double scale, TileGridKind kind)
{
    const double divisor = scale * 80 + spacing(kind);
    if (!std::isfinite(divisor) || divisor <= 0)
        return minimumColumns;
    // At width 800, scale 1 and the catalogue kind this is (800 - 40) / (80 + 12), about 8.26,
    // which truncates to 8 columns.
    const double quotient = (width - reservedWidth(kind)) / divisor;
    if (!std::isfinite(quotient))
        return minimumColumns;
    const double truncated = std::trunc(std::min(quotient, columnCap));
    return std::max(static_cast<int>(std::max(truncated, 0.0)), minimumColumns);
}

double TileGridMetrics::displayScale(double scale)
{
    // std::clamp would hand NaN back unchanged, since its comparisons with NaN are false.
    if (std::isnan(scale))
        return 1.0;
    return std::clamp(scale, minimumScale, maximumScale);
}

QString TileGridMetrics::percentText(double scale)
{
    // The clamped scale keeps the product between 50 and 200.
    return QString::number(static_cast<int>(std::trunc(displayScale(scale) * 100))) + QLatin1Char('%');
}

int TileGridMetrics::sliderPosition(double scale)
{
    // Rounding absorbs binary error: 0.6 gives (0.6 - 0.5) / 0.1, just under 1, which truncation
    // would turn into position 0.
    const double steps = std::round((displayScale(scale) - minimumScale) / scaleStep);
    return std::clamp(static_cast<int>(steps), 0, sliderPositions);
}

double TileGridMetrics::scaleAtSliderPosition(int position)
{
    return (5 + std::clamp(position, 0, sliderPositions)) / 10.0;
}

} // namespace quorbi
