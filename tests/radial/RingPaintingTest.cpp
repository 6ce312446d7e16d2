// Ring frames painted into images: where each layer lands, its colours, scales and opacities.
#include "RingFrameFixture.h"

#include "components/LaunchKeyCap.h"
#include "radial/RingBackdrop.h"
#include "radial/RingPainter.h"
#include "radial/SlotOverlayLayout.h"
#include "shared/symbols/Symbols.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace quorbi;
using namespace quorbi::testing;

namespace {

// The colour the canvas is filled with before painting. A pixel compared with it for exact
// equality is one that no layer has touched.
const QColor desk(40, 44, 52);

class RingPaintingTest : public ::testing::Test {
protected:
    // The application font is shared by the whole process, so it is saved here, fixed for the
    // length of one test and put back in TearDown. Text sizes would otherwise depend on the
    // machine.
    void SetUp() override
    {
        m_font = QGuiApplication::font();
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    }
    void TearDown() override { QGuiApplication::setFont(m_font); }

    // Without a backdrop argument only the tints and the layers themselves are drawn. The same
    // painter serves all calls within a test, so a later frame is painted by one that has already
    // been used.
    QImage paint(const RingFrame& frame, const RingPainter::Backdrop& backdrop = {}, qreal ratio = 1)
    {
        return render(m_painter, frame, desk, backdrop, ratio);
    }

    RingPainter m_painter;

private:
    QFont m_font;
};

QColor at(const QImage& image, QPointF point)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(std::floor(point.x() * ratio)),
                            static_cast<int>(std::floor(point.y() * ratio)));
}

// A point on a circle about `centre`, at a clock hour (12 at the top, turning clockwise).
QPointF onClock(QPointF centre, double radius, double hour)
{
    // Hour 3 gives a quarter turn and the offset (radius, 0), to the right; hour 12 gives (0,
    // -radius). The cosine is negated because y grows downwards on the canvas.
    const double angle = hour / 12 * 2 * std::numbers::pi;
    return centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

} // namespace

TEST_F(RingPaintingTest, EachSlotShowsItsIconAtItsCentre)
{
    RingFrame frame = emptyFrame();
    const struct {
        QPointF centre;
        QColor color;
    } placed[] = {
        {{320, 200}, QColor(220, 40, 40)},
        {{200, 80}, QColor(40, 200, 60)},
        {{80, 200}, QColor(40, 80, 230)},
        {{200, 320}, QColor(250, 200, 20)},
    };
    for (const auto& s : placed)
        frame.slotLayers.push_back(appSlot(s.centre, s.color));
    // The second pass catches a layer that forgets the device pixel ratio: it would land at half
    // its distance from the origin, away from the points sampled.
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = paint(frame, {}, ratio);
        for (const auto& s : placed) {
            EXPECT_TRUE(near(at(image, s.centre), s.color));
            // The icon is stretched to its square: its corners are still the icon's colour.
            EXPECT_TRUE(near(at(image, s.centre + QPointF(appIconSide / 2 - 2, appIconSide / 2 - 2)), s.color));
            // Two pixels past the icon's edge its colour must be gone. The wide tolerance of 40
            // makes the check stricter here, as a faint trace of the colour would also count as
            // near.
            EXPECT_FALSE(near(at(image, s.centre + QPointF(appIconSide / 2 + 2, 0)), s.color, 40));
        }
    }
}

TEST_F(RingPaintingTest, TheEmptySlotSymbolIsDrawnTintedAndStretchedToItsSquare)
{
    const double side = 30 * menuScale;
    const QColor tint = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.3f);
    RingFrame frame = emptyFrame();
    // The circle and the close button share the ring's centre with this slot, so both are removed
    // to leave the symbol alone on the canvas.
    frame.background.present = false;
    frame.closeButton.present = false;
    RingFrame::Slot slot = bareSlot({200, 200}, Qt::red);
    slot.icon.kind = RingFrame::SlotIcon::Kind::symbol;
    slot.icon.image = QImage();
    slot.icon.symbolName = QStringLiteral("plus.circle.dashed");
    slot.icon.symbolColor = tint;
    slot.icon.side = side;
    frame.slotLayers.push_back(slot);
    const QImage image = paint(frame);

    // The same glyph drawn straight onto the canvas at the slot's square.
    QImage expected(image.size(), image.format());
    expected.fill(desk);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&expected);
        painter.drawImage(QRectF(200 - side / 2, 200 - side / 2, side, side),
                          Symbols::tinted(QStringLiteral("plus.circle.dashed"), side, tint, 1));
    }
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // An assertion and not an expectation: a glyph that is off by a pixel would otherwise
            // report thousands of mismatches.
            ASSERT_TRUE(near(image.pixelColor(x, y), expected.pixelColor(x, y), 2)) << x << "," << y;
            // Counts the painted pixels, as two blank images would match everywhere. The
            // comparison adds 1 for a pixel that differs from the desk and 0 otherwise.
            drawn += image.pixelColor(x, y) != desk;
        }
    }
    EXPECT_GT(drawn, 200) << "the glyph covers part of its square";
    // A mid grey at 30 % over the desk comes to about (66, 69, 75).
    EXPECT_TRUE(near(image.pixelColor(200, 200), over(tint, 1, desk), 3)) << "the plus in the middle";
}

