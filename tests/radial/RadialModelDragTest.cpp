// Moving slots: dropping one slot on another, and the edit-mode drag whose neighbours slide
// aside, targeted through the places the ring draws.
#include "RadialModelFixture.h"

#include "radial/RingMetrics.h"
#include "radial/SlotPlacement.h"
#include "shared/drag/DraggableApp.h"
#include "shared/drag/DraggableShortcut.h"

#include <QSignalSpy>

#include <limits>

using namespace quorbi;

namespace {

// The hover points in this file are view coordinates, and updateDragHover is told the view's size
// while placementOf lays the slots out around centre. The two must agree: centre is half of
// viewSize, 600 / 2 = 300 each way. If only one changed, points taken from the placement would
// stop matching the slots the model looks for.
const QSizeF viewSize(600.0, 600.0);
const QPointF centre(300.0, 300.0);

// Copies the slot the shortcut has at the time of the call, so the payload agrees with the store
// unless the shortcut moves afterwards. Tests that need a payload that disagrees build one by
// hand.
DraggableShortcut payloadOf(const Shortcut& shortcut)
{
    return DraggableShortcut(shortcut.id(), shortcut.name(), shortcut.bundleIdentifier(), shortcut.ringIndex(),
                             shortcut.positionInRing(), std::nullopt);
}

// Builds the placement from the model's present rings, visible shortcuts and temporary positions.
// It is a snapshot: once a hover has moved slots, the points in an earlier result may be stale, so
// take a new one before picking the next target.
SlotPlacement placementOf(const RadialMenuViewModel& model)
{
    const auto& rings = model.rings();
    const auto& shown = model.cachedVisibleShortcuts();
    return SlotPlacement(std::vector<std::shared_ptr<Ring>>(rings.begin(), rings.end()),
                         std::vector<std::shared_ptr<Shortcut>>(shown.begin(), shown.end()), model.temporaryPositions(),
                         RingMetrics::fromSettings(model.settings().get()), centre);
}

// "name@ring/position" of every loaded shortcut at its temporary place, in loaded order.
QStringList temporary(const RadialMenuViewModel& model)
{
    QStringList out;
    // A dragged shortcut keeps its place in this list and only its address changes: in
    // outwardInOneRing, r1p1 is still second although it prints 1/4.
    for (const auto& shortcut : model.shortcuts()) {
        const SlotAddress at = model.temporaryPositions().value(shortcut->id());
        out << QStringLiteral("%1@%2/%3").arg(shortcut->name()).arg(at.ringIndex).arg(at.positionInRing);
    }
    return out;
}

// ---- Drop to reorder ----

class ReorderTest : public RadialModelTest {
protected:
    // Leaves A on 1/0 with key 1, B on 1/3 with key 2, and ring 2 empty. The records have to exist
    // before makeModel, which loads them; a test that adds one later must call loadData itself.
    // The log is emptied last so that tests can compare it as a whole.
    void SetUp() override
    {
        active = addMenu(QStringLiteral("A"), 0, true);
        addRing(RingSeed::of(1, 8, active->id()));
        addRing(RingSeed::of(2, 8, active->id()));
        a = addShortcut(QStringLiteral("A"), 1, 0, QStringLiteral("org.example.A"), active->id(), QStringLiteral("1"));
        b = addShortcut(QStringLiteral("B"), 1, 3, QStringLiteral("org.example.B"), active->id(), QStringLiteral("2"));
        makeModel();
        clearLog();
    }

