// The ring editor as a widget, offscreen: its picker, Add Ring, the sliders that follow the
// selected ring and report moves, and the delete confirmation. The host is played by a fixture that
// stores every reported change on the ring records, as the settings window's model does.
#include "radial/RingEditorButton.h"
#include "radial/RingEditorCard.h"
#include "radial/RingPreviewCanvas.h"
#include "radial/RingPreviewGeometry.h"
#include "radial/RingPreviewView.h"

#include "QtPrinters.h"
#include "support/ScriptedAlertPresenter.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace quorbi;
using Kind = RingSliderBlock::Kind;

namespace {

// The defaults describe a plain first ring. Spacing and scale start absent, which the editor
// displays as 1.0x, and that is different from a stored 1.0.
struct RingValues {
    std::int64_t index = 1;
    std::int64_t capacity = 8;
    double startAngle = 0;
    std::optional<double> spacing{};
    std::optional<double> scale{};
};

// Each call creates a new identifier, so two rings with equal values are still different rings.
// The radius is the same for all of them, and the preview draws its own radii instead.
std::shared_ptr<Ring> makeRing(const RingValues& v)
{
    return Ring::create({.id = QUuid::createUuid(),
                         .index = v.index,
                         .radius = 100,
                         .maxCapacity = v.capacity,
                         .isVisible = true,
                         .startAngle = v.startAngle,
                         .spacing = v.spacing,
                         .scale = v.scale});
}

// Fills positions from 0 upwards without gaps; a count of 0 gives an empty list.
ShortcutList entries(std::int64_t ringIndex, int count)
{
    ShortcutList list;
    for (int i = 0; i < count; ++i)
        list.append(Shortcut::create({.id = QUuid::createUuid(), .ringIndex = ringIndex, .positionInRing = i}));
    return list;
}

// One reported call: which callback, for which ring, with which value.
struct Call {
    QString what;
    // Stays 0 for the "add" call, which concerns no existing ring.
    std::int64_t ring = 0;
    double value = 0;

