#include "app/TrayIconArt.h"

#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

using quorbi::TrayIconArt;

namespace {

// The artwork as the tray drew it from the SVG at start-up before the sizes were stored.
QImage drawnFromSvg(int side)
{
    QSvgRenderer renderer(QStringLiteral(QUORBI_TRAY_ICON_SVG));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace

// Drawing MenuBarIcon.svg at a side and saving it as MenuBarIcon-<side>.png makes the stored
// pictures again after the artwork changes.
TEST(TrayIconArt, EveryStoredSizeIsTheSvgDrawnAtThatSize)
{
    for (const int side : TrayIconArt::sides) {
        const QImage stored = TrayIconArt::image(side);
        ASSERT_FALSE(stored.isNull()) << side;
        EXPECT_EQ(stored, drawnFromSvg(side)) << side;
    }
}

TEST(TrayIconArt, TheIconOffersEverySizeAndNoOther)
{
    const QIcon icon = TrayIconArt::icon();
    QList<QSize> expected;
    for (const int side : TrayIconArt::sides)
        expected << QSize(side, side);
    EXPECT_EQ(icon.availableSizes(), expected);
    EXPECT_TRUE(TrayIconArt::image(20).isNull());
}