    std::shared_ptr<Menu> active;
    std::shared_ptr<Shortcut> a;
    std::shared_ptr<Shortcut> b;
};

// A launch key belongs to the shortcut and not to the slot, so it travels: B arrives on 1/0 still
// with key 2, and A on 1/3 with key 1. storedShortcuts lists by slot, which is why B now comes
// first.
TEST_F(ReorderTest, OntoAnOccupiedSlotTheTwoExchangeSlotsWithTheirKeys)
{
    model().reorderShortcut(payloadOf(*a), 1, 3);

    EXPECT_EQ(storedShortcuts(), (QStringList{"B@1/0 key=2", "A@1/3 key=1"}));
    EXPECT_EQ(modelLog(),
              (QStringList{"Reordering shortcut 'A' from ring 1/pos 0 to ring 1/pos 3",
                           "Swapping with existing shortcut 'B'", "Shortcut reorder completed successfully"}));
}

TEST_F(ReorderTest, OntoAPlaceholderTheTwoExchangeToo)
{
    // Removing B leaves a nameless record on 1/3. That record counts as an occupant, so the drop
    // sends it to 1/0 and the store still holds two records, with no further placeholder made.
    model().removeShortcut(b);
    model().reorderShortcut(payloadOf(*a), 1, 3);
    EXPECT_EQ(storedShortcuts(), (QStringList{"@1/0", "A@1/3 key=1"}));
}

// No record sits on 2/5, so there is nothing to exchange with. A takes the slot and a new nameless
// record fills 1/0, which raises the store from two records to three.
TEST_F(ReorderTest, OntoAnEmptySlotItMovesAndLeavesAPlaceholderOfItsRingsMenu)
{
    model().reorderShortcut(payloadOf(*a), 2, 5);

    EXPECT_EQ(storedShortcuts(), (QStringList{"@1/0", "B@1/3 key=2", "A@2/5 key=1"}));
    // The placeholder is first because 1/0 is the lowest slot. Its menu has to be that of ring 1,
    // or it would not belong with the ring it stands on.
    EXPECT_EQ(model().shortcuts().first()->menuId(), active->id());
    EXPECT_TRUE(modelLog().contains(QStringLiteral("Moving to empty position")));
}

TEST_F(ReorderTest, APlaceholderLeftOnARingThatIsNotLoadedHasNoMenu)
{
    // Ring 9 has no ring record, only this shortcut. The placeholder's menu is taken from the
    // loaded ring at its index, so here there is none to take.
    const auto stray = addShortcut(QStringLiteral("S"), 9, 1);
    model().loadData();
    model().reorderShortcut(payloadOf(*stray), 1, 6);
    ASSERT_TRUE(storedShortcuts().contains(QStringLiteral("@9/1")));
    for (const auto& shortcut : model().shortcuts()) {
        if (shortcut->ringIndex() == 9) {
            EXPECT_FALSE(shortcut->menuId());
        }
    }
}

TEST_F(ReorderTest, OntoItsOwnSlotNothingIsSavedOrReloaded)
{
    // Attached after SetUp, so the load done by makeModel is not counted and any signal seen comes
    // from the drop.
    QSignalSpy reloads(&model(), &RadialMenuViewModel::shortcutsChanged);
    // The payload's slot is only for the message: the stored one decides.
    model().reorderShortcut(DraggableShortcut(a->id(), a->name(), std::nullopt, 4, 4, std::nullopt), 1, 0);

    EXPECT_EQ(storedShortcuts(), (QStringList{"A@1/0 key=1", "B@1/3 key=2"}));
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_EQ(modelLog(),
              (QStringList{"Reordering shortcut 'A' from ring 4/pos 4 to ring 1/pos 0",
                           "Shortcut dropped on same position, no changes needed"}));
}

// The lookup goes by the payload's id alone. Slot 1/0 named in the payload does hold A, yet A must
// not be moved in place of the unknown shortcut.
TEST_F(ReorderTest, AnUnknownShortcutIsRefused)
{
    const QUuid unknown = QUuid::fromString(QStringLiteral("{0b6d1c5e-1f2a-4c3b-9d8e-7f6a5b4c3d2e}"));
    model().reorderShortcut(DraggableShortcut(unknown, QStringLiteral("Ghost"), std::nullopt, 1, 0, std::nullopt), 1,
                            3);

    EXPECT_EQ(storedShortcuts(), (QStringList{"A@1/0 key=1", "B@1/3 key=2"}));
    // The message shows the id in upper case without braces, unlike QUuid::toString, whose default
    // is lower case with braces.
    EXPECT_EQ(modelLog().last(),
              QStringLiteral("Could not find shortcut with ID 0B6D1C5E-1F2A-4C3B-9D8E-7F6A5B4C3D2E"));
}

// ---- Sliding ----

struct SlideCase {
    // Becomes part of the test's name through caseName, so it must be unique in the suite and hold
    // only characters that GoogleTest accepts there.
    const char* name;
    std::vector<std::pair<std::int64_t, int>> rings; // index, occupied positions 0..n-1
    // Must be an occupied slot: the test finds the dragged shortcut by it and stops if there is
    // none.
    SlotAddress from;
    SlotAddress to;
    QStringList expected; // every shortcut, named "r<ring>p<position>" by its stored slot
    // The complete log of the slide to the target, in order. Slides within one ring log nothing; a
    // slide between rings logs one line for each neighbour that moves.
    QStringList debugLog;
};

class SlideTest : public RadialModelTest, public ::testing::WithParamInterface<SlideCase> { };

// Fills the rings, finds the dragged shortcut by its stored slot and slides twice: first to 1/0,
// then to the target of the case. The result must equal that of a single slide, because each call
// works from the stored positions and not from the temporary ones left by the call before.
TEST_P(SlideTest, NeighboursSlideFromTheStoredPositions)
{
    // Positions are packed from 0. In intoAnotherRing, ring 1 gets r1p0 to r1p4 and ring 2 gets
    // r2p0 to r2p2; with 8 slots to a ring there is room for one more in either.
    for (const auto& [index, count] : GetParam().rings) {
        addRing(RingSeed::of(index, 8));
        for (int p = 0; p < count; ++p)
            addShortcut(QStringLiteral("r%1p%2").arg(index).arg(p), index, p);
    }
    auto& model = makeModel();
    ShortcutPointer dragged;
    for (const auto& shortcut : model.shortcuts()) {
        if (shortcut->ringIndex() == GetParam().from.ringIndex
            && shortcut->positionInRing() == GetParam().from.positionInRing)
            dragged = shortcut;
    }
    ASSERT_TRUE(dragged);
    model.startDrag(dragged);
    clearLog();

    // An earlier hover elsewhere must not accumulate into this one.
    ASSERT_TRUE(model.calculateSlidingPositions(dragged->id(), GetParam().from, SlotAddress{1, 0}));
    // The first slide may log moves of its own, which would otherwise be compared with the
    // expected lines of the second.
    clearLog();
    ASSERT_TRUE(model.calculateSlidingPositions(dragged->id(), GetParam().from, GetParam().to));

    EXPECT_EQ(temporary(model), GetParam().expected);
    EXPECT_EQ(modelLog(), GetParam().debugLog);
}

// Outward from 1 to 4, the occupants of 2, 3 and 4 step back by one, and 0 and 5 stay. Backward
// from 4 to 1, those of 1, 2 and 3 step forward. Between rings both happen: ring 1 closes behind
// the dragged slot (3 to 2, 4 to 3), then ring 2 opens from the target on (0 to 1, 1 to 2, 2 to
// 3). The expected log fixes that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlideTest,
    ::testing::Values(
        SlideCase{"outwardInOneRing",
                  {{1, 6}},
                  {1, 1},
                  {1, 4},
                  {"r1p0@1/0", "r1p1@1/4", "r1p2@1/1", "r1p3@1/2", "r1p4@1/3", "r1p5@1/5"},
                  {}},
        SlideCase{"backwardInOneRing",
                  {{1, 6}},
                  {1, 4},
                  {1, 1},
                  {"r1p0@1/0", "r1p1@1/2", "r1p2@1/3", "r1p3@1/4", "r1p4@1/1", "r1p5@1/5"},
                  {}},
        SlideCase{"sameSlotMovesNothing", {{1, 3}}, {1, 1}, {1, 1}, {"r1p0@1/0", "r1p1@1/1", "r1p2@1/2"}, {}},
        SlideCase{"intoAnotherRing",
                  {{1, 5}, {2, 3}},
                  {1, 2},
                  {2, 0},
                  {"r1p0@1/0", "r1p1@1/1", "r1p2@2/0", "r1p3@1/2", "r1p4@1/3", "r2p0@2/1", "r2p1@2/2", "r2p2@2/3"},
                  {"  🔄 Closing gap: 'r1p3' 3 -> 2", "  🔄 Closing gap: 'r1p4' 4 -> 3", "  🔄 Making gap: 'r2p0' 0 -> 1",
                   "  🔄 Making gap: 'r2p1' 1 -> 2", "  🔄 Making gap: 'r2p2' 2 -> 3"}}),
    caseName<SlideCase>);

