// What lies under the pointer: slots inside the circle inscribed in their scaled stack, remove
// buttons over their slots, the close button, the background circle, else the tap area.
#include "RingFrameFixture.h"

#include "radial/RingHitTester.h"
#include "radial/SlotOverlayLayout.h"

#include <cmath>
#include <stdexcept>

using namespace quorbi;
using namespace quorbi::testing;

namespace {

// Turns a hit into words for a failure message. The array is indexed by the numeric value of the
// kind, so its names must stay in the order of RingHit::Kind, and a kind added there needs a name
// here or the index runs past the end.
std::string describe(const RingHit& hit)
{
    static const char* kinds[] = {"tapArea", "backgroundCircle", "closeButton", "slot", "deleteButton"};
    return std::string(kinds[static_cast<int>(hit.kind)]) + " " + hit.slotId.toString().toStdString();
}

// A slot of the default stack on the ring's right, in edit mode, and a second overlapping it.
struct HitFixture {
    RingFrame frame = emptyFrame();
    // Slots are found by id rather than by index, so a test can go on naming them whatever place
    // or z they have in the list.
    QUuid right, overlapping;

    HitFixture()
    {
        RingFrame::Slot slot = appSlot({300, 200}, Qt::red);
        slot.deleteButton = RingFrame::DeleteButton{appIconSide, 0, 1};
        right = slot.id;
        frame.slotLayers.push_back(slot);
        RingFrame::Slot other = appSlot({200, 300}, Qt::green);
        overlapping = other.id;
        frame.slotLayers.push_back(other);
    }

    // Searches the list anew on each call and returns a reference into it, so changes reach the
    // very frame that is hit-tested. The reference holds only as long as no slot is added to or
    // removed from slotLayers.
    RingFrame::Slot& slot(const QUuid& id)
    {
        for (RingFrame::Slot& s : frame.slotLayers)
            if (s.id == id)
                return s;
        throw std::logic_error("no such slot");
    }

    // The button's rectangle comes relative to the slot's own centre, and toCanvas applies the
    // slot's present position and scale. The result is a snapshot: moving or scaling the slot
    // afterwards leaves it behind.
    QPointF deleteButtonCentre(const QUuid& id)
    {
        const RingFrame::Slot& s = slot(id);
        return SlotOverlayLayout::toCanvas(s, SlotOverlayLayout::deleteButtonRect(s, *s.deleteButton)).center();
    }
};

} // namespace

TEST(RingHitTester, FindsTheTopmostElementUnderThePoint)
{
    HitFixture f;
    // The expected hits carry an id only for a slot or its remove button; for the rest the id
    // stays null, and a default RingHit stands for the tap area.
    const RingHit slot{RingHit::Kind::slot, f.right};
    const RingHit tapArea{};
    const RingHit circle{RingHit::Kind::backgroundCircle, {}};
    const RingHit close{RingHit::Kind::closeButton, {}};
    // Diameter times scale, halved: 340 * 0.48 / 2 = 81.6, so on the row y = 200 the circle runs
    // from x = 118.4 to 281.6. The rim cases sit half a pixel inside and outside its left end, at
    // 118.9 and 117.9.
    const double circleRadius = 340 * 0.48 / 2;
    // The close button's radius is 40 * 1.6 * 0.6 / 2 = 19.2, so x = 218.7 still hits it and 221.2
    // falls through to the circle behind. The corner of a square lies about 1.41 times as far from
    // the centre as its sides do, which puts the corner case outside the inscribed circle.
    const struct {
        const char* what;
        QPointF point;
        RingHit hit;
    } cases[] = {
        {"the slot's centre", {300, 200}, slot},
        {"just inside its inscribed circle", {300 + stackSide / 2 - 0.5, 200}, slot},
        {"just outside it", {300 + stackSide / 2 + 0.5, 200}, tapArea},
        {"the corner of its square stack", {300 + stackSide / 2 - 2, 200 + stackSide / 2 - 2}, tapArea},
        {"its remove button", f.deleteButtonCentre(f.right), {RingHit::Kind::deleteButton, f.right}},
        {"the close button", {200, 200}, close},
        {"the close button's rim", {200 + 40 * 1.6 * 0.6 / 2 - 0.5, 200}, close},
        {"the circle beside the close button", {200 + 40 * 1.6 * 0.6 / 2 + 2, 200}, circle},
        {"the circle's rim", {200 - circleRadius + 0.5, 200}, circle},
        {"outside everything", {5, 5}, tapArea},
        {"beyond the circle", {200 - circleRadius - 0.5, 200}, tapArea},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RingHitTester::hitTest(f.frame, c.point), c.hit)
            << c.what << ": " << describe(RingHitTester::hitTest(f.frame, c.point));
}

