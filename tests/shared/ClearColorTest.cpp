// Which colours count as having no colour of their own.
#include "shared/ClearColor.h"

#include <gtest/gtest.h>

using namespace quorbi;

TEST(ClearColor, ClearBelowOneHundredthOfOpacityOnTheSixteenBitAlpha)
{
    const QColor justBelow = QColor::fromRgba64(65535, 0, 0, 654);
    const QColor atThreshold = QColor::fromRgba64(65535, 0, 0, 655);
    const struct {
        const char* what;
        QColor color;
        bool clear;
    } cases[] = {
        {"transparent", QColor(Qt::transparent), true},
        {"opacity 0", QColor::fromRgbF(1, 0, 0, 0.0f), true},
        {"opacity 0.0099", QColor::fromRgbF(1, 0, 0, 0.0099f), true}, // stored as 649
        // Rounds to the same 655 as 0.01: the two cannot be told apart once stored.
        {"opacity 0.00999", QColor::fromRgbF(1, 0, 0, 0.00999f), false},
        {"alpha16 654", justBelow, true},
        // Stored as 655 and read back as 0.00999...: still a colour, as the picker shows it.
        {"opacity 0.01", QColor::fromRgbF(1, 0, 0, 0.01f), false},
        {"alpha16 655", atThreshold, false},
        {"opacity 0.02", QColor::fromRgbF(0, 0, 1, 0.02f), false},
        {"8-bit alpha 3", QColor(0, 0, 0, 3), false}, // 3 x 257 = 771
        {"8-bit alpha 2", QColor(0, 0, 0, 2), true}, // 514
        {"opaque", QColor(Qt::white), false},
        // Painted as opaque black, so not clear.
        {"invalid", QColor(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isClearColor(c.color), c.clear) << c.what << " alpha16 " << c.color.rgba64().alpha();
    EXPECT_LT(QColor::fromRgbF(1, 0, 0, 0.01f).alphaF(), 0.01f); // why a float comparison would not do
}
