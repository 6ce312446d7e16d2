// The symbol set's glyphs drawn tinted at the sizes and pixel ratios the views use.
#include "shared/symbols/Symbols.h"

#include <QDir>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorbi;

namespace {

// These names drive the drawing test; a symbol left off this list gets no check of its size,
// coverage or colour there.
const QStringList viewSymbols = {
    QStringLiteral("gear"),
    QStringLiteral("pencil"),
    QStringLiteral("checkmark"),
    QStringLiteral("trash"),
    QStringLiteral("trash.fill"),
    QStringLiteral("plus.app"),
    QStringLiteral("plus.circle.fill"),
    QStringLiteral("plus.circle.dashed"),
    QStringLiteral("app.fill"),
    QStringLiteral("xmark"),
    QStringLiteral("xmark.circle.fill"),
    QStringLiteral("keyboard.chevron.compact.down"),
};

struct Coverage {
    // The counts are nested: an opaque pixel is also solid, and a solid one is also touched.
    int opaque = 0;
    int solid = 0; // at least half covered
    int touched = 0;
    int offColour = 0; // pixels with enough coverage to judge whose colour is not the tint's
};

Coverage coverageOf(const QImage& image, const QColor& tint)
{
    Coverage coverage;
    // The conversion gives unpremultiplied pixels, so a half-covered edge pixel still reports the
    // full tint colour and can be compared with it directly.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor pixel = plain.pixelColor(x, y);
            // A fully transparent pixel carries no usable colour, so it is left out of all the
            // counts.
            if (pixel.alpha() == 0)
                continue;
            ++coverage.touched;
            if (pixel.alpha() == 255)
                ++coverage.opaque;
            if (pixel.alpha() >= 128)
                ++coverage.solid;
            // Premultiplied storage loses precision at low coverage; judge only where it is small.
            const int tolerance = pixel.alpha() == 255 ? 1 : 4;
            // Rounding a premultiplied channel by half a step grows to 0.5 * 255 / 64, about 2, at
            // alpha 64, which fits the tolerance of 4. At alpha 10 it would be about 13, so faint
            // edge pixels are not judged.
            if (pixel.alpha() >= 64
                && (std::abs(pixel.red() - tint.red()) > tolerance || std::abs(pixel.green() - tint.green()) > tolerance
                    || std::abs(pixel.blue() - tint.blue()) > tolerance))
                ++coverage.offColour;
        }
    }
    return coverage;
}

} // namespace

TEST(Symbols, EveryViewSymbolDrawsInTheTintAtEachSizeAndRatio)
{
    // The three channels are all different, so swapped channels would show up as off-colour
    // pixels.
    const QColor tint(30, 144, 220);
    for (const QString& name : viewSymbols) {
        ASSERT_TRUE(Symbols::contains(name)) << name.toStdString();
        for (const qreal size : {16.0, 40.0}) {
            for (const qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(QStringLiteral("%1 at %2 x%3").arg(name).arg(size).arg(ratio).toStdString());
                const QImage image = Symbols::tinted(name, size, tint, ratio);
                ASSERT_FALSE(image.isNull());
                // The image is measured in device pixels: size 40 at ratio 2 gives a side of 80.
                // The logical size below must still be 40, or views would lay the glyph out at
                // twice its size.
                const int side = static_cast<int>(size * ratio);
                EXPECT_EQ(image.size(), QSize(side, side));
                EXPECT_EQ(image.devicePixelRatio(), ratio);
                EXPECT_EQ(image.deviceIndependentSize(), QSizeF(size, size));
                const Coverage coverage = coverageOf(image, tint);
                // A glyph covers a fair part of its box and never all of it.
                EXPECT_GT(coverage.opaque, 0);
                // At least roughly a twenty-fifth of the box must be solid. For a side of 16 the
                // integer division gives 10, so 11 solid pixels pass; for a side of 80 the limit
                // is 256.
                EXPECT_GT(coverage.solid, side * side / 25);
                EXPECT_LT(coverage.touched, side * side);
                EXPECT_EQ(coverage.offColour, 0);
            }
        }
    }
}

TEST(Symbols, ATranslucentTintKeepsItsOpacity)
{
    const QImage image = Symbols::tinted(QStringLiteral("app.fill"), 24, QColor(255, 0, 0, 128), 1);
    ASSERT_FALSE(image.isNull());
    // Position 12,12 is the middle of the 24-pixel box, inside the filled shape, where the alpha
    // comes from the tint and not from a soft edge. One step of rounding is allowed.
    const QColor centre = image.pixelColor(12, 12);
    EXPECT_NEAR(centre.alpha(), 128, 1);
    EXPECT_EQ(centre.red(), 255);
    EXPECT_EQ(centre.green(), 0);
}