TEST(RingHitTester, ElementsThatAreAbsentOrInvisibleLetThePointerThrough)
{
    // The point x = 140 is 60 from the ring's centre: inside the circle's 81.6 but clear of the
    // close button's 19.2. Half scale gives a slot radius of stackSide / 4 and a scale of 1.1
    // gives stackSide * 0.55, so those two points lie one pixel beyond and one pixel within the
    // new edge.
    const struct {
        const char* what;
        // Plain function pointers, so the lambdas in the table cannot capture; what they need
        // comes in through the fixture.
        void (*change)(HitFixture&);
        QPointF (*point)(HitFixture&);
        RingHit::Kind kind;
    } cases[] = {
        {"no background circle", [](HitFixture& f) { f.frame.background.present = false; },
         [](HitFixture&) { return QPointF(200 - 60, 200); }, RingHit::Kind::tapArea},
        {"the circle faded out", [](HitFixture& f) { f.frame.background.opacity = 0; },
         [](HitFixture&) { return QPointF(200 - 60, 200); }, RingHit::Kind::tapArea},
        {"no close button", [](HitFixture& f) { f.frame.closeButton.present = false; },
         [](HitFixture&) { return QPointF(200, 200); }, RingHit::Kind::backgroundCircle},
        {"the close button not yet grown", [](HitFixture& f) { f.frame.closeButton.scale = 0; },
         [](HitFixture&) { return QPointF(200, 200); }, RingHit::Kind::backgroundCircle},
        {"the remove button faded out", [](HitFixture& f) { f.slot(f.right).deleteButton->opacity = 0; },
         [](HitFixture& f) { return f.deleteButtonCentre(f.right); }, RingHit::Kind::slot},
        {"no remove button", [](HitFixture& f) { f.slot(f.right).deleteButton.reset(); },
         [](HitFixture& f) { return f.deleteButtonCentre(f.right); }, RingHit::Kind::slot},
        {"the slot faded out", [](HitFixture& f) { f.slot(f.right).opacity = 0; },
         [](HitFixture&) { return QPointF(300, 200); }, RingHit::Kind::tapArea},
        {"the slot shrunk to half", [](HitFixture& f) { f.slot(f.right).scale = 0.5; },
         [](HitFixture&) { return QPointF(300 + stackSide / 4 + 1, 200); }, RingHit::Kind::tapArea},
        {"the slot grown", [](HitFixture& f) { f.slot(f.right).scale = 1.1; },
         [](HitFixture&) { return QPointF(300 + stackSide * 0.55 - 1, 200); }, RingHit::Kind::slot},
        {"a slot scale that is not a number", [](HitFixture& f) { f.slot(f.right).scale = std::nan(""); },
         [](HitFixture&) { return QPointF(300, 200); }, RingHit::Kind::tapArea},
    };
    for (const auto& c : cases) {
        HitFixture f;
        c.change(f);
        const RingHit hit = RingHitTester::hitTest(f.frame, c.point(f));
        EXPECT_EQ(hit.kind, c.kind) << c.what << ": " << describe(hit);
    }
}

TEST(RingHitTester, TheRemoveButtonFollowsTheSlotsScale)
{
    HitFixture f;
    RingFrame::Slot& slot = f.slot(f.right);
    slot.scale = 0.85;
    // The button's square at rest, scaled about the slot's centre.
    const QRectF local = SlotOverlayLayout::deleteButtonRect(slot, *slot.deleteButton);
    // The local rectangle is relative to the slot's centre, so its corner and its size shrink
    // together: a corner 20 right of the centre at rest lands 17 right of it at 0.85.
    const QRectF square(slot.centre + local.topLeft() * 0.85, local.size() * 0.85);
    // Two opposite corners, half a pixel in, still hit, so the whole square counts and not just a
    // disc inside it. Half a pixel beyond the left or bottom side the button ends and the slot
    // beneath answers.
    const struct {
        QPointF point;
        RingHit::Kind kind;
    } cases[] = {
        {square.topRight() + QPointF(-0.5, 0.5), RingHit::Kind::deleteButton},
        {square.bottomLeft() + QPointF(0.5, -0.5), RingHit::Kind::deleteButton},
        {QPointF(square.left() - 0.5, square.center().y()), RingHit::Kind::slot},
        {QPointF(square.center().x(), square.bottom() + 0.5), RingHit::Kind::slot},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RingHitTester::hitTest(f.frame, c.point).kind, c.kind) << c.point.x() << "," << c.point.y();
}

