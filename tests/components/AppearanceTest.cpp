// The light/dark rule and the accent colour, read from a palette.
#include "components/Appearance.h"

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

QPalette paletteWithWindow(const QColor& window)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

} // namespace

TEST(Appearance, DarkWhenTheWindowColourIsBelowMidLightness)
{
    const struct {
        const char* what;
        QColor window;
        bool dark;
    } cases[] = {
        {"black", QColor(Qt::black), true},
        {"dark grey", QColor(0x2d, 0x2d, 0x2d), true},
        {"grey 127", QColor(127, 127, 127), true},
        {"grey 128", QColor(128, 128, 128), false},
        {"light grey", QColor(0xef, 0xef, 0xef), false},
        {"white", QColor(Qt::white), false},
        // Lightness, not brightness: a saturated navy is dark though its value is high.
        {"navy", QColor(0, 0, 200), true},
        {"pale yellow", QColor(255, 255, 180), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDarkAppearance(paletteWithWindow(c.window)), c.dark) << c.what;
}

TEST(Appearance, TheAccentIsTheHighlight)
{
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
    palette.setColor(QPalette::Link, QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(accentColor(palette), QColor(0x12, 0x34, 0x56));
}