// Ring 2 has four slots and four occupants, so a shortcut coming from ring 1 has no room there.
// SetUp already starts the drag of the shortcut on 1/2.
class FullRingTest : public RadialModelTest {
protected:
    void SetUp() override
    {
        addRing(RingSeed::of(1, 8));
        addRing(RingSeed::of(2, 4));
        dragged = addShortcut(QStringLiteral("dragged"), 1, 2);
        addShortcut(QStringLiteral("r2p0"), 2, 0);
        addShortcut(QStringLiteral("r2p1"), 2, 1);
        addShortcut(QStringLiteral(""), 2, 2); // a placeholder occupies its slot like any other
        addShortcut(QStringLiteral("r2p3"), 2, 3);
        makeModel().startDrag(dragged);
    }
    std::shared_ptr<Shortcut> dragged;
};

// Making room at 2/1 would push r2p1 to 2, the placeholder to 3 and r2p3 to 4, while the last slot
// is 3. The slide is refused as a whole: it returns false and leaves the temporary positions as
// they were, with no half-moved ring.
TEST_F(FullRingTest, ASlideThatWouldPushAnOccupantPastTheLastSlotIsNotTaken)
{
    const TemporaryPositions before = model().temporaryPositions();
    EXPECT_FALSE(model().calculateSlidingPositions(dragged->id(), {1, 2}, {2, 1}));
    EXPECT_EQ(model().temporaryPositions(), before);

    // Through the pointer: the hover stays on the slot the drag started from.
    const SlotPlacement placement = placementOf(model());
    for (const auto& ring : placement.rings()) {
        if (ring.index != 2)
            continue;
        // In a full ring the drawn places and the stored positions coincide, so place 1 is slot
        // 2/1, the target refused above.
        model().updateDragHover(ring.places.at(1).point, viewSize);
    }
    EXPECT_EQ(model().dragHoverPosition(), (SlotAddress{1, 2}));
    EXPECT_EQ(model().temporaryPositions(), before);

    model().endDrag();
    EXPECT_EQ(storedShortcuts(), (QStringList{"dragged@1/2", "r2p0@2/0", "r2p1@2/1", "@2/2", "r2p3@2/3"}));
}