TEST(RingHitTester, OverlappingSlotsGoToTheOnePaintedLast)
{
    HitFixture f;
    RingFrame::Slot& second = f.slot(f.overlapping);
    second.centre = {340, 200};
    const QUuid first = f.right;
    // The centres stand at x = 300 and 340, so this point is 20 from each and within both circles;
    // only the painting order can decide.
    const QPointF between(320, 200);
    EXPECT_EQ(RingHitTester::hitTest(f.frame, between), (RingHit{RingHit::Kind::slot, f.overlapping}));

    // A remove button of the slot below, where the slot above covers it, belongs to the slot above.
    second.centre = f.deleteButtonCentre(first) + QPointF(10, 0);
    EXPECT_EQ(RingHitTester::hitTest(f.frame, f.deleteButtonCentre(first)),
              (RingHit{RingHit::Kind::slot, f.overlapping}));

    // A dragged slot is painted above all its siblings wherever the list has it.
    second.centre = {340, 200};
    f.slot(first).z = 1000;
    EXPECT_EQ(RingHitTester::hitTest(f.frame, between), (RingHit{RingHit::Kind::slot, first}));
    // x = 370 is 70 from the raised slot and 30 from the other: a higher z wins only where the
    // slots overlap.
    EXPECT_EQ(RingHitTester::hitTest(f.frame, QPointF(370, 200)), (RingHit{RingHit::Kind::slot, f.overlapping}));
}

TEST(RingHitTester, ThePointerAreaHoldsEveryPixelAnElementTakesAndTheTapAreaBeyondStaysOut)
{
    const struct {
        const char* what;
        void (*change)(HitFixture&);
    } cases[] = {
        {"edit mode, every element shown", [](HitFixture&) {}},
        {"no background circle, a slot shrunk",
         [](HitFixture& f) {
             f.frame.background.present = false;
             f.slot(f.right).scale = 0.5;
         }},
        {"the close button not yet grown, a slot faded out",
         [](HitFixture& f) {
             f.frame.closeButton.scale = 0;
             f.slot(f.overlapping).opacity = 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HitFixture f;
        c.change(f);
        const QRegion area = RingHitTester::pointerArea(f.frame);
        int missing = 0;
        int beyond = 0;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                // The region holds whole pixels while the hit test takes points, so each pixel is
                // judged by its centre: pixel (10, 20) by the point (10.5, 20.5).
                const QPointF centre(x + 0.5, y + 0.5);
                const bool taken = RingHitTester::hitTest(f.frame, centre).kind != RingHit::Kind::tapArea;
                const bool inArea = area.contains(QPoint(x, y));
                // There is no tolerance on this side: a single pixel that hits an element but is
                // absent from the region fails the case.
                if (taken && !inArea)
                    ++missing;
                if (taken || !inArea)
                    continue;
                // Beyond an element's edge by more than the pixel it reaches into, nothing of it.
                bool nearAnElement = false;
                // An edge that cuts through a pixel may leave its centre outside the element, and
                // such a pixel is allowed. A centre 0.3 beyond a straight edge gets back inside
                // with a step of 2 towards it, while one 5 beyond finds nothing in the eight
                // directions and is counted.
                for (const QPointF step : {QPointF(-2, 0), QPointF(2, 0), QPointF(0, -2), QPointF(0, 2),
                                           QPointF(-2, -2), QPointF(2, 2), QPointF(-2, 2), QPointF(2, -2)}) {
                    nearAnElement =
                        nearAnElement || RingHitTester::hitTest(f.frame, centre + step).kind != RingHit::Kind::tapArea;
                }
                if (!nearAnElement)
                    ++beyond;
            }
        }
        EXPECT_EQ(missing, 0) << "pixels an element takes that the area leaves out";
        EXPECT_EQ(beyond, 0) << "pixels of the tap area the area holds";
    }

    // With circle, close button and slots all gone there is nothing left to hit, so the region has
    // to be empty.
    HitFixture nothing;
    nothing.frame.background.present = false;
    nothing.frame.closeButton.present = false;
    nothing.frame.slotLayers.clear();
    EXPECT_TRUE(RingHitTester::pointerArea(nothing.frame).isEmpty());
}