    // Doubles are compared exactly, so a reported step must be the same double as the literal in
    // the test. For position 12, 12 / 10.0 equals 1.2, while 12 * 0.1 does not.
    bool operator==(const Call&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Call.
// It makes a failed comparison of call lists readable.
void PrintTo(const Call& call, std::ostream* os)
{
    *os << call.what.toStdString() << "(ring " << call.ring << ", " << call.value << ")";
}

// A move on a slider travels through a callback, which records it in calls and, if the host
// stores, writes it to the shared ring record. The editor then follows that record, so a test can
// check both what was reported and what came back.
class RingEditorTest : public ::testing::Test {
protected:
    // Rings 1 to `count`; ring 2, when there is one, with distinct values in every slider.
    void makeEditor(int count, std::int64_t selected = 1, bool hostStores = true)
    {
        // Appends to the rings already present, so a test that builds a second editor has to clear
        // them first.
        for (int i = 1; i <= count; ++i) {
            RingValues values{.index = i};
            if (i == 2)
                values = {.index = 2, .capacity = 12, .startAngle = 45, .spacing = 0.7, .scale = 1.5};
            rings.append(makeRing(values));
        }
        makeEditorFor(selected, hostStores);
    }

    // Takes rings and shortcuts as they stand, so they must be filled before the call. With
    // hostStores false the calls are still recorded, but the ring records keep their old values.
    void makeEditorFor(std::int64_t selected, bool hostStores = true)
    {
        RingPreviewView::Callbacks callbacks;
        callbacks.onAddRing = [this] { calls.push_back({"add"}); };
        // Only records the request; the ring stays in the fixture's list. Keeping the pointer lets
        // a test check that it was the very same ring.
        callbacks.onDeleteRing = [this](const std::shared_ptr<Ring>& ring) {
            calls.push_back({"delete", ring->index()});
            deleted.push_back(ring);
        };
        callbacks.onCapacityChange = [this, hostStores](const std::shared_ptr<Ring>& ring, std::int64_t value) {
            calls.push_back({"capacity", ring->index(), static_cast<double>(value)});
            if (hostStores)
                ring->setMaxCapacity(value);
        };
        callbacks.onAngleChange = [this, hostStores](const std::shared_ptr<Ring>& ring, double value) {
            calls.push_back({"angle", ring->index(), value});
            if (hostStores)
                ring->setStartAngle(value);
        };
        callbacks.onSpacingChange = [this, hostStores](const std::shared_ptr<Ring>& ring, double value) {
            calls.push_back({"spacing", ring->index(), value});
            if (hostStores)
                ring->setSpacing(value);
        };
        callbacks.onScaleChange = [this, hostStores](const std::shared_ptr<Ring>& ring, double value) {
            calls.push_back({"scale", ring->index(), value});
            if (hostStores)
                ring->setScale(value);
        };
        editor = std::make_unique<RingPreviewView>(RingPreviewView::Inputs{rings, shortcuts, selected, 1.0},
                                                   std::move(callbacks), alerts);
        editor->resize(420, 700);
        editor->show();
    }

    // Each block's text and slider position, in block order.
    std::vector<std::pair<QString, int>> sliders() const
    {
        // The order must match the expected lists below: capacity, angle, spacing, scale. Slider
        // positions are whole numbers, so spacing and scale count in tenths: 0.7 sits at position
        // 7.
        std::vector<std::pair<QString, int>> shown;
        for (Kind kind : {Kind::capacity, Kind::angle, Kind::spacing, Kind::scale}) {
            const RingSliderBlock* block = editor->sliderBlock(kind);
            shown.emplace_back(block->shownText(), block->slider()->value());
        }
        return shown;
    }

    // The slider dragged through `positions`, one position per pointer move.
    static void drag(QSlider* slider, std::initializer_list<int> positions)
    {
        // Holding the slider down makes the positions part of one drag. With tracking on, as it is
        // by default in Qt, each new position changes the value at once instead of waiting for the
        // release.
        slider->setSliderDown(true);
        for (int position : positions)
            slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }

    RingList rings;
    ShortcutList shortcuts;
    ScriptedAlertPresenter alerts;
    std::vector<Call> calls;
    std::vector<std::shared_ptr<Ring>> deleted;
    // Declared last so that it is destroyed first, while the lists its callbacks write to still
    // exist.
    std::unique_ptr<RingPreviewView> editor;
};

using Shown = std::vector<std::pair<QString, int>>;
// Spacing and scale are absent on ring 1, so the text 1.0x and position 10 come from the default
// and not from a stored value.
const Shown ringOneShown{{"8", 8}, {"0°", 0}, {"1.0x", 10}, {"1.0x", 10}};
const Shown ringTwoShown{{"12", 12}, {"45°", 45}, {"0.7x", 7}, {"1.5x", 15}};

} // namespace

// With a single ring there is nothing to pick between and nothing that may be deleted, while Add
// Ring and the card stay available.
TEST_F(RingEditorTest, OneRingShowsNoPickerAndNoDeleteSection)
{
    shortcuts = entries(1, 3);
    makeEditor(1);
    EXPECT_TRUE(editor->ringPicker()->isHidden());
    EXPECT_FALSE(editor->addRingButton()->isHidden());
    EXPECT_FALSE(editor->card()->isHidden());
    EXPECT_TRUE(editor->deleteButton()->isHidden());
    EXPECT_EQ(editor->card()->titleText(), "Ring 1");
    // Three entries out of the default capacity of 8.
    EXPECT_EQ(editor->card()->countText(), "3/8 apps");
    EXPECT_EQ(editor->preview()->height(), 200);
    EXPECT_EQ(sliders(), ringOneShown);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RingEditorTest, ThePickerOffersEveryRingAndSelectsWithoutReporting)
{
    shortcuts = entries(2, 0);
    makeEditor(3);
    QComboBox* picker = editor->ringPicker();
    EXPECT_FALSE(picker->isHidden());
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), "Ring 1");
    EXPECT_EQ(picker->itemText(2), "Ring 3");
    EXPECT_EQ(picker->currentText(), "Ring 1");
    EXPECT_EQ(editor->preview()->height(), 212) << "radii 40, 61 and 91";

    QSignalSpy chosen(editor.get(), &RingPreviewView::selectedRingIndexChanged);
    // Qt emits activated only when the user chooses an item, so setting the index alone would not
    // look like a choice. The test sets the row and then emits the signal itself.
    picker->setCurrentIndex(1);
    emit picker->activated(1);
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries the ring's own index, not the picker row: row 1 is ring 2.
    EXPECT_EQ(chosen[0][0].toLongLong(), 2);
    EXPECT_EQ(editor->selectedRingIndex(), 2);
    EXPECT_EQ(editor->card()->titleText(), "Ring 2");
    EXPECT_EQ(editor->card()->countText(), "0/12 apps") << "a ring without entries";
    EXPECT_FALSE(editor->deleteButton()->isHidden());
    EXPECT_EQ(editor->deleteButton()->text(), "Delete Ring 2");
    EXPECT_EQ(sliders(), ringTwoShown);

