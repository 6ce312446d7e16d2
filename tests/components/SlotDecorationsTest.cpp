// The badge disc, the launch-key cap and the remove button: their size rules, their colours in
// light and dark palettes, and what they put on the pixels.
#include "components/BadgeDisc.h"
#include "components/DeleteButtonPainter.h"
#include "components/LaunchKeyCap.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorbi;

namespace {

QPalette paletteWithWindow(const QColor& window)
{
    // Only the Window role differs between the palettes made here, so the light and dark results
    // below follow from it alone.
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

// Functions, not globals: a palette needs the application to exist.
QPalette lightPalette()
{
    return paletteWithWindow(QColor(0xf0, 0xf0, 0xf0));
}

QPalette darkPalette()
{
    return paletteWithWindow(QColor(0x20, 0x20, 0x20));
}

QImage canvas(int width, int height, const QColor& background, qreal ratio = 1)
{
    // Sizes are in logical units: a 60 by 60 canvas at ratio 2 holds 120 by 120 pixels. Painting
    // then uses logical coordinates, while pixelColor() takes pixel ones.
    QImage image(static_cast<int>(width * ratio), static_cast<int>(height * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined pixels, so without the fill the comparisons against the
    // background would mean nothing.
    image.fill(background);
    return image;
}

// Within a small distance per channel: antialiasing and gradients are not exact.
::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 6)
{
    const bool close = std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not near "
                                         << expected.name().toStdString();
}

} // namespace

TEST(SlotDecorationSizes, TheBadgeAndTheRemoveButtonFollowTheIconSize)
{
    // The diameter is 0.35 of the icon size, and the rest are shares of the diameter: text 0.6,
    // shift 0.05, disc 0.85. For 60 that is 21, then 12.6, 1.05 and 17.85. The 32.8 row shows that
    // nothing is rounded to whole pixels.
    const struct {
        qreal iconSize, diameter, textSize, shift, discDiameter;
    } cases[] = {
        {60, 21, 12.6, 1.05, 17.85},
        {40, 14, 8.4, 0.7, 11.9},
        {32.8, 11.48, 6.888, 0.574, 9.758},
        {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const BadgeDisc badge(QStringLiteral("3"), c.iconSize);
        const DeleteButtonPainter button(c.iconSize);
        SCOPED_TRACE(c.iconSize);
        EXPECT_DOUBLE_EQ(badge.diameter(), c.diameter);
        EXPECT_NEAR(badge.textSize(), c.textSize, 1e-9);
        EXPECT_NEAR(badge.shift().x(), c.shift, 1e-9);
        EXPECT_NEAR(badge.shift().y(), -c.shift, 1e-9);
        EXPECT_DOUBLE_EQ(button.diameter(), c.diameter);
        EXPECT_NEAR(button.discDiameter(), c.discDiameter, 1e-9);
        EXPECT_EQ(button.shift(), badge.shift());
    }
    const BadgeDisc badge(QString(), 60);
    // The argument is the top left corner before the shift: 100 + 1.05 and 50 - 1.05.
    EXPECT_EQ(badge.discRect(QPointF(100, 50)), QRectF(101.05, 48.95, 21, 21));
    EXPECT_EQ(DeleteButtonPainter(60).buttonRect(QPointF(100, 50)), QRectF(101.05, 48.95, 21, 21));
}

TEST(SlotDecorationSizes, TheKeyCapPlateIsAtLeastSixteenAndPadsLongerKeys)
{
    // Text sizes are given already scaled. Each side is at least 16 * scale, and keys of two or
    // more characters get 4 * scale on the left and right after that minimum: 12 wide becomes 16,
    // then 24. At scale 2, a width of 40 becomes 40 + 16 = 56 and a height of 26 becomes 32.
    // Height gets no padding.
    const struct {
        const char* what;
        QSizeF text;
        int characters;
        qreal scale;
        QSizeF plate;
    } cases[] = {
        {"empty", {0, 0}, 0, 1, {16, 16}},
        {"one narrow character", {7, 12}, 1, 1, {16, 16}},
        {"one character wider than the minimum", {20, 12}, 1, 1, {20, 16}},
        {"two characters under the minimum are padded from it", {12, 12}, 2, 1, {24, 16}},
        {"three characters wider than the minimum", {21, 12}, 3, 1, {29, 16}},
        {"scale three quarters", {5, 9}, 1, 0.75, {12, 12}},
        {"scale two with padding", {40, 26}, 3, 2, {56, 32}},
        {"text taller than the minimum", {8, 20}, 1, 1, {16, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaunchKeyCap::plateSize(c.text, c.characters, c.scale), c.plate) << c.what;
}

TEST(SlotDecorationSizes, TheKeyCapCountsUserPerceivedCharactersAndMeasuresItsText)
{
    const QFont font = QApplication::font();
    // Text is measured against a paint device, since its resolution affects font metrics; nothing
    // is drawn on this one.
    const QImage device = canvas(10, 10, Qt::white);
    // e + combining acute accent is one character: no padding, a square.
    const LaunchKeyCap accented(QStringLiteral("e\u0301"), 1, Qt::transparent);
    EXPECT_EQ(accented.characterCount(), 1);
    EXPECT_EQ(accented.plateSize(font, &device), QSizeF(16, 16));
    EXPECT_EQ(LaunchKeyCap(QString(), 1, Qt::transparent).plateSize(font, &device), QSizeF(16, 16));
    EXPECT_EQ(LaunchKeyCap(QStringLiteral("A"), 2, Qt::transparent).plateSize(font, &device), QSizeF(32, 32));

    const LaunchKeyCap function(QStringLiteral("F12"), 1, Qt::transparent);
    EXPECT_EQ(function.characterCount(), 3);
    const QSizeF plate = function.plateSize(font, &device);
    EXPECT_EQ(plate.height(), 16);
    // Glyph widths depend on the font in use, so just the floor is checked: 16 + 2 * 4 = 24.
    EXPECT_GE(plate.width(), 24) << "padding of 4 on each side comes on top of at least 16";

    const LaunchKeyCap cap(QStringLiteral("A"), 0.75, Qt::transparent);
    // The unscaled sizes are 10 for the text, 4 for the radius and 0.5 for the outline, each times
    // 0.75 here.
    EXPECT_DOUBLE_EQ(cap.textSize(), 7.5);
    EXPECT_DOUBLE_EQ(cap.cornerRadius(), 3);
    EXPECT_DOUBLE_EQ(cap.outlineWidth(), 0.375);
}

TEST(SlotDecorationColours, TheKeyCapFallsBackToItsDarkPlateOnlyForColourlessFills)
{
    // QColor keeps alpha in 16 bits, so 0.01 is stored as 655 of 65535, a little under 0.01. That
    // row demands that it still count as a colour, which a plain comparison of alphaF() with 0.01
    // would miss. The invalid colour needs a rule of its own, because QColor() carries full alpha.
    const struct {
        const char* what;
        QColor color;
        bool builtIn;
    } cases[] = {
        {"fully transparent black", QColor(0, 0, 0, 0), true},
        {"transparent", QColor(Qt::transparent), true},
        {"alpha 0.009", QColor::fromRgbF(1, 0, 0, 0.009f), true},
        // Agrees with the colour picker: only an alpha below 0.01 has no colour of its own.
        {"alpha exactly 0.01", QColor::fromRgbF(1, 0, 0, 0.01f), false},
        {"alpha 0.02", QColor::fromRgbF(1, 0, 0, 0.02f), false},
        {"opaque blue", QColor(Qt::blue), false},
        {"invalid", QColor(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaunchKeyCap(QStringLiteral("A"), 1, c.color).usesBuiltInFill(), c.builtIn) << c.what;
}

TEST(SlotDecorationColours, TheRemoveButtonSwapsItsGreysWithTheAppearanceAndTurnsRedWhenHovered)
{
    const QColor grey(0x80, 0x80, 0x80);
    const QColor red(0xff, 0x00, 0x00);
    // The cross fades from its resting colour to red. Half way from white, green and blue are 255
    // / 2 = 127.5, about 0x80. Progress of 3 is clamped to 1, and NaN counts as 0.
    const struct {
        const char* what;
        QPalette palette;
        qreal hover;
        QColor disc;
        QColor cross;
    } cases[] = {
        {"light at rest", lightPalette(), 0, QColor::fromRgbF(0.9f, 0.9f, 0.9f), grey},
        {"dark at rest", darkPalette(), 0, QColor::fromRgbF(0.2f, 0.2f, 0.2f), Qt::white},
        {"light hovered", lightPalette(), 1, QColor::fromRgbF(0.9f, 0.9f, 0.9f), red},
        {"dark hovered", darkPalette(), 1, QColor::fromRgbF(0.2f, 0.2f, 0.2f), red},
        {"dark half way", darkPalette(), 0.5, QColor::fromRgbF(0.2f, 0.2f, 0.2f), QColor(0xff, 0x80, 0x80)},
        {"progress past the end", lightPalette(), 3, QColor::fromRgbF(0.9f, 0.9f, 0.9f), red},
        {"progress not a number", lightPalette(), std::numeric_limits<qreal>::quiet_NaN(),
         QColor::fromRgbF(0.9f, 0.9f, 0.9f), grey},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeleteButtonPainter::discColor(c.palette), c.disc) << c.what;
        EXPECT_TRUE(near(DeleteButtonPainter::crossColor(c.palette, c.hover), c.cross, 1)) << c.what;
    }
}

TEST(SlotDecorationSizes, TheRemoveButtonGrowsByATenthWhenHovered)
{
    // The scale is 1 + 0.1 * hover with hover held between 0 and 1, so 7 gives 1.1. Infinity is
    // treated as no hover, not as a large one, and gives 1.
    const struct {
        qreal hover, scale;
    } cases[] = {
        {0, 1}, {1, 1.1}, {0.5, 1.05}, {-1, 1}, {7, 1.1}, {std::numeric_limits<qreal>::infinity(), 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DeleteButtonPainter::scale(c.hover), c.scale, 1e-12) << c.hover;
}

TEST(SlotDecorationPainting, TheBadgeDiscIsARedGradientShiftedUpAndRight)
{
    QImage image = canvas(40, 40, Qt::white);
    QPainter painter(&image);
    BadgeDisc(QString(), 60).paint(painter, QPointF(10, 10), QApplication::font());
    painter.end();
    // Disc 21 across from (11.05, 8.95): its centre at about (21.5, 19.5).
    EXPECT_TRUE(near(image.pixelColor(21, 19), QColor::fromRgbF(0.915f, 0.235f, 0.235f), 8));
    EXPECT_TRUE(near(image.pixelColor(21, 10), BadgeDisc::topColor(), 10)) << "lighter near the top";
    EXPECT_TRUE(near(image.pixelColor(21, 28), BadgeDisc::bottomColor(), 10)) << "darker near the bottom";
    EXPECT_EQ(image.pixelColor(21, 5), QColor(Qt::white)) << "nothing above the disc";
    EXPECT_EQ(image.pixelColor(3, 19), QColor(Qt::white)) << "nothing left of the disc";
    // The shadow falls under it: just below the disc is slightly darkened, not red.
    const QColor below = image.pixelColor(21, 30);
    // The disc ends at 8.95 + 21 = 29.95, so row 30 lies outside it. Grey over white keeps red and
    // blue equal; red spilling from the disc would push red above blue.
    EXPECT_LT(below.red(), 255);
    EXPECT_EQ(below.red(), below.blue());
}

TEST(SlotDecorationPainting, TheBadgeTextIsWhiteInsideTheDisc)
{
    QImage image = canvas(60, 60, Qt::white, 2);
    QPainter painter(&image);
    BadgeDisc(QStringLiteral("8"), 120).paint(painter, QPointF(10, 10), QApplication::font());
    painter.end();
    const QRectF disc = BadgeDisc(QString(), 120).discRect(QPointF(10, 10));
    // The loop walks pixels, two per logical unit, so halving x and y brings them back to the
    // disc's coordinates. The margin of 4 keeps off the soft rim, where white background shows
    // through and could pass for text. Green tells white from red: it is near 255 in the text and
    // low in the disc.
    int whitest = 0;
    for (int y = static_cast<int>(disc.top() * 2); y < static_cast<int>(disc.bottom() * 2); ++y)
        for (int x = static_cast<int>(disc.left() * 2); x < static_cast<int>(disc.right() * 2); ++x)
            if (disc.adjusted(4, 4, -4, -4).contains(QPointF(x / 2.0, y / 2.0)))
                whitest = std::max(whitest, image.pixelColor(x, y).green());
    EXPECT_GT(whitest, 240) << "the text shows white over the red disc";
}

TEST(SlotDecorationPainting, TheKeyCapPlateTakesTheGivenFillOrItsDarkGradient)
{
    const struct {
        const char* what;
        QColor color;
        QColor middle;
    } cases[] = {
        {"transparent", Qt::transparent, QColor::fromRgbF(0.23f, 0.23f, 0.265f)},
        {"blue", QColor(0, 0, 255), QColor(0, 0, 255)},
    };
    for (const auto& c : cases) {
        QImage image = canvas(40, 40, Qt::white);
        QPainter painter(&image);
        // With empty text at scale 1 the plate covers 10 to 26 both ways. (18, 17) is near its
        // middle; (18, 6) and (30, 18) lie a few units outside and must keep the background.
        LaunchKeyCap(QString(), 1, c.color).paint(painter, QPointF(10, 10), QApplication::font());
        painter.end();
        EXPECT_TRUE(near(image.pixelColor(18, 17), c.middle, 10)) << c.what;
        EXPECT_EQ(image.pixelColor(18, 6), QColor(Qt::white)) << c.what;
        EXPECT_EQ(image.pixelColor(30, 18), QColor(Qt::white)) << c.what;
    }
}

TEST(SlotDecorationPainting, TheRemoveButtonShowsItsDiscThroughTheCrossAndTintsTheRing)
{
    const struct {
        const char* what;
        QPalette palette;
        qreal hover;
        QColor centre;
        QColor ring;
    } cases[] = {
        {"light", lightPalette(), 0, QColor::fromRgbF(0.9f, 0.9f, 0.9f), QColor(0x80, 0x80, 0x80)},
        {"dark", darkPalette(), 0, QColor::fromRgbF(0.2f, 0.2f, 0.2f), Qt::white},
        {"dark hovered", darkPalette(), 1, QColor::fromRgbF(0.2f, 0.2f, 0.2f), QColor(0xff, 0, 0)},
    };
    for (const auto& c : cases) {
        // Large enough that the cut-out cross is several pixels wide.
        QImage image = canvas(200, 200, c.palette.color(QPalette::Window));
        QPainter painter(&image);
        // Icon size 400 gives a diameter of 140 and a shift of 7, so the centre is (97, 93).
        const DeleteButtonPainter button(400);
        button.paint(painter, QPointF(20, 30), c.palette, c.hover);
        painter.end();
        const QPointF centre = button.buttonRect(QPointF(20, 30)).center();
        EXPECT_TRUE(near(image.pixelColor(centre.toPoint()), c.centre, 10)) << c.what;
        // 0.3 * 140 = 42 below the centre is within the disc's radius of 59.5 but past the cross,
        // so it shows the tinted ring, while the centre pixel looks through the cut-out at the
        // disc.
        EXPECT_TRUE(near(image.pixelColor((centre + QPointF(0, 0.3 * button.diameter())).toPoint()), c.ring, 10))
            << c.what;
    }
}

TEST(SlotDecorationPainting, SizesThatAreNotFinitePositiveNumbersDrawNothing)
{
    const qreal sizes[] = {0, -20, std::numeric_limits<qreal>::quiet_NaN(), std::numeric_limits<qreal>::infinity()};
    for (const qreal size : sizes) {
        QImage image = canvas(40, 40, Qt::white);
        QPainter painter(&image);
        // The size serves as icon size for the badge and the button and as scale for the key cap.
        // The three share one image, and comparing it whole catches a single changed pixel.
        BadgeDisc(QStringLiteral("3"), size).paint(painter, QPointF(10, 10), QApplication::font());
        LaunchKeyCap(QStringLiteral("A"), size, Qt::blue).paint(painter, QPointF(10, 10), QApplication::font());
        DeleteButtonPainter(size).paint(painter, QPointF(10, 10), lightPalette(), 1);
        painter.end();
        QImage blank = canvas(40, 40, Qt::white);
        EXPECT_TRUE(image == blank) << size;
    }
}

TEST(SlotDecorationPainting, SavesASheetOfEveryDecorationOnLightAndDark)
{
    const qreal ratio = 3;
    // 780 by 240 pixels, meant for looking at; the assertions cover just creating the folder and
    // writing the file.
    QImage sheet = canvas(260, 80, Qt::white, ratio);
    QPainter painter(&sheet);
    const QFont font = QApplication::font();
    const QPalette palettes[] = {lightPalette(), darkPalette()};
    for (int row = 0; row < 2; ++row) {
        const QPalette& palette = palettes[row];
        // Row 0 takes the light palette and row 1 the dark. The offsets added to y centre each
        // size at about y + 20: 12 + 16 / 2 for the full-size key cap, 14 + 12 / 2 for the smaller
        // one.
        const qreal y = 40 * row;
        painter.fillRect(QRectF(0, y, 260, 40), palette.color(QPalette::Window));
        BadgeDisc(QStringLiteral("3"), 60).paint(painter, QPointF(8, y + 10), font);
        BadgeDisc(QStringLiteral("9+"), 60).paint(painter, QPointF(36, y + 10), font);
        LaunchKeyCap(QStringLiteral("A"), 1, Qt::transparent).paint(painter, QPointF(66, y + 12), font);
        LaunchKeyCap(QStringLiteral("F12"), 1, Qt::transparent).paint(painter, QPointF(90, y + 12), font);
        LaunchKeyCap(QStringLiteral("K"), 0.75, QColor(0x1e, 0x6f, 0xd9)).paint(painter, QPointF(130, y + 14), font);
        DeleteButtonPainter(60).paint(painter, QPointF(154, y + 10), palette, 0);
        DeleteButtonPainter(60).paint(painter, QPointF(184, y + 10), palette, 1);
        DeleteButtonPainter(80).paint(painter, QPointF(214, y + 6), palette, 0);
    }
    painter.end();
    // The macro must expand to a string literal, since it is joined to the file name at compile
    // time. mkpath() also succeeds when the folder already exists.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUORBI_ARTEFACTS_DIR)));
    EXPECT_TRUE(sheet.save(QStringLiteral(QUORBI_ARTEFACTS_DIR "/slot-decorations.png")));
}