// Glyphs are kept once drawn: a later call with another tint, size or ratio must not get the
// kept one, and a caller painting on its copy must not change what the next caller gets.
TEST(Symbols, KeptGlyphsAreKeyedByTintSizeAndRatioAndStayUnchanged)
{
    const QString name = QStringLiteral("app.fill");
    QImage first = Symbols::tinted(name, 24, QColor(255, 0, 0), 1);
    ASSERT_FALSE(first.isNull());
    // The caller's copy is painted green before the same glyph is requested again. QImage shares
    // its data until written to, so this write must detach and leave the kept glyph red.
    first.fill(Qt::green);

    // The first row repeats the request from above and would come back green if the kept image had
    // been touched. Each other row changes one part of the key: colour, opacity, size or ratio.
    const struct {
        qreal size;
        QColor tint;
        qreal ratio;
    } cases[] = {
        {24, QColor(255, 0, 0), 1}, {24, QColor(0, 0, 255), 1}, {24, QColor(255, 0, 0, 128), 1},
        {32, QColor(255, 0, 0), 1}, {24, QColor(255, 0, 0), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 x%3").arg(c.size).arg(c.tint.name(QColor::HexArgb)).arg(c.ratio).toStdString());
        const QImage image = Symbols::tinted(name, c.size, c.tint, c.ratio);
        ASSERT_FALSE(image.isNull());
        const int side = static_cast<int>(c.size * c.ratio);
        EXPECT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(image.devicePixelRatio(), c.ratio);
        // The centre is found in device pixels, so 24 at ratio 2 is probed at 24,24 of a 48-pixel
        // image.
        const QColor centre = image.pixelColor(side / 2, side / 2);
        EXPECT_EQ(centre.red(), c.tint.red());
        EXPECT_EQ(centre.blue(), c.tint.blue());
        EXPECT_NEAR(centre.alpha(), c.tint.alpha(), 1);
        // Alpha zero in the corner shows that the background was not filled with the tint.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the corner stays clear";
    }
}

TEST(Symbols, NothingToDrawGivesANullImage)
{
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    const QColor tint(Qt::black);
    EXPECT_TRUE(Symbols::tinted(QStringLiteral("no.such.symbol"), 24, tint, 1).isNull());
    EXPECT_TRUE(Symbols::tinted(QString(), 24, tint, 1).isNull());
    // A name must match a symbol exactly; it is not resolved as a path, even when it ends in a
    // known name.
    EXPECT_TRUE(Symbols::tinted(QStringLiteral("../symbols/gear"), 24, tint, 1).isNull());
    EXPECT_TRUE(Symbols::tinted(QStringLiteral("gear"), 24, QColor(), 1).isNull());
    // At ratio 1 a size of 0.4 is less than one pixel, and 5000 lies above the accepted range. NaN
    // makes every ordering comparison false, so a plain check for size <= 0 would let it through.
    for (const qreal size : {0.0, -4.0, 0.4, nan, inf, 5000.0})
        EXPECT_TRUE(Symbols::tinted(QStringLiteral("gear"), size, tint, 1).isNull()) << size;
    // The ratio is limited as well: 24 at 1000 would ask for a side of 24000 pixels.
    for (const qreal ratio : {0.0, -1.0, nan, inf, 1000.0})
        EXPECT_TRUE(Symbols::tinted(QStringLiteral("gear"), 24, tint, ratio).isNull()) << ratio;
}

// Not a check: a sheet of every glyph for a person to look at, written into the build folder.
TEST(Symbols, WritesAContactSheet)
{
    const QStringList names = Symbols::names();
    const int cell = 120;
    const int columns = 4;
    // The division rounds up so that a partly filled last row gets its space: 13 names in 4
    // columns give 16 / 4 = 4 rows.
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so the sheet is cleared before anything is drawn.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        // The index runs along the rows: number 5 lands in column 1, row 1, with its corner at
        // 120,120.
        const QRect box((i % columns) * cell, (i / columns) * cell, cell, cell);
        const QImage glyph = Symbols::tinted(names.at(i), 64, QColor(20, 20, 20), 1);
        // The 64-pixel glyph is centred with 28 pixels on each side and starts 12 below the top,
        // which leaves 44 pixels under it for the name.
        painter.drawImage(box.x() + (cell - 64) / 2, box.y() + 12, glyph);
        painter.setPen(Qt::darkGray);
        painter.drawText(box.adjusted(2, 0, -2, -6), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWrapAnywhere,
                         names.at(i));
    }
    // Painting ends before the image is saved, so the painter no longer holds it.
    painter.end();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUORBI_ARTEFACTS_DIR)));
    EXPECT_TRUE(sheet.save(QStringLiteral(QUORBI_ARTEFACTS_DIR "/symbols.png")));
}