TEST_F(RingPaintingTest, TheLongPressRingGrowsClockwiseFromTwelveOClock)
{
    // The hours where an arc begins and ends are in neither list, since the stroke's ends make
    // those pixels uncertain: half progress runs from 12 to 6, so 6 and 12 are left out, and a
    // quarter ends at 3, so 3 and 12 are.
    const struct {
        double progress;
        std::vector<double> drawnHours, emptyHours;
    } cases[] = {
        {0.5, {1, 2, 3, 4, 5}, {7, 8, 9, 10, 11}},
        {0.25, {1, 2}, {4, 5, 6, 7, 8, 9, 10, 11}},
        {1.0, {1, 3, 5, 6, 7, 9, 11}, {}},
        {0.0, {}, {1, 3, 5, 6, 7, 9, 11}},
    };
    const QColor accent(0, 120, 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        RingFrame frame = emptyFrame();
        frame.background.present = false;
        RingFrame::Slot slot = bareSlot({200, 200}, Qt::white);
        slot.icon.side = 0; // nothing under the ring
        // The ring's diameter is the stack's side, so the samples at stackSide / 2 fall on the
        // middle of the stroke.
        slot.longPressRing = RingFrame::LongPressRing{stackSide, c.progress, 3.5 * menuScale, accent};
        frame.slotLayers.push_back(slot);
        const QImage image = paint(frame);
        for (double hour : c.drawnHours)
            EXPECT_TRUE(near(at(image, onClock({200, 200}, stackSide / 2, hour)), accent, 10)) << hour;
        // Exact equality: the part not yet reached shows no pale track, just the canvas.
        for (double hour : c.emptyHours)
            EXPECT_EQ(at(image, onClock({200, 200}, stackSide / 2, hour)), desk) << hour;
    }
}