    // The host's echo of the same selection changes nothing.
    editor->setSelectedRingIndex(2);
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_TRUE(calls.empty()) << "selecting a ring moves the sliders without reporting";
}

// Changes the selection by setter, by a click in the preview and by an index that no ring has. In
// each case the sliders are moved by code, and none of those moves may reach the host as an edit.
TEST_F(RingEditorTest, SlidersFollowEveryNewlySelectedRingWithoutCallbacks)
{
    makeEditor(3);
    // The click below needs the preview's real position and size, which are settled once the
    // window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));

    editor->setSelectedRingIndex(2);
    EXPECT_EQ(sliders(), ringTwoShown);
    EXPECT_EQ(editor->ringPicker()->currentText(), "Ring 2");

    // A click on ring 1's circle in the preview, right of the centre.
    RingPreviewCanvas* preview = editor->preview();
    QSignalSpy chosen(editor.get(), &RingPreviewView::selectedRingIndexChanged);
    // Ring 1 is drawn with radius 40, so a point 40 to the right of the centre lies on its circle.
    QTest::mouseClick(preview, Qt::LeftButton, {}, (preview->centre() + QPointF(40, 0)).toPoint());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toLongLong(), 1);
    EXPECT_EQ(sliders(), ringOneShown);
    EXPECT_TRUE(editor->deleteButton()->isHidden()) << "ring 1 has no delete section";

    // A selection no ring has hides the card and keeps the sliders; coming back follows the ring.
    editor->setSelectedRingIndex(9);
    EXPECT_TRUE(editor->card()->isHidden());
    EXPECT_TRUE(editor->deleteButton()->isHidden());
    // There is no ring to follow, so the sliders keep the values of ring 1, the last one selected.
    EXPECT_EQ(sliders(), ringOneShown);
    editor->setSelectedRingIndex(2);
    EXPECT_FALSE(editor->card()->isHidden());
    EXPECT_EQ(sliders(), ringTwoShown);
    EXPECT_TRUE(calls.empty());
}