// A slide inside the ring takes out as many slots as it puts in: r2p0 goes from 0 to 3 while 1, 2
// and 3 each step back, so nobody leaves 0..3. No hover is involved, which shows that endDrag
// stores the temporary positions.
TEST_F(FullRingTest, SlidesWithinTheFullRingStillWork)
{
    const auto first = model().shortcuts().at(1);
    ASSERT_EQ(first->name(), QStringLiteral("r2p0"));
    // Replaces the drag begun in SetUp with one of r2p0.
    model().startDrag(first);
    EXPECT_TRUE(model().calculateSlidingPositions(first->id(), {2, 0}, {2, 3}));
    model().endDrag();
    EXPECT_EQ(storedShortcuts(), (QStringList{"dragged@1/2", "r2p1@2/0", "@2/1", "r2p3@2/2", "r2p0@2/3"}));
}

// Every occupant at or after the target shifts by one, whether or not a gap lies between. With 0
// and 3 taken in a ring of four, dropping on 0 or on the free slot 1 would both send r2p3 to 4, so
// both are refused although two slots are free.
TEST_F(RadialModelTest, AGapBeforeTheLastSlotDoesNotMakeRoomForASlideThatPushesIt)
{
    addRing(RingSeed::of(1, 8));
    addRing(RingSeed::of(2, 4));
    const auto dragged = addShortcut(QStringLiteral("dragged"), 1, 0);
    addShortcut(QStringLiteral("r2p0"), 2, 0);
    addShortcut(QStringLiteral("r2p3"), 2, 3);
    auto& model = makeModel();
    model.startDrag(dragged);
    EXPECT_FALSE(model.calculateSlidingPositions(dragged->id(), {1, 0}, {2, 0}));
    EXPECT_FALSE(model.calculateSlidingPositions(dragged->id(), {1, 0}, {2, 1}));
}

