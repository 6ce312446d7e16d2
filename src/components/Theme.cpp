#include "components/Theme.h"

#include "components/Appearance.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quorbi {

QColor Theme::primary(const QPalette& palette)
{
    return palette.color(QPalette::WindowText);
}

QColor Theme::secondary(const QPalette& palette)
{
    // The placeholder role is the palette's dimmed text; fall back to a half-strength text colour
    // where a style leaves it equal to the text.
    const QColor text = palette.color(QPalette::WindowText);
    QColor dim = palette.color(QPalette::PlaceholderText);
    if (!dim.isValid() || dim == text) {
        dim = withOpacity(text, 0.55);
    }
    return dim;
}

QColor Theme::accent(const QPalette& palette)
{
    return accentColor(palette);
}

QColor Theme::cardFill(const QPalette& palette)
{
    // One level above the window background: a little lighter on a dark window, a little darker on
    // a light one.
    const QColor window = palette.color(QPalette::Window);
    return isDarkAppearance(palette) ? window.lighter(125) : window.darker(106);
}

QColor Theme::paneFill(const QPalette& palette)
{
    return palette.color(QPalette::Window);
}

QColor Theme::mixed(const QColor& from, const QColor& to, qreal fraction)
{
    const qreal t = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto mix = [t](float x, float y) { return x + static_cast<float>(t) * (y - x); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

QColor Theme::withOpacity(QColor color, qreal opacity)
{
    if (!std::isfinite(opacity)) {
        opacity = 0;
    }
    color.setAlphaF(static_cast<float>(color.alphaF() * std::clamp(opacity, qreal(0), qreal(1))));
    return color;
}

int Theme::px(qreal points)
{
    if (!std::isfinite(points) || points <= 0) {
        return 0;
    }
    // Settings sizes are small; anything beyond a screen's worth is clamped before converting.
    return static_cast<int>(std::lround(std::min(points, qreal(100000))));
}

QFont Theme::font(const QWidget* widget, qreal points, QFont::Weight weight, bool monospacedDigits)
{
    QFont font = widget != nullptr ? widget->font() : QFont();
    if (std::isfinite(points) && points > 0) {
        // Sizes are device-independent pixels, matching px().
        font.setPixelSize(std::max(1, px(points)));
    }
    font.setWeight(weight);
    // Qt 6.4 cannot ask a font for its tabular figures; the usual sans fonts (DejaVu Sans,
    // Noto Sans) already give every digit one width, so the flag only documents the intent.
    (void)monospacedDigits;
    return font;
}

} // namespace quorbi