// Each step is stored by the host during the drag, and the editor sees that change while the
// slider is still moving. Three positions must give three calls; if following the stored value
// reported again, there would be more.
TEST_F(RingEditorTest, ADragReportsEveryStepOnceAndAStoredChangeReportsNothing)
{
    makeEditor(2);
    drag(editor->sliderBlock(Kind::capacity)->slider(), {9, 10, 11});
    const std::vector<Call> expected{{"capacity", 1, 9}, {"capacity", 1, 10}, {"capacity", 1, 11}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(rings[0]->maxCapacity(), 11);
    EXPECT_EQ(editor->sliderBlock(Kind::capacity)->shownText(), "11");
    EXPECT_EQ(editor->card()->countText(), "0/11 apps") << "the card follows the stored ring";

    // The host's reload of the values it stored reports nothing.
    calls.clear();
    // The same rings and selection are handed back with the capacity already at 11, so no slider
    // has a reason to move.
    editor->setInputs({rings, shortcuts, 1, 1.0});
    EXPECT_TRUE(calls.empty());

    // A key press is a move too; each block reports with its own callback and the ring it was built for.
    QTest::keyClick(editor->sliderBlock(Kind::angle)->slider(), Qt::Key_Right);
    drag(editor->sliderBlock(Kind::scale)->slider(), {11});
    const std::vector<Call> moved{{"angle", 1, 1}, {"scale", 1, 1.1}};
    EXPECT_EQ(calls, moved);
    EXPECT_EQ(editor->sliderBlock(Kind::angle)->shownText(), "1°");
    EXPECT_EQ(editor->sliderBlock(Kind::scale)->shownText(), "1.1x");
}

TEST_F(RingEditorTest, AnAbsentSpacingShowsOneAndReportsTheMovesAwayAndBack)
{
    makeEditor(1);
    RingSliderBlock* spacing = editor->sliderBlock(Kind::spacing);
    EXPECT_EQ(spacing->shownText(), "1.0x");
    EXPECT_TRUE(calls.empty()) << "the first appearance reports nothing";

    // Going back to 1.0 is reported here because the host has stored each step: just before the
    // last move the ring holds 1.1, so 1.0 is a change. The next test shows the opposite case.
    drag(spacing->slider(), {11, 12, 11, 10});
    const std::vector<Call> expected{
        {"spacing", 1, 1.1}, {"spacing", 1, 1.2}, {"spacing", 1, 1.1}, {"spacing", 1, 1.0}};
    EXPECT_EQ(calls, expected);
}

// The ring keeps its absent spacing throughout, so 1.2 differs from it and is reported, while the
// return to 1.0 matches what absence stands for and is not.
TEST_F(RingEditorTest, AMoveTheHostDoesNotStoreKeepsTheSliderWhereTheUserLeftIt)
{
    makeEditor(1, 1, /*hostStores=*/false);
    drag(editor->sliderBlock(Kind::spacing)->slider(), {12, 10});
    // Back at the stored (absent) value: that step equals the attribute and is not reported.
    const std::vector<Call> expected{{"spacing", 1, 1.2}};
    EXPECT_EQ(calls, expected);

    drag(editor->sliderBlock(Kind::capacity)->slider(), {9});
    // The ring still says 8, as it did before the drag. A reload moves a slider only when the
    // stored value has changed, so the user's 9 stays on display.
    editor->setInputs({rings, shortcuts, 1, 1.0});
    EXPECT_EQ(editor->sliderBlock(Kind::capacity)->shownText(), "9") << "the stored capacity did not change";
}

TEST_F(RingEditorTest, OutOfRangeStoredValuesAreShownAsTheyAreAndNotReported)
{
    // Assigned directly, because makeEditor would build its own values. The spacing and scale of
    // ring 2 fall outside the slider range, as do its capacity and angle.
    rings = {makeRing({.index = 1}),
             makeRing({.index = 2, .capacity = 20, .startAngle = 400, .spacing = 2.5, .scale = 0.25})};
    makeEditorFor(1);
    editor->setSelectedRingIndex(2);
    // The text shows the stored value while the slider stops at the end of its range: 20 is shown
    // with the slider at 16, and 0.25 with the slider at 3. Reporting those clamped positions
    // would overwrite the stored values just by selecting the ring.
    const Shown expected{{"20", 16}, {"400°", 360}, {"2.5x", 20}, {"0.2x", 3}};
    EXPECT_EQ(sliders(), expected);
    EXPECT_TRUE(calls.empty());

    // Another stored out-of-range value: followed, not reported.
    rings[1]->setMaxCapacity(30);
    // The slider is already at its end and cannot move for this change, so the text has to come
    // from the stored value and not from the slider.
    EXPECT_EQ(editor->sliderBlock(Kind::capacity)->shownText(), "30");
    EXPECT_TRUE(calls.empty());

    // A move inside the range is reported as usual.
    drag(editor->sliderBlock(Kind::capacity)->slider(), {15});
    const std::vector<Call> moved{{"capacity", 2, 15}};
    EXPECT_EQ(calls, moved);
}

// Checks the conversions without a widget. Positions are rounded to the nearest step and clamped:
// capacity to 4 through 16, angle from 0, spacing up to 20, scale from 3 to 30 in tenths.
TEST(RingSliderBlockTest, PositionsAndTextsOfStoredValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity, NaN and 1e300 are included because converting them straight to an integer is
    // undefined in C++. Here NaN lands on the lowest capacity, 4, and 1e300 on the highest, 16,
    // while the text still shows the value itself.
    const struct {
        Kind kind;
        double value;
        int position;
        const char* text;
    } cases[] = {
        {Kind::capacity, 12, 12, "12"},
        {Kind::capacity, 12.9, 13, "12"}, // shown truncated, the slider at the
                                          // nearest step
        {Kind::capacity, 2, 4, "2"},
        {Kind::capacity, 1e300, 16, "1e+300"},
        {Kind::capacity, nan, 4, "nan"},
        {Kind::angle, 45, 45, "45°"},
        {Kind::angle, -inf, 0, "-inf°"},
        {Kind::spacing, 0.7, 7, "0.7x"},
        {Kind::spacing, 0.74, 7, "0.7x"},
        {Kind::spacing, inf, 20, "infx"},
        {Kind::scale, 3, 30, "3.0x"},
        {Kind::scale, 0.25, 3, "0.2x"},
        {Kind::scale, 0, 3, "0.0x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RingSliderBlock::sliderPosition(c.kind, c.value), c.position);
        EXPECT_EQ(RingSliderBlock::valueText(c.kind, c.value), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(RingSliderBlock::truncatedInteger(11.99), 11);
    // Truncation goes towards zero; rounding down would give -4.
    EXPECT_EQ(RingSliderBlock::truncatedInteger(-3.5), -3);
    // Just above the largest signed 64-bit integer, about 9.22e18, so there is no integer to
    // return. NaN and infinity give no result for the same reason.
    EXPECT_EQ(RingSliderBlock::truncatedInteger(9.3e18), std::nullopt);
    EXPECT_EQ(RingSliderBlock::truncatedInteger(nan), std::nullopt);
    EXPECT_EQ(RingSliderBlock::truncatedInteger(-inf), std::nullopt);
}

TEST_F(RingEditorTest, AddRingIsOfferedUpToFiveRings)
{
    // Four and five lie on either side of the limit; six makes sure that the button stays disabled
    // above it and not only at exactly five.
    const struct {
        int rings;
        bool enabled;
        const char* tooltip;
    } cases[] = {
        {0, true, "Add a new ring"},
        {4, true, "Add a new ring"},
        {5, false, "Maximum of 5 rings reached"},
        {6, false, "Maximum of 5 rings reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rings);
        // The fixture keeps its rings and calls between rounds, and makeEditor appends, so both
        // have to start empty for the counts to be right.
        rings.clear();
        calls.clear();
        makeEditor(c.rings);
        RingEditorButton* add = editor->addRingButton();
        EXPECT_EQ(add->text(), "Add Ring");
        EXPECT_EQ(add->symbol(), "plus.circle.fill");
        EXPECT_EQ(add->isEnabled(), c.enabled);
        EXPECT_EQ(add->toolTip(), c.tooltip);
        const QColor expectedTint = c.enabled ? editor->palette().color(QPalette::Highlight) : QColor(0x8e, 0x8e, 0x93);
        EXPECT_EQ(add->look().outline.rgb(), expectedTint.rgb());
        // Qt does not turn a mouse press on a disabled button into a click, so the callback must
        // stay silent at five rings and more.
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(calls.size(), c.enabled ? 1u : 0u);
    }
    // No rings: only the button, a 200-high empty preview and no card.
    rings.clear();
    makeEditor(0);
    EXPECT_TRUE(editor->ringPicker()->isHidden());
    EXPECT_TRUE(editor->card()->isHidden());
    EXPECT_EQ(editor->preview()->height(), 200);
}

TEST_F(RingEditorTest, ConfirmingTheDeleteAlertDeletesTheRingOnce)
{
    makeEditor(3, 2);
    RingEditorButton* button = editor->deleteButton();
    EXPECT_EQ(button->text(), "Delete Ring 2");
    EXPECT_EQ(button->symbol(), "trash.fill");
    EXPECT_EQ(button->toolTip(), "Delete this ring and all its shortcuts");

    // Queued before the click, because the alert is answered while the click is being handled.
    // Answer 1 is the Delete button in the list checked below.
    alerts.answer(1);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(alerts.shown().size(), 1);
    const Alert& alert = alerts.shown()[0].alert;
    EXPECT_EQ(alert.messageText, "Delete Ring 2?");
    EXPECT_EQ(alert.informativeText,
              "This will permanently delete Ring 2 and all its shortcuts. This action cannot be undone.");
    EXPECT_EQ(alert.buttons, QStringList({"Cancel", "Delete"}));
    EXPECT_EQ(alert.cancelButton, 0);
    EXPECT_EQ(alert.destructiveButton, 1);
    // The alert was opened with a parent widget, not on its own.
    EXPECT_TRUE(alerts.shown()[0].hadParent);

    ASSERT_EQ(deleted.size(), 1u);
    // Compares pointers: the host gets the ring record itself, not another ring with equal values.
    EXPECT_EQ(deleted[0], rings[1]);
    EXPECT_EQ(calls.size(), 1u);
    // After a confirmed delete the pending ring is released, unlike after a cancel, where it stays
    // until the next press.
    EXPECT_EQ(editor->ringToDelete(), nullptr);
    EXPECT_FALSE(editor->isShowingDeleteConfirmation());
}

TEST_F(RingEditorTest, CancellingTheDeleteAlertDeletesNothing)
{
    makeEditor(3, 3);
    // Keeps the alert open after the click, so the state can be checked before an answer arrives.
    alerts.holdOpened(true);
    QTest::mouseClick(editor->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(editor->isShowingDeleteConfirmation());
    EXPECT_EQ(alerts.shown().at(0).alert.messageText, "Delete Ring 3?");

    ASSERT_TRUE(alerts.answerOpened(0));
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(editor->isShowingDeleteConfirmation());
    EXPECT_EQ(editor->ringToDelete(), rings[2]) << "kept until the next press";
    // A cancelled delete leaves the selection and the card on ring 3.
    EXPECT_EQ(editor->selectedRingIndex(), 3);
    EXPECT_FALSE(editor->card()->isHidden());

    // Closing the alert without a button is no confirmation either.
    QTest::mouseClick(editor->deleteButton(), Qt::LeftButton);
    // The second press opened a new alert; closing it gives a result that is neither button index,
    // and that must not count as Delete.
    ASSERT_TRUE(alerts.answerOpened(AlertPresenting::declined));
    EXPECT_TRUE(deleted.empty());
}

// The key tells whether two ring lists call for the same editor. It depends on which rings there
// are, on their order and on the flag, so reordering the same two rings already gives a new key.
TEST(RingEditorIdentityTest, TheKeyChangesWithTheRingIdsTheirOrderAndTheUpdateFlag)
{
    const std::shared_ptr<Ring> one = makeRing({.index = 1});
    const std::shared_ptr<Ring> two = makeRing({.index = 2});
    const QString key = RingPreviewView::identityKey({one, two}, false);
    EXPECT_EQ(RingPreviewView::identityKey({one, two}, false), key);
    EXPECT_NE(RingPreviewView::identityKey({two, one}, false), key);
    EXPECT_NE(RingPreviewView::identityKey({one}, false), key);
    EXPECT_NE(RingPreviewView::identityKey({one, two}, true), key);
    // Attribute changes keep the editor.
    two->setMaxCapacity(3);
    EXPECT_EQ(RingPreviewView::identityKey({one, two}, false), key);
}

TEST_F(RingEditorTest, RendersTheSelectedRingInTheAccentColour)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x7a, 0xff));
    // Ring 2 is turned by 360 degrees, which puts its first dot back at twelve o'clock, where the
    // pixel check below expects it.
    rings = {makeRing({.index = 1}), makeRing({.index = 2, .capacity = 16, .startAngle = 360, .spacing = 1.5}),
             makeRing({.index = 3, .spacing = 0.5})};
    shortcuts = entries(1, 6) + entries(2, 4) + entries(3, 8);
    makeEditorFor(2);
    editor->setPalette(palette);
    editor->resize(420, 760);
    // Draws the widget with its children into an image, using the palette and size set just above.
    const QImage image = editor->grab().toImage();

    const QDir artefacts(QStringLiteral(QUORBI_ARTEFACTS_DIR));
    // The directory has to exist before the image can be saved; mkpath also succeeds when it is
    // already there.
    ASSERT_TRUE(artefacts.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(image.save(artefacts.filePath(QStringLiteral("ring-editor.png"))));

    const RingPreviewCanvas* preview = editor->preview();
    // The image covers the whole editor, so the preview's centre has to be converted from the
    // canvas's own coordinates.
    const QPointF centre = preview->mapTo(editor.get(), preview->centre().toPoint());
    const qreal ratio = image.devicePixelRatio();
    // Widget coordinates are logical, image pixels are physical. At a ratio of 2, the point (210,
    // 100) is read at pixel (420, 200).
    const auto pixel = [&](QPointF at) { return image.pixelColor((at * ratio).toPoint()); };
    // Ring 2 (radius 85, four entries, turned a full turn, the widest angle text): its first dot at
    // twelve o'clock, its circle at nine.
    EXPECT_EQ(pixel(centre + QPointF(0, -85)).rgb(), QColor(0x00, 0x7a, 0xff).rgb());
    EXPECT_EQ(pixel(centre + QPointF(-85, 0)).rgb(), QColor(0x00, 0x7a, 0xff).rgb());
    // Ring 1's first dot in gray; the space between the rings left as the window.
    EXPECT_EQ(pixel(centre + QPointF(0, -40)).rgb(), QColor(0x8e, 0x8e, 0x93).rgb());
    // 62 lies about halfway between the radii 40 and 85, so no circle should pass there. The check
    // only rules out the accent colour.
    EXPECT_NE(pixel(centre + QPointF(0, -62)).rgb(), QColor(0x00, 0x7a, 0xff).rgb());
}