TEST_F(RadialModelTest, AStoredPositionAtTheLimitOfItsTypeDoesNotOverflow)
{
    addRing(RingSeed::of(1, 8));
    addRing(RingSeed::of(2, 8));
    const auto dragged = addShortcut(QStringLiteral("dragged"), 1, 0);
    // Adding one to this position would overflow a signed 64-bit integer, which is undefined
    // behaviour in C++. It also lies far outside the ring's 8 slots.
    addShortcut(QStringLiteral("far"), 2, std::numeric_limits<std::int64_t>::max());
    addShortcut(QStringLiteral("near"), 2, 1);
    auto& model = makeModel();
    model.startDrag(dragged);

    // The slide is accepted: the far shortcut keeps its position and does not block the move,
    // while the near one makes way from 1 to 2.
    EXPECT_TRUE(model.calculateSlidingPositions(dragged->id(), {1, 0}, {2, 1}));
    const TemporaryPositions positions = model.temporaryPositions();
    for (const auto& shortcut : model.shortcuts()) {
        if (shortcut->name() == QStringLiteral("far")) {
            EXPECT_EQ(positions.value(shortcut->id()).positionInRing, std::numeric_limits<std::int64_t>::max());
        }
        if (shortcut->name() == QStringLiteral("near")) {
            EXPECT_EQ(positions.value(shortcut->id()).positionInRing, 2);
        }
    }
}

// ---- The drag from start to release ----

class DragTest : public RadialModelTest {
protected:
    // Index 0 to 3 of shortcuts are r1p0 to r1p3, packed on ring 1, and index 4 is r2p0. Ring 2
    // has free slots from 1 on, so drags can cross into it without being refused.
    void SetUp() override
    {
        addRing(RingSeed::of(1, 8));
        addRing(RingSeed::of(2, 12));
        for (int p = 0; p < 4; ++p)
            shortcuts.push_back(addShortcut(QStringLiteral("r1p%1").arg(p), 1, p));
        shortcuts.push_back(addShortcut(QStringLiteral("r2p0"), 2, 0));
        makeModel();
    }

    // Looks the address up in a fresh placement, so the point is where the slot is drawn at the
    // moment of the call, with temporary moves included.
    QPointF placeOf(SlotAddress address)
    {
        const SlotPlacement placement = placementOf(model());
        for (const auto& ring : placement.rings()) {
            for (const auto& place : ring.places) {
                if (place.address == address)
                    return place.point;
            }
        }
        // A fatal assertion cannot be used in a function that returns a value, so the miss is
        // recorded as a failure and the centre stands in as the result.
        ADD_FAILURE() << "no drawn place for ring " << address.ringIndex << " position " << address.positionInRing;
        return centre;
    }

    std::vector<std::shared_ptr<Shortcut>> shortcuts;
};

// With r1p1 moved from 1 to 3, r1p2 goes to 1 and r1p3 to 2, and these neighbours must be stored
// along with the dragged shortcut. After the release no drag state may remain, or the next drag
// would begin from leftovers.
TEST_F(DragTest, ReleasingSavesEveryMovedShortcutAndReloads)
{
    model().startDrag(shortcuts.at(1));
    EXPECT_EQ(model().draggedShortcut(), shortcuts.at(1));
    EXPECT_EQ(model().dragHoverPosition(), (SlotAddress{1, 1}));

    model().updateDragHover(placeOf({1, 3}), viewSize);
    EXPECT_EQ(model().dragHoverPosition(), (SlotAddress{1, 3}));
    model().endDrag();

    EXPECT_EQ(storedShortcuts(), (QStringList{"r1p0@1/0", "r1p2@1/1", "r1p3@1/2", "r1p1@1/3", "r2p0@2/0"}));
    EXPECT_FALSE(model().draggedShortcut());
    EXPECT_FALSE(model().dragHoverPosition());
    EXPECT_TRUE(model().temporaryPositions().isEmpty());
    EXPECT_EQ(model().dragOffset(), QSizeF(0, 0));
}