TEST_F(RingPaintingTest, TheKeyCapTakesItsOwnFillOnlyFromAnAlphaOfOneHundredthUp)
{
    // The plate is drawn without text, so only its fill shows in the middle; a fill of its own
    // that is nearly clear shows the plate's shadow through it.
    const QColor gradientMiddle = QColor::fromRgbF(0.23f, 0.23f, 0.265f);
    // Black at 35 % takes the desk from (40, 44, 52) to about (26, 29, 34). The default plate's
    // middle is about (59, 59, 68), far enough away for a tolerance of 8 to tell the two apart.
    const QColor shadowed = over(Qt::black, 0.35, desk);
    // QColor keeps each component in 16 bits, so an alpha of 0.01 is stored as 655 of 65535 and
    // reads back as about 0.009995, a little under a hundredth. It must still count as one, while
    // 0.0099, stored as 649, must not. The limit therefore has to allow for the rounding of the
    // stored value.
    const struct {
        const char* what;
        QColor color;
        QColor middle;
    } cases[] = {
        {"transparent", Qt::transparent, gradientMiddle},
        {"just below a hundredth", QColor::fromRgbF(0, 1, 0, 0.0099f), gradientMiddle},
        {"made with a hundredth", QColor::fromRgbF(0, 1, 0, 0.01f), over(QColor(0, 255, 0), 0.01, shadowed)},
        {"two hundredths", QColor::fromRgbF(0, 1, 0, 0.02f), over(QColor(0, 255, 0), 0.02, shadowed)},
        {"opaque", QColor(0, 255, 0), QColor(0, 255, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RingFrame frame = emptyFrame();
        frame.background.present = false;
        RingFrame::Slot slot = bareSlot({200, 200}, Qt::white);
        slot.icon.side = appIconSide;
        slot.icon.image = QImage(); // the plate lies on the canvas alone
        const double k = menuScale * 0.75;
        slot.keyCap =
            RingFrame::KeyCap{QString(), k, c.color, RingFrame::KeyCapAlignment::bottomCenter, QPointF(0, 1.6 * k)};
        frame.slotLayers.push_back(slot);
        const QImage image = paint(frame);
        // bottomCenter: the plate's bottom edge on the icon's, moved down by the offset.
        const double plate = 16 * k;
        // From the slot's centre down to the icon's bottom edge, further down by the offset, then
        // back up by half the plate.
        const QPointF middle(200, 200 + appIconSide / 2 + 1.6 * k - plate / 2);
        EXPECT_TRUE(near(at(image, middle), c.middle, 8));
    }
}

TEST_F(RingPaintingTest, TheKeyCapSitsWhereItsAlignmentAndOffsetPutIt)
{
    using Alignment = RingFrame::KeyCapAlignment;
    // A round scale for easy numbers: the plate is 32 wide and the offset 3.2.
    const double k = 2;
    const double plate = 16 * k;
    const double o = 1.6 * k;
    const double half = appIconSide / 2;
    // Each centre is the icon's edge, half a plate inwards, then the offset outwards:
    // bottomTrailing gives half - 16 + 3.2, which is half - 12.8 both ways, and topLeading gives
    // the same with the signs turned. A centred alignment has no horizontal part.
    const struct {
        Alignment alignment;
        QPointF offset;
        QPointF plateCentre; // from the slot's centre
    } cases[] = {
        {Alignment::bottomLeading, {-o, o}, {-half + plate / 2 - o, half - plate / 2 + o}},
        {Alignment::bottomCenter, {0, o}, {0, half - plate / 2 + o}},
        {Alignment::bottomTrailing, {o, o}, {half - plate / 2 + o, half - plate / 2 + o}},
        {Alignment::topLeading, {-o, -o}, {-half + plate / 2 - o, -half + plate / 2 - o}},
        {Alignment::topCenter, {0, -o}, {0, -half + plate / 2 - o}},
        {Alignment::topTrailing, {o, -o}, {half - plate / 2 + o, -half + plate / 2 - o}},
    };
    // An opaque fill of its own, so the plate is one flat colour that neither the green icon nor
    // the desk comes close to.
    const QColor fill(255, 0, 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        RingFrame frame = emptyFrame();
        frame.background.present = false;
        frame.closeButton.present = false;
        RingFrame::Slot slot = bareSlot({200, 200}, QColor(0, 200, 0));
        slot.keyCap = RingFrame::KeyCap{QString(), k, fill, c.alignment, c.offset};
        frame.slotLayers.push_back(slot);
        const QImage image = paint(frame);
        const QPointF centre = QPointF(200, 200) + c.plateCentre;
        EXPECT_TRUE(near(at(image, centre), fill, 8));
        // Samples at 14 from the plate's centre are still on it, and those at 19 are past its edge
        // at 16. Right and bottom together pin both the size and the place.
        EXPECT_TRUE(near(at(image, centre + QPointF(plate / 2 - 2, 0)), fill, 8));
        EXPECT_TRUE(near(at(image, centre + QPointF(0, plate / 2 - 2)), fill, 8));
        EXPECT_FALSE(near(at(image, centre + QPointF(plate / 2 + 3, 0)), fill, 60));
        EXPECT_FALSE(near(at(image, centre + QPointF(0, plate / 2 + 3)), fill, 60));
        // A plate without text is as wide as its smallest size, 16 * k, which the positions above
        // rely on.
        const QSizeF measured = LaunchKeyCap(QString(), k, fill).plateSize(QGuiApplication::font(), &image);
        EXPECT_DOUBLE_EQ(measured.width(), plate);
    }
}

TEST_F(RingPaintingTest, SlotScalePulseAndOpacityApplyAboutTheCentre)
{
    const QColor icon(230, 30, 30);
    // The slot's scale and the icon's pulse multiply: 0.8 * 1.25 = 1 brings the icon back to its
    // own size, and 1.15 puts the edge at appIconSide * 0.575. The two reaches stand two pixels
    // either side of that edge, so an error of a few pixels in the size is caught.
    const struct {
        const char* what;
        double scale, pulse, opacity;
        double insideReach; // from the centre, still the icon
        double outsideReach; // from the centre, already the canvas
        double centreOpacity;
    } cases[] = {
        {"plain", 1, 1, 1, appIconSide / 2 - 2, appIconSide / 2 + 2, 1},
        {"half size", 0.5, 1, 1, appIconSide / 4 - 2, appIconSide / 4 + 2, 1},
        {"focus grown", 1.15, 1, 1, appIconSide * 0.575 - 2, appIconSide * 0.575 + 2, 1},
        {"pulsing", 1, 1.25, 1, appIconSide * 0.625 - 2, appIconSide * 0.625 + 2, 1},
        {"shrunk and pulsing", 0.8, 1.25, 1, appIconSide / 2 - 2, appIconSide / 2 + 2, 1},
        {"half faded", 1, 1, 0.5, appIconSide / 2 - 2, appIconSide / 2 + 2, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RingFrame frame = emptyFrame();
        frame.background.present = false;
        frame.closeButton.present = false;
        RingFrame::Slot slot = bareSlot({200, 200}, icon);
        slot.scale = c.scale;
        slot.icon.pulseScale = c.pulse;
        slot.opacity = c.opacity;
        frame.slotLayers.push_back(slot);
        const QImage image = paint(frame);
        // At half opacity the icon (230, 30, 30) and the desk mix to about (135, 37, 41); at full
        // opacity this is the icon's own colour.
        const QColor seen = over(icon, c.centreOpacity, desk);
        EXPECT_TRUE(near(at(image, {200, 200}), seen));
        // All four sides are checked, because scaling about a corner instead of the centre would
        // give the right size in the wrong place.
        for (const QPointF direction : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
            EXPECT_TRUE(near(at(image, QPointF(200, 200) + direction * c.insideReach), seen, 10));
            // The slot is painted with nothing but its icon, so right past the edge the canvas
            // must be untouched.
            EXPECT_EQ(at(image, QPointF(200, 200) + direction * c.outsideReach), desk);
        }
    }
}

TEST_F(RingPaintingTest, TheBadgeAndTheRemoveButtonSitAtTheIconsTopTrailingCorner)
{
    RingFrame frame = emptyFrame();
    frame.background.present = false;
    frame.closeButton.present = false;
    RingFrame::Slot slot = bareSlot({200, 200}, QColor(30, 200, 30));
    slot.badge = RingFrame::Badge{QString(), appIconSide, 1, 1};
    frame.slotLayers.push_back(slot);
    // The disc is 0.35 of the icon's side and is pushed right and up by a twentieth of its own
    // size. For an icon of 60 that is a disc of 21 moved by 1.05, with its right edge at 200 + 30
    // + 1.05 = 231.05.
    const QRectF badgeDisc = SlotOverlayLayout::toCanvas(
        slot,
        QRectF(SlotOverlayLayout::badgeFrame(slot, *slot.badge), QSizeF(0.35 * appIconSide, 0.35 * appIconSide))
            .translated(0.35 * appIconSide * 0.05, -0.35 * appIconSide * 0.05));
    // The disc's right edge a little beyond the icon's, its top a little above.
    EXPECT_NEAR(badgeDisc.right(), 200 + appIconSide / 2 + 0.35 * appIconSide * 0.05, 1e-9);
    EXPECT_NEAR(badgeDisc.top(), 200 - appIconSide / 2 - 0.35 * appIconSide * 0.05, 1e-9);

    const QColor badgeRed = QColor::fromRgbF(0.915f, 0.235f, 0.235f);
    EXPECT_TRUE(near(at(paint(frame), badgeDisc.center()), badgeRed, 10));

    // In edit mode the remove button covers the badge.
    frame.slotLayers[0].deleteButton = RingFrame::DeleteButton{appIconSide, 0, 1};
    // The tolerance of 60 asks for a clearly different colour: a remove button that let the badge
    // shine through would fail.
    EXPECT_FALSE(near(at(paint(frame), badgeDisc.center()), badgeRed, 60));

    // A faded-out badge leaves the icon's corner showing.
    frame.slotLayers[0].deleteButton.reset();
    frame.slotLayers[0].badge->opacity = 0;
    // Sampled a little towards the icon's middle, at a point the badge would cover if it were
    // still drawn.
    EXPECT_TRUE(near(at(paint(frame), badgeDisc.center() + QPointF(-3, 3)), QColor(30, 200, 30)));
}

TEST_F(RingPaintingTest, DotCoverAndFocusRingLieOnTheSlot)
{
    RingFrame frame = emptyFrame();
    frame.background.present = false;
    frame.closeButton.present = false;
    const QColor icon(20, 120, 220);
    RingFrame::Slot slot = bareSlot({200, 200}, icon);
    // Larger and lower than a real one, clear of the focus ring.
    slot.runningDot = RingFrame::RunningDot{6 * menuScale, 25 * menuScale, QColor::fromRgbF(1, 1, 1, 0.7f)};
    slot.launchingCover = RingFrame::LaunchingCover{stackSide, 1, 0, 1.2 * menuScale};
    slot.hasFocusRing = true;
    slot.focusRingSide = 42 * menuScale;
    slot.focusRingCornerRadius = 10 * menuScale;
    slot.focusRingLineWidth = 3 * menuScale;
    slot.focusRingColor = QColor(255, 160, 0);
    frame.slotLayers.push_back(slot);
    const QImage image = paint(frame);
    // The cover is black at 40 %, so what lies beneath keeps 60 % of its value: the icon (20, 120,
    // 220) becomes (12, 72, 132).
    const QColor darkened = over(Qt::black, 0.4, icon);
    EXPECT_TRUE(near(at(image, {200, 200}), darkened)) << "the cover darkens the icon; the spinner leaves its middle";
    // Worked from the bottom up: white at 70 % over the desk is about (191, 192, 194), and the
    // cover brings that to about (114, 115, 116). The base is the desk because this point lies
    // below the icon.
    EXPECT_TRUE(near(at(image, {200, 200 + 25 * menuScale}), over(Qt::black, 0.4, over(Qt::white, 0.7, desk)), 8))
        << "the running dot below the icon, under the cover";
    // One pixel beyond the ring's side still falls within its stroke. The cover reaches it too, so
    // the orange is seen at 60 %, about (153, 96, 0).
    EXPECT_TRUE(near(at(image, {200 + slot.focusRingSide / 2 + 1, 200}), over(Qt::black, 0.4, QColor(255, 160, 0)), 8))
        << "the focus ring's right edge, under the cover";
}

TEST_F(RingPaintingTest, TheBackdropShowsBlurredInsideTheCircleAndTheCloseButtonsMaterial)
{
    // A desktop of two halves, grabbed at a quarter size with a matching pixel ratio as the
    // window's backdrop hands it over.
    QImage grab(100, 100, QImage::Format_ARGB32_Premultiplied);
    grab.fill(QColor(0, 200, 220));
    {
        QPainter painter(&grab);
        painter.fillRect(50, 0, 50, 100, QColor(230, 0, 200));
    }
    // A ratio of 0.25 makes the 100 pixels count as 100 / 0.25 = 400 canvas units, so the seam at
    // column 50 lies at x = 200, through the ring's centre.
    grab.setDevicePixelRatio(0.25);
    const RingPainter::Backdrop backdrop{grab, QRectF(0, 0, canvasSide, canvasSide)};

    RingFrame frame = emptyFrame();
    frame.closeButton.materialOpacity = 1;
    frame.closeButton.redTintOpacity = 0.3;
    // With no glyph, the middle of the close button shows only its material and tint.
    frame.closeButton.glyphSize = 0;
    const double radius = frame.background.diameter * frame.background.scale / 2;
    // 145 below the ring's centre, outside the circle, so that its background shows the backdrop
    // on its own. It straddles the seam at x = 200 and should therefore have one colour on each
    // side.
    RingFrame::Slot slot = appSlot({200, 345}, Qt::white);
    slot.icon.side = 0;
    // With a clear tint the slot's background is the bare backdrop, which allows a tolerance of 4
    // where the circle, under its gradient, needs 16.
    slot.backgroundTint = Qt::transparent;
    frame.slotLayers.push_back(slot);
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = paint(frame, backdrop, ratio);
        // Inside the circle the backdrop under the faint white gradient; outside, the canvas.
        EXPECT_TRUE(near(at(image, {200 - radius + 6, 200}), QColor(0, 200, 220), 16));
        EXPECT_TRUE(near(at(image, {200 + radius - 6, 200}), QColor(230, 0, 200), 16));
        // Six pixels outside the rim the canvas is unchanged: the backdrop is clipped to the
        // circle and not laid down as a rectangle.
        EXPECT_EQ(at(image, {200 - radius - 6, 200}), desk);
        EXPECT_EQ(at(image, {200, 200 + radius + 6}), desk);
        // The hovered close button: the backdrop under a 30 % red tint.
        EXPECT_TRUE(near(at(image, {195, 200}), over(Qt::red, 0.3, QColor(0, 200, 220)), 16));
        // The slot's icon background shows the backdrop where the slot stands.
        EXPECT_TRUE(near(at(image, {200 - 30, 345}), QColor(0, 200, 220), 4));
        EXPECT_TRUE(near(at(image, {200 + 30, 345}), QColor(230, 0, 200), 4));
        EXPECT_EQ(at(image, {200, 345 + stackSide / 2 + 2}), desk);
    }

    // Without a backdrop only the tints are drawn.
    const QImage plain = paint(frame);
    // The same point that was cyan above is now close to the desk, so the gradient alone is faint
    // and nothing remains from the earlier backdrop.
    EXPECT_TRUE(near(at(plain, {200 - radius + 6, 200}), desk, 16));
}

TEST_F(RingPaintingTest, TheSlotPaintedLastCoversTheOthersAndADraggedSlotCoversAll)
{
    RingFrame frame = emptyFrame();
    frame.slotLayers.push_back(appSlot({180, 200}, QColor(200, 0, 0)));
    frame.slotLayers.push_back(appSlot({220, 200}, QColor(0, 200, 0)));
    // The point is 20 from both centres and covered by both icons, so its colour names the slot
    // painted last.
    EXPECT_TRUE(near(at(paint(frame), {200, 200}), QColor(0, 200, 0)));

    // The slot stays first in the list, so only its z can bring it to the front.
    frame.slotLayers[0].z = 1000;
    EXPECT_TRUE(near(at(paint(frame), {200, 200}), QColor(200, 0, 0)));
}

TEST_F(RingPaintingTest, AnArtefactFrameOfAWholeRing)
{
    // A dark desktop with a few coloured windows, blurred as the panel's backdrop would be.
    QImage desktop(400, 400, QImage::Format_ARGB32_Premultiplied);
    {
        // The gradient fills every pixel first, which matters because a new QImage starts with
        // undefined contents.
        QPainter painter(&desktop);
        QLinearGradient sky(0, 0, 400, 400);
        sky.setColorAt(0, QColor(34, 52, 96));
        sky.setColorAt(1, QColor(88, 40, 92));
        painter.fillRect(desktop.rect(), sky);
        painter.fillRect(30, 40, 210, 150, QColor(236, 236, 240));
        painter.fillRect(190, 220, 180, 140, QColor(40, 160, 120));
        painter.fillRect(60, 260, 90, 90, QColor(240, 170, 60));
    }
    // The sharp desktop is kept as well: it is drawn under both rings, and the blurred copy shows
    // only where a layer uses the backdrop.
    const QImage blurred = RingBackdrop::blurImage(desktop, 10);
    const RingPainter::Backdrop backdrop{blurred, QRectF(0, 0, 400, 400)};

    RingFrame frame = emptyFrame();
    frame.isDarkAppearance = true;
    // The label and the close button both belong at the ring's centre, so this frame shows the
    // first and the editing copy the second.
    frame.label.present = true;
    frame.label.text = QStringLiteral("Photos");
    frame.label.centre = frame.centre;
    frame.label.fontSize = 13 * menuScale;
    frame.label.paddingX = 12 * menuScale;
    frame.label.paddingY = 6 * menuScale;
    frame.label.capsuleColor = QColor::fromRgbF(0, 0, 0, 0.7f);
    frame.label.textColor = Qt::white;
    frame.label.opacity = 1;
    frame.closeButton.present = false;

    const QColor colours[] = {QColor(230, 80, 70),  QColor(250, 180, 40),  QColor(80, 190, 90),  QColor(60, 150, 230),
                              QColor(150, 90, 220), QColor(240, 110, 170), QColor(60, 200, 200), QColor(120, 120, 130)};
    const double radius = 130;
    for (int i = 0; i < 8; ++i) {
        // Starts at the top and goes clockwise, as y grows downwards: slot 0 stands at -90
        // degrees, slot 2 at 0 degrees and so at (330, 200).
        const double angle = -90 + i * 45.0;
        const QPointF centre = frame.centre
            + QPointF(radius * std::cos(angle * std::numbers::pi / 180),
                      radius * std::sin(angle * std::numbers::pi / 180));
        RingFrame::Slot slot = appSlot(centre, colours[i]);
        slot.tooltip = QStringLiteral("App %1").arg(i);
        const double k = menuScale * 0.75;
        slot.keyCap = RingFrame::KeyCap{QString(QChar(u'1' + i)), k, Qt::transparent,
                                        RingFrame::KeyCapAlignment::bottomCenter, QPointF(0, 1.6 * k)};
        // Each slot gets a state of its own, so each overlay can be judged by eye without another
        // on top. The key caps carry the digits 1 to 8, except on the last slot, which is shown
        // empty and loses its cap.
        switch (i) {
        case 0: // active
            slot.scale = 0.85;
            slot.backgroundTint = QColor::fromRgbF(0.2f, 0.5f, 1, 0.3f);
            slot.backgroundStroke = QColor(51, 128, 255);
            break;
        case 1:
            slot.badge = RingFrame::Badge{QStringLiteral("3"), appIconSide, 1, 1};
            break;
        case 2:
            slot.runningDot = RingFrame::RunningDot{3 * menuScale, 22 * menuScale, QColor::fromRgbF(1, 1, 1, 0.7f)};
            break;
        case 3:
            slot.longPressRing =
                RingFrame::LongPressRing{stackSide, 0.6, 3.5 * menuScale, QColor::fromRgbF(0.2f, 0.5f, 1, 0.85f)};
            break;
        case 4:
            slot.launchingCover = RingFrame::LaunchingCover{stackSide, 1, 40, 1.2 * menuScale};
            break;
        case 5: // a web site: smaller, rounded corners
            slot.icon.side = 32 * menuScale;
            slot.icon.cornerRadius = 7 * menuScale;
            break;
        case 6:
            slot.icon.kind = RingFrame::SlotIcon::Kind::symbol;
            slot.icon.symbolName = QStringLiteral("app.fill");
            slot.icon.symbolColor = QColor(128, 128, 128);
            slot.icon.side = 30 * menuScale;
            break;
        case 7:
            slot.icon.kind = RingFrame::SlotIcon::Kind::symbol;
            slot.icon.symbolName = QStringLiteral("plus.circle.dashed");
            slot.icon.symbolColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.3f);
            slot.icon.side = 30 * menuScale;
            slot.keyCap.reset();
            break;
        }
        frame.slotLayers.push_back(slot);
    }
    // A second, editing copy: remove buttons over badges, the pulse.
    RingFrame editing = frame;
    editing.label.present = false;
    editing.closeButton.present = true;
    editing.closeButton.materialOpacity = 1;
    editing.closeButton.redTintOpacity = 0.3;
    editing.closeButton.scale = 1.1;
    for (RingFrame::Slot& slot : editing.slotLayers) {
        slot.keyCap.reset();
        slot.longPressRing.reset();
        slot.launchingCover.reset();
        slot.icon.pulseScale = 1.05;
        // The slot with the dashed plus is the empty one and has nothing to remove. Elsewhere the
        // button takes the slot's own icon side, so it sits at the corner of the smaller icons
        // too.
        if (slot.icon.symbolName != QStringLiteral("plus.circle.dashed"))
            slot.deleteButton = RingFrame::DeleteButton{slot.icon.side, 0, 1};
    }

    // Two canvases of 400 side by side. The two desktop copies cover the sheet completely, so none
    // of its undefined starting pixels remain.
    QImage sheet(800, 400, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&sheet);
        painter.drawImage(0, 0, desktop);
        painter.drawImage(400, 0, desktop);
        m_painter.paint(painter, frame, backdrop);
        // Moves the origin to the right half, so the second frame is painted with the same
        // coordinates as the first.
        painter.translate(400, 0);
        m_painter.paint(painter, editing, backdrop);
    }
    // The one automatic check of the picture: slot 2 in the left half, whose running dot lies well
    // below the centre and leaves the icon's colour bare there.
    EXPECT_TRUE(near(sheet.pixelColor(200 + 130, 200), colours[2]));
    // The directory may not exist on a first run, and saving would fail without it. The macro has
    // to expand to a string literal, as the file name is joined to it at compile time.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUORBI_ARTEFACTS_DIR)));
    EXPECT_TRUE(sheet.save(QStringLiteral(QUORBI_ARTEFACTS_DIR "/ring-frame.png")));
}
