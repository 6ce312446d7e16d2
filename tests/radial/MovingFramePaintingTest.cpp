// Frames painted while something moves take quicker paths for their discs and scaled icons; they
// must look as the exact ones do, and a frame at rest must come out exactly as it always did.
#include "RingFrameFixture.h"

#include "radial/BandedImagePainter.h"
#include "radial/MovingDiscRaster.h"
#include "radial/RingPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace quorbi;
using namespace quorbi::testing;

namespace {

const QColor desk(40, 44, 52);

struct Difference {
    int largest = 0; // of any channel of any pixel
    double mean = 0; // over all channels of all pixels
};

Difference differenceOf(const QImage& a, const QImage& b)
{
    Difference difference;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (const int shift : {0, 8, 16, 24}) {
                const int channel = std::abs(int((left[x] >> shift) & 0xff) - int((right[x] >> shift) & 0xff));
                difference.largest = std::max(difference.largest, channel);
                sum += channel;
            }
        }
    }
    difference.mean = sum / (4.0 * a.width() * a.height());
    return difference;
}

// A backdrop of sharp squares, so a disc showing it a pixel off is told apart at once.
RingPainter::Backdrop checkeredBackdrop()
{
    QImage desktop(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x)
            desktop.setPixel(x, y, (x / 7 + y / 7) % 2 ? qRgb(230, 230, 236) : qRgb(30, 90, 160));
    }
    return {desktop, QRectF(0, 0, canvasSide, canvasSide)};
}

// A ring half way through its opening: slots at odd places and scales, one with a stroke.
RingFrame openingFrame()
{
    RingFrame frame = emptyFrame();
    frame.background.scale = 0.83;
    frame.closeButton.present = false;
    for (int i = 0; i < 6; ++i) {
        const double angle = i * std::numbers::pi / 3 + 0.3;
        RingFrame::Slot slot = appSlot(frame.centre + QPointF(127.3 * std::cos(angle), 121.7 * std::sin(angle)),
                                       QColor(40 * i, 200 - 30 * i, 120));
        slot.scale = 0.41 + 0.11 * i;
        slot.opacity = 0.6 + 0.08 * i;
        if (i == 2) {
            slot.backgroundStroke = QColor(51, 128, 255);
            slot.backgroundTint = QColor::fromRgbF(0.2f, 0.5f, 1, 0.3f);
        }
        frame.slotLayers.push_back(slot);
    }
    return frame;
}

} // namespace

TEST(MovingFramePainting, AMovingFrameLooksAsTheSameFrameAtRest)
{
    const RingPainter::Backdrop backdrop = checkeredBackdrop();
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        for (const bool withBackdrop : {true, false}) {
            SCOPED_TRACE(withBackdrop);
            RingFrame frame = openingFrame();
            RingPainter exactPainter;
            const QImage exact =
                render(exactPainter, frame, desk, withBackdrop ? backdrop : RingPainter::Backdrop{}, ratio);
            frame.isMoving = true;
            RingPainter movingPainter;
            const QImage moving =
                render(movingPainter, frame, desk, withBackdrop ? backdrop : RingPainter::Backdrop{}, ratio);
            // Only edge pixels differ, by less than a quarter pixel's shift of a stroke's edge; a
            // disc a pixel off, in another colour or over the backdrop's wrong place differs by far
            // more.
            const Difference difference = differenceOf(exact, moving);
            EXPECT_LE(difference.largest, 64);
            EXPECT_LT(difference.mean, 0.25);
            frame.slotLayers[2].centre += QPointF(1, 0);
            const Difference moved = differenceOf(
                exact, render(movingPainter, frame, desk, withBackdrop ? backdrop : RingPainter::Backdrop{}, ratio));
            EXPECT_GT(moved.largest, 64) << "the comparison tells a disc a pixel off apart";
        }
    }
}

TEST(MovingFramePainting, TheFrameThatComesToRestIsPaintedExactly)
{
    const RingPainter::Backdrop backdrop = checkeredBackdrop();
    RingFrame frame = openingFrame();
    RingPainter fresh;
    const QImage exact = render(fresh, frame, desk, backdrop);

    // The same painter first paints the frame while it moves (keeping its quick discs), then at
    // rest: the quick discs are not taken for exact ones.
    RingPainter painter;
    frame.isMoving = true;
    render(painter, frame, desk, backdrop);
    frame.isMoving = false;
    EXPECT_EQ(render(painter, frame, desk, backdrop), exact);

    // A slot at rest keeps its exact disc while another still moves.
    frame.isMoving = true;
    EXPECT_EQ(render(painter, frame, desk, backdrop), exact);
}