TEST_F(DragTest, HoveringBackOverTheStartRestoresEverythingAndSavesNothing)
{
    model().startDrag(shortcuts.at(0));
    model().updateDragHover(placeOf({2, 5}), viewSize);
    ASSERT_EQ(model().dragHoverPosition(), (SlotAddress{2, 5}));
    model().updateDragHover(placeOf({1, 0}), viewSize);
    EXPECT_EQ(temporary(model()), (QStringList{"r1p0@1/0", "r1p1@1/1", "r1p2@1/2", "r1p3@1/3", "r2p0@2/0"}));

    // Watches the release only. It reloads once even though every slot ends where it began.
    QSignalSpy reloads(&model(), &RadialMenuViewModel::shortcutsChanged);
    model().endDrag();
    EXPECT_EQ(storedShortcuts(), (QStringList{"r1p0@1/0", "r1p1@1/1", "r1p2@1/2", "r1p3@1/3", "r2p0@2/0"}));
    EXPECT_EQ(reloads.count(), 1);
}

TEST_F(DragTest, ReleasingFarFromEverySlotUsesTheLastHoveredOne)
{
    model().startDrag(shortcuts.at(0));
    model().updateDragHover(placeOf({2, 3}), viewSize);
    // Far outside the 600 by 600 view and near no slot, so the hover stays on 2/3 and the release
    // uses it. Ring 1 has closed up behind r1p0; r2p0 stays on 0 because it lies before the
    // target.
    model().updateDragHover(QPointF(5000, 5000), viewSize);
    EXPECT_EQ(model().dragHoverPosition(), (SlotAddress{2, 3}));
    model().endDrag();
    EXPECT_EQ(storedShortcuts(), (QStringList{"r1p1@1/0", "r1p2@1/1", "r1p3@1/2", "r2p0@2/0", "r1p0@2/3"}));
}

TEST_F(DragTest, EndingWithoutADragSaysSoAndChangesNothing)
{
    // SetUp leaves the messages of loading in the log, and this test compares the log as a whole.
    clearLog();
    model().endDrag();
    EXPECT_EQ(modelLog(), (QStringList{"⚠️ endDrag called but no drag state available", "❌ Canceling drag"}));
    EXPECT_EQ(storedShortcuts(), (QStringList{"r1p0@1/0", "r1p1@1/1", "r1p2@1/2", "r1p3@1/3", "r2p0@2/0"}));
}

struct AbandonCase {
    const char* name;
    // Gets the model in the middle of a drag and must end that drag by some way other than
    // endDrag.
    std::function<void(RadialMenuViewModel&)> abandon;
};

class AbandonedDragTest : public DragTest, public ::testing::WithParamInterface<AbandonCase> { };

