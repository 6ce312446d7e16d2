/*
 * Holds a fixed light and dark shade for each named colour and picks one by the palette's
 * appearance on every call, so callers must ask again after a palette change.
 */
#include "components/StandardColors.h"

#include "components/Appearance.h"

namespace quorbi {

namespace {

QColor pick(const QPalette& palette, QRgb light, QRgb dark)
{
    return QColor::fromRgb(isDarkAppearance(palette) ? dark : light);
}

} // namespace

QColor StandardColors::green(const QPalette& palette)
{
    return pick(palette, qRgb(52, 199, 89), qRgb(48, 209, 88));
}

QColor StandardColors::orange(const QPalette& palette)
{
    return pick(palette, qRgb(255, 149, 0), qRgb(255, 159, 10));
}

QColor StandardColors::blue(const QPalette& palette)
{
    return pick(palette, qRgb(0, 122, 255), qRgb(10, 132, 255));
}

QColor StandardColors::purple(const QPalette& palette)
{
    return pick(palette, qRgb(175, 82, 222), qRgb(191, 90, 242));
}

QColor StandardColors::gray(const QPalette& palette)
{
    return pick(palette, qRgb(142, 142, 147), qRgb(152, 152, 157));
}

// Comes straight from the palette, which already carries its own light or dark value, so pick is
// not involved.
QColor StandardColors::textBackground(const QPalette& palette)
{
    return palette.color(QPalette::Base);
}

} // namespace quorbi