TEST(MovingFramePainting, ABandedPictureHasTheToolkitsPixels)
{
    // A picture with detail in every pixel, so a misplaced band or a changed edge shows.
    QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y,
                             qPremultiply(qRgba((x * 37) % 256, (y * 53) % 256, (x * y) % 256, 128 + (x + y) % 128)));
    }
    struct Case {
        qreal ratio;
        double scale;
        QPointF shift;
        QPoint widgetOffset;
    };
    const Case cases[] = {
        {1.0, 0.37, {101.3, 57.8}, {}}, {1.0, 1.9, {40.55, 33.2}, {}},      {2.0, 0.85, {77.25, 90.6}, {}},
        {1.5, 1.23, {50.1, 61.7}, {}},  {1.0, 0.64, {20.5, 10.5}, {7, 13}}, {2.0, 3.0, {3.3, 4.4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ratio << " " << c.scale << " " << c.widgetOffset.x());
        const auto draw = [&](bool banded) {
            QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
            canvas.setDevicePixelRatio(c.ratio);
            canvas.fill(desk);
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setOpacity(0.8);
            if (!c.widgetOffset.isNull()) {
                // As a widget's painter inside its window's backing store: a shift below the world.
                painter.setWindow(0, 0, 200, 200);
                painter.setViewport(QRect(c.widgetOffset, QSize(200, 200)));
            }
            painter.translate(c.shift);
            painter.scale(c.scale, c.scale);
            const QRectF target(-20.25, -19.5, 40.5, 40);
            if (banded)
                BandedImagePainter::drawImage(painter, target, picture);
            else
                painter.drawImage(target, picture);
            painter.end();
            return canvas;
        };
        EXPECT_EQ(draw(true), draw(false));
    }
}

TEST(MovingFramePainting, AQuickDiscIsNotMadeFromShapesNoDiscHas)
{
    const QColor tint = QColor::fromRgbF(1, 1, 1, 0.1f);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        MovingDiscRaster::Shape shape;
    };
    const Case cases[] = {
        {"an empty raster", {QSize(0, 10), QPointF(5, 5), 8, 0, tint, false, {}}},
        {"a raster beyond any disc", {QSize(5000, 10), QPointF(5, 5), 8, 0, tint, false, {}}},
        {"no diameter", {QSize(10, 10), QPointF(5, 5), 0, 0, tint, false, {}}},
        {"a centre not a number", {QSize(10, 10), QPointF(nan, 5), 8, 0, tint, false, {}}},
        {"an endless diameter", {QSize(10, 10), QPointF(5, 5), infinity, 0, tint, false, {}}},
        {"a stroke not a number", {QSize(10, 10), QPointF(5, 5), 8, nan, tint, false, Qt::blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(MovingDiscRaster::make(c.shape, nullptr).isNull());
    }

    // A backdrop in another format is left to the exact disc rather than dropped.
    const MovingDiscRaster::Shape disc{QSize(20, 20), QPointF(10, 10), 16, 0, tint, false, {}};
    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    const MovingDiscRaster::Backdrop other{rgb, QPoint()};
    EXPECT_TRUE(MovingDiscRaster::make(disc, &other).isNull());

    // The texture repeats however far from its corner the disc lies, as a brush's does.
    QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
    texture.fill(Qt::red);
    // The disc's centre pixel (10, 10) lies 2^31 + 4 texels right and 2^31 - 13 texels up of
    // the corner: texel (4, 5) of the repeated texture.
    texture.setPixel(4, 5, qRgb(0, 0, 255));
    const MovingDiscRaster::Backdrop far{
        texture, QPoint(std::numeric_limits<int>::max() - 5, std::numeric_limits<int>::min() + 3)};
    const QImage made = MovingDiscRaster::make(disc, &far);
    ASSERT_FALSE(made.isNull());
    EXPECT_GT(qBlue(made.pixel(10, 10)), 200);
    EXPECT_GT(qRed(made.pixel(11, 10)), 200);
}