TEST_P(AbandonedDragTest, NothingIsSavedAndTheSlotsGoBack)
{
    // The ring is shown and in edit mode before the drag, so that leaving edit mode and hiding the
    // ring are real changes of state and not calls without effect.
    model().prepareForPresentation(true);
    model().enterEditMode();
    model().startDrag(shortcuts.at(0));
    model().updateDragHover(placeOf({1, 3}), viewSize);
    ASSERT_FALSE(model().temporaryPositions().isEmpty());

    GetParam().abandon(model());

    EXPECT_FALSE(model().draggedShortcut());
    EXPECT_FALSE(model().dragHoverPosition());
    EXPECT_TRUE(model().temporaryPositions().isEmpty());
    // A release the view still delivers afterwards finds no drag.
    model().endDrag();
    EXPECT_EQ(storedShortcuts(), (QStringList{"r1p0@1/0", "r1p1@1/1", "r1p2@1/2", "r1p3@1/3", "r2p0@2/0"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AbandonedDragTest,
    ::testing::Values(AbandonCase{"cancel", [](RadialMenuViewModel& m) { m.cancelDrag(); }},
                      AbandonCase{"leavingEditMode", [](RadialMenuViewModel& m) { m.exitEditMode(); }},
                      AbandonCase{"hidingTheRing", [](RadialMenuViewModel& m) { m.prepareForPresentation(false); }}),
    caseName<AbandonCase>);

// ---- Placement and targeting agree ----

TEST_F(RadialModelTest, ADragReleasedOverEachDrawnPlaceEndsAtThatPlacesSlot)
{
    // Gaps (ring 1 holds 0, 3 and 5), a half-step offset (ring 2 is turned by ring 1's three
    // shortcuts), a golden auto-created ring, and a start angle.
    RingSeed first = RingSeed::of(1, 8);
    first.startAngle = 10.0;
    addRing(first);
    addRing(RingSeed::of(2, 6));
    const auto dragged = addShortcut(QStringLiteral("a"), 1, 0);
    addShortcut(QStringLiteral("b"), 1, 3);
    addShortcut(QStringLiteral("c"), 1, 5);
    addShortcut(QStringLiteral("d"), 2, 1);
    auto& model = makeModel();
    RingSeed golden = RingSeed::of(3, 12).autoCreatedRing();
    golden.spacing = std::nullopt;
    addRing(golden);
    addShortcut(QStringLiteral("g1"), 3, 4);
    addShortcut(QStringLiteral("g2"), 3, 7);
    addShortcut(QStringLiteral("g3"), 3, 9);
    // The golden ring and its shortcuts were added after makeModel had loaded, so the model does
    // not know them until this reload.
    model.loadData();

    model.startDrag(dragged);
    const SlotPlacement atStart = placementOf(model);
    int checked = 0;
    for (const auto& ring : atStart.rings()) {
        for (const auto& place : ring.places) {
            // Starts each hover afresh from the stored slots. Otherwise the previous hover would
            // have moved slots and the points in atStart would no longer be where they are drawn.
            model.cancelDrag();
            model.startDrag(dragged);
            model.updateDragHover(place.point, viewSize);
            EXPECT_EQ(model.dragHoverPosition(), place.address)
                << "ring " << place.address.ringIndex << " place " << place.slotIndex;
            ++checked;
        }
    }
    // Rings 1 and 2 draw a place for each of their 8 and 6 slots, the golden ring only for its
    // three shortcuts. The count also keeps the loops from passing with nothing checked.
    EXPECT_EQ(checked, 8 + 6 + 3);

    // With slots at temporary places the targets follow what is drawn then: each hover moves the
    // slots, so every place is taken from the placement of that moment.
    model.cancelDrag();
    model.startDrag(dragged);
    // With 17 places, a stride of 7 visits 0, 7, 14, 4, 11 and so on, and 17 steps would reach
    // each place once. The list is rebuilt and its size read at every step, since a move can
    // change what is drawn.
    for (int step = 0; step < 17; ++step) {
        const SlotPlacement now = placementOf(model);
        std::vector<SlotPlacement::Place> places;
        for (const auto& ring : now.rings())
            places.insert(places.end(), ring.places.begin(), ring.places.end());
        // Also guards the modulo below, which would divide by zero on an empty list.
        ASSERT_FALSE(places.empty());
        // Walk the rings back and forth, so the dragged slot crosses between them.
        const auto& place = places.at(static_cast<std::size_t>((step * 7) % static_cast<int>(places.size())));
        model.updateDragHover(place.point, viewSize);
        EXPECT_EQ(model.dragHoverPosition(), place.address)
            << "step " << step << ": ring " << place.address.ringIndex << " place " << place.slotIndex;
    }
}

TEST_F(RadialModelTest, ADropOnTheThirdDrawnSlotOfARingWritesThatSlotsPosition)
{
    addRing(RingSeed::of(1, 8));
    addShortcut(QStringLiteral("a"), 1, 0);
    addShortcut(QStringLiteral("b"), 1, 3);
    const auto third = addShortcut(QStringLiteral("c"), 1, 5);
    auto& model = makeModel();

    const SlotPlacement placement = placementOf(model);
    std::optional<SlotAddress> address;
    // The third shortcut in the ring's list has listIndex 2 but sits on position 5, as 1 and 2 are
    // free. The drop has to be given the address and not the index; 1/2 would make a fourth
    // shortcut.
    for (const auto& slot : placement.shortcutSlots()) {
        if (slot.drawn && slot.address.ringIndex == 1 && slot.listIndex == 2)
            address = slot.address;
    }
    ASSERT_TRUE(address);
    model.handleAppDrop(
        DraggableApp(QStringLiteral("New"), QStringLiteral("org.example.New"), std::nullopt, std::nullopt),
        address->ringIndex, address->positionInRing);

    EXPECT_EQ(storedShortcuts(), (QStringList{"a@1/0", "b@1/3", "New@1/5"}));
    // Same id as before: the drop rewrote the record of c and did not replace it with a new one.
    EXPECT_EQ(model.shortcuts().at(2)->id(), third->id());
}

} // namespace
