// Between two frames only the elements that changed are painted again: the area must hold every
// pixel that changes, and little else.
#include "RingFrameFixture.h"

#include "radial/RingPainter.h"

#include <QPainter>

#include <algorithm>
#include <functional>

using namespace quorbi;
using namespace quorbi::testing;

namespace {

const QColor desk(40, 44, 52);

RingFrame ringOfFour()
{
    RingFrame frame = emptyFrame();
    const QPointF places[] = {{200, 80}, {320, 200}, {200, 320}, {80, 200}};
    for (int i = 0; i < 4; ++i) {
        RingFrame::Slot slot = appSlot(places[i], QColor(60 * i, 200 - 40 * i, 90));
        slot.keyCap = RingFrame::KeyCap{QString::number(i + 1), 1.2, Qt::transparent,
                                        RingFrame::KeyCapAlignment::bottomCenter, QPointF(0, 2)};
        frame.slotLayers.push_back(slot);
    }
    frame.label.present = true;
    frame.label.text = QStringLiteral("Files");
    frame.label.centre = frame.centre;
    frame.label.fontSize = 20;
    frame.label.paddingX = 12;
    frame.label.paddingY = 6;
    frame.label.capsuleColor = QColor::fromRgbF(0, 0, 0, 0.7f);
    frame.label.textColor = Qt::white;
    frame.label.opacity = 1;
    return frame;
}

// `after` painted only inside the area that changed since `before`, over `before`'s picture, as
// the window's backing store does: the area is cleared, then painted.
QImage repainted(RingPainter& painter, const RingFrame& before, const RingFrame& after)
{
    QImage image = render(painter, before, desk);
    const QRect area = RingPainter::changedArea(before, after, &image);
    QPainter qpainter(&image);
    qpainter.setClipRect(area);
    qpainter.fillRect(image.rect(), desk);
    painter.paint(qpainter, after, {});
    qpainter.end();
    return image;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

TEST(RingRepaintArea, PaintingOnlyTheChangedAreaGivesTheWholeFramesPixels)
{
    struct Change {
        const char* what;
        std::function<void(RingFrame&)> apply;
    };
    const Change changes[] = {
        {"a slot moves", [](RingFrame& f) { f.slotLayers[1].centre += QPointF(-17.3, 9.6); }},
        {"a slot grows", [](RingFrame& f) { f.slotLayers[2].scale = 1.15; }},
        {"a slot fades", [](RingFrame& f) { f.slotLayers[0].opacity = 0.4; }},
        {"a slot's tint changes", [](RingFrame& f) { f.slotLayers[3].backgroundTint = QColor(255, 0, 0, 90); }},
        {"a slot's key cap changes", [](RingFrame& f) { f.slotLayers[3].keyCap->text = QStringLiteral("Q"); }},
        {"a badge appears",
         [](RingFrame& f) {
             f.slotLayers[1].badge = RingFrame::Badge{QStringLiteral("3"), appIconSide, 1, 1};
         }},
        {"a slot goes", [](RingFrame& f) { f.slotLayers.erase(f.slotLayers.begin() + 2); }},
        {"a slot comes",
         [](RingFrame& f) {
             f.slotLayers.push_back(appSlot({300, 300}, Qt::yellow));
         }},
        {"two slots swap their order", [](RingFrame& f) { std::swap(f.slotLayers[0], f.slotLayers[1]); }},
        {"the label's text changes", [](RingFrame& f) { f.label.text = QStringLiteral("Terminal"); }},
        {"the label goes", [](RingFrame& f) { f.label.present = false; }},
        {"the background circle grows", [](RingFrame& f) { f.background.scale *= 1.2; }},
        {"the close button is hovered", [](RingFrame& f) { f.closeButton.redTintOpacity = 0.3; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const RingFrame before = ringOfFour();
        RingFrame after = before;
        change.apply(after);
        RingPainter painter;
        RingPainter fresh;
        // Text drawn under a clip may round a shade apart; a pixel left from the old frame is
        // far more than that.
        EXPECT_LE(largestDifference(repainted(painter, before, after), render(fresh, after, desk)), 1);
    }
}

TEST(RingRepaintArea, OnlyWhatChangedIsPaintedAgain)
{
    const RingFrame before = ringOfFour();
    EXPECT_TRUE(RingPainter::changedArea(before, before, nullptr).isEmpty());

    // One slot moves: its old and new places, not the far slot across the ring nor the label.
    RingFrame after = before;
    after.slotLayers[1].centre += QPointF(-10, 0);
    const QRect area = RingPainter::changedArea(before, after, nullptr);
    EXPECT_TRUE(area.contains(QPoint(320, 200)));
    EXPECT_TRUE(area.contains(QPoint(310, 200)));
    EXPECT_FALSE(area.contains(QPoint(80, 200)));
    EXPECT_FALSE(area.contains(QPoint(200, 200)));

    // A frame that comes to rest trades its quick discs for exact ones everywhere.
    RingFrame moving = before;
    moving.isMoving = true;
    const QRect rest = RingPainter::changedArea(moving, before, nullptr);
    EXPECT_TRUE(rest.contains(QPoint(80, 200)));
    EXPECT_TRUE(rest.contains(QPoint(200, 200)));
}

TEST(RingRepaintArea, WhileMovingWhatBarelyChangedIsLeftAsItWasPainted)
{
    struct Change {
        const char* what;
        std::function<void(RingFrame&)> apply;
        bool left; // kept as painted, not painted again
    };
    // A sixteenth of a device pixel at a pixel ratio of 1; the background circle is 300 wide.
    const Change changes[] = {
        {"a slot moves a fortieth of a pixel", [](RingFrame& f) { f.slotLayers[1].centre += QPointF(0.025, -0.02); },
         true},
        {"a slot moves a tenth of a pixel", [](RingFrame& f) { f.slotLayers[1].centre += QPointF(0.1, 0); }, false},
        {"a slot fades by a tenth of an alpha step", [](RingFrame& f) { f.slotLayers[2].opacity -= 0.1 / 255; }, true},
        {"a slot fades by an alpha step", [](RingFrame& f) { f.slotLayers[2].opacity -= 1.0 / 255; }, false},
        {"a slot moves a little and changes its tint",
         [](RingFrame& f) {
             f.slotLayers[3].centre += QPointF(0.01, 0);
             f.slotLayers[3].backgroundTint = QColor(255, 0, 0, 90);
         },
         false},
        {"the background grows by a hundredth of a pixel", [](RingFrame& f) { f.background.scale += 0.01 / 300; },
         true},
        {"the background grows by a tenth of a pixel", [](RingFrame& f) { f.background.scale += 0.1 / 300; }, false},
        {"the close button shrinks by a fiftieth of a pixel",
         [](RingFrame& f) { f.closeButton.scale -= 0.02 / f.closeButton.diameter; }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        RingFrame before = ringOfFour();
        before.isMoving = true;
        before.background.diameter = 300;
        RingFrame after = before;
        change.apply(after);
        QImage device(400, 400, QImage::Format_ARGB32_Premultiplied);
        const RingFrame shown = RingPainter::withoutUnseenChanges(before, after, &device);
        if (change.left) {
            EXPECT_TRUE(RingPainter::changedArea(before, shown, &device).isEmpty());
            // Left as it was, it lies within a shade or so of where it is now.
            RingPainter painter;
            RingPainter fresh;
            EXPECT_LE(largestDifference(render(painter, shown, desk), render(fresh, after, desk)), 16);
        } else {
            EXPECT_FALSE(RingPainter::changedArea(before, shown, &device).isEmpty());
        }
    }

    // At rest every change counts, however small.
    RingFrame before = ringOfFour();
    before.isMoving = true;
    RingFrame rest = ringOfFour();
    rest.slotLayers[1].centre += QPointF(0.01, 0);
    EXPECT_EQ(RingPainter::withoutUnseenChanges(before, rest, nullptr).slotLayers[1].centre, rest.slotLayers[1].centre);
}

TEST(RingRepaintArea, SmallStepsAddUpUntilTheElementIsPaintedAgain)
{
    // A slot creeping a fortieth of a pixel per frame, compared each time with what was painted.
    RingFrame shown = ringOfFour();
    shown.isMoving = true;
    RingFrame next = shown;
    int paints = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        next.slotLayers[0].centre += QPointF(1.0 / 40, 0);
        RingFrame kept = RingPainter::withoutUnseenChanges(shown, next, nullptr);
        if (!RingPainter::changedArea(shown, kept, nullptr).isEmpty())
            ++paints;
        // What is on the screen never lies a sixteenth of a pixel or more from where it should be.
        EXPECT_LT(std::abs(kept.slotLayers[0].centre.x() - next.slotLayers[0].centre.x()), 1.0 / 16);
        shown = std::move(kept);
    }
    // Three tenths of a pixel in twelve steps: painted about every third step, not on every one.
    EXPECT_GE(paints, 3);
    EXPECT_LE(paints, 6);
}
