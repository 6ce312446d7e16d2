// What a settled frame holds for each slot and for the centre: sizes, pictures, focus, tint,
// stroke and overlay rules, key caps, and the fallbacks of unusable settings.
#include "RingFrameFixture.h"

#include "components/AnimationCurve.h"
#include "components/BadgeDisc.h"
#include "components/DeleteButtonPainter.h"
#include "components/LaunchKeyCap.h"
#include "shared/ClearColor.h"
#include "shared/text/ColorText.h"

#include <cmath>
#include <limits>

using namespace quorbi;
using namespace quorbi::frame_test;

namespace {

// The expected colours are read by colorFromString rather than taken from Qt's constants, so they
// follow the project's own reading of these names.
const QColor red = colorFromString(QStringLiteral("red"));
const QColor blue = colorFromString(QStringLiteral("blue"));
const QColor white = colorFromString(QStringLiteral("white"));
const QColor grey = colorFromString(QStringLiteral("grey"));

// Compares the colour channels exactly and the alpha separately, because rgb() reports a colour as
// opaque whatever its alpha is. The tolerance allows for QColor's 16-bit alpha, yet is tight
// enough to notice a trip through 8 bits: 0.3 would become 77/255, about 0.302, and fail.
void expectColour(const QColor& actual, const QColor& rgb, double alpha)
{
    EXPECT_EQ(actual.rgb() & 0xFFFFFF, rgb.rgb() & 0xFFFFFF) << actual.name().toStdString();
    EXPECT_NEAR(actual.alphaF(), alpha, 1e-3);
}

// symbolApp is an application without icon bytes, which makes it fall back to a symbol; the five
// kinds before it carry a picture.
enum class Kind { app, website, file, folder, terminal, symbolApp, placeholder };

// Each kind but the placeholder starts as a plain application, and website, file, folder and
// terminal then get one field of their own on top. The icon is the same green picture for the
// kinds that have one, so differences in size come from the kind and not from the image.
std::shared_ptr<Shortcut> makeOf(Kind kind, std::int64_t ring, std::int64_t position)
{
    auto shortcut = kind == Kind::placeholder ? makePlaceholder(ring, position) : makeApp(ring, position);
    const QByteArray png = pngOf(Qt::green);
    switch (kind) {
    case Kind::app:
        shortcut->setIconData(png);
        break;
    case Kind::website:
        shortcut->setIconData(png);
        shortcut->setWebsiteURL(QStringLiteral("https://example.org"));
        break;
    case Kind::file:
        shortcut->setIconData(png);
        shortcut->setFilePath(QStringLiteral("/tmp/a.txt"));
        break;
    case Kind::folder:
        shortcut->setIconData(png);
        shortcut->setFolderPath(QStringLiteral("/tmp"));
        break;
    case Kind::terminal:
        shortcut->setIconData(png);
        shortcut->setTerminalCommand(QStringLiteral("ls"));
        break;
    // These two are left without icon bytes on purpose, so that the tests reach the symbol
    // pictures.
    case Kind::symbolApp:
    case Kind::placeholder:
        break;
    }
    return shortcut;
}

// --- Worked sizes -------------------------------------------------------------------------------

struct SizeCase {
    std::string name;
    // The menu scale handed to the settings.
    double s = 1.0;
    int ringsInside = 0; // the slots stand on the ring after this many others
    // The factor expected for the ring the slots stand on. It is not an input: the builder has to
    // arrive at it from the number of rings inside.
    double f = 1.0;
};

class RingFrameSizeTest : public RingFrameTest, public ::testing::WithParamInterface<SizeCase> { };

TEST_P(RingFrameSizeTest, EveryLengthIsAMultipleOfScaleAndRingFactor)
{
    const SizeCase& c = GetParam();
    settings().setRadialMenuScale(c.s);
    settings().setShowRunningIndicator(true);
    // Ring indexes start at 1, so two rings inside give rings 1, 2 and 3, with the slots on ring
    // 3. Eight places are enough for the seven kinds.
    std::vector<RingShape> shapes;
    for (int i = 0; i <= c.ringsInside; ++i)
        shapes.push_back({.index = i + 1, .capacity = 8});
    in.rings = makeRings(shapes);
    const std::int64_t ring = c.ringsInside + 1;
    const std::vector<Kind> kinds{Kind::app,      Kind::website,   Kind::file,       Kind::folder,
                                  Kind::terminal, Kind::symbolApp, Kind::placeholder};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        in.shortcuts.push_back(makeOf(kinds[i], ring, static_cast<std::int64_t>(i)));
    // This is a reference into in.shortcuts, so the list must not grow from here on.
    const auto& app = in.shortcuts[0];
    app->setHotkey(QStringLiteral("a"));
    in.runningAppBundleIds.insert(*app->bundleIdentifier());
    // The long press is aimed at the first slot, which together with the hotkey and the running
    // application gives that one slot all three overlays measured at the end.
    in.longPressProgress = 0.5;
    in.longPressShortcutId = app->id();
    update();
    const RingFrame frame = settled();
    const double sf = c.s * c.f;

    // Rows follow the order of kinds and are written in units of sf. The web site's corner is
    // divided by sf here and multiplied again below, which leaves 7 times the scale: its corner
    // grows with the menu but does not shrink on outer rings.
    const std::vector<std::pair<double, double>> sideAndCorner{
        {40, 0}, {32, 7 * c.s / sf}, {36, 0}, {36, 0}, {36, 0}, {30, 0}, {30, 0}};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        const RingFrame::Slot& slot = slotOf(frame, in.shortcuts[i]);
        EXPECT_NEAR(slot.icon.side, sideAndCorner[i].first * sf, 1e-9);
        EXPECT_NEAR(slot.icon.cornerRadius, sideAndCorner[i].second * sf, 1e-9);
        EXPECT_NEAR(slot.backgroundDiameter, 60 * sf, 1e-9);
        EXPECT_NEAR(slot.stackSide, 60 * sf, 1e-9);
        // The stroke also follows the scale alone. At scale 2 on the third ring it is 6 wide,
        // while the focus ring's line is 3 * 1.28 = 3.84.
        EXPECT_NEAR(slot.backgroundStrokeWidth, 3 * c.s, 1e-9);
        EXPECT_NEAR(slot.focusRingSide, 42 * sf, 1e-9);
        EXPECT_NEAR(slot.focusRingCornerRadius, 10 * sf, 1e-9);
        EXPECT_NEAR(slot.focusRingLineWidth, 3 * sf, 1e-9);
    }
    const RingFrame::Slot& appSlot = slotOf(frame, app);
    // The overlays are optional, and a failed ASSERT leaves the test before the missing value
    // would be dereferenced.
    ASSERT_TRUE(appSlot.runningDot);
    EXPECT_NEAR(appSlot.runningDot->diameter, 3 * sf, 1e-9);
    EXPECT_NEAR(appSlot.runningDot->offsetY, 22 * sf, 1e-9);
    ASSERT_TRUE(appSlot.longPressRing);
    EXPECT_NEAR(appSlot.longPressRing->diameter, 60 * sf, 1e-9);
    EXPECT_NEAR(appSlot.longPressRing->lineWidth, 3.5 * sf, 1e-9);
    ASSERT_TRUE(appSlot.keyCap);
    // No badge scale is set in this test, so the 0.75 is what applies without one; the ring factor
    // shrinks the key cap too.
    EXPECT_NEAR(appSlot.keyCap->scale, 0.75 * sf, 1e-9);
}

// The expected factors fit a loss of 0.18 for each ring inside: 1, 0.82, 0.64. Six rings inside
// would give 1 - 1.08 = -0.08, so the last row shows the floor of 0.1, without which sizes would
// turn negative.
INSTANTIATE_TEST_SUITE_P(Worked, RingFrameSizeTest,
                         ::testing::Values(SizeCase{"ScaleOneFirstRing", 1.0, 0, 1.0},
                                           SizeCase{"SecondRingShrinksTo0_82", 1.0, 1, 0.82},
                                           SizeCase{"ScaleTwoThirdRing", 2.0, 2, 0.64},
                                           SizeCase{"SeventhRingKeepsATenth", 1.0, 6, 0.1}),
                         [](const auto& row) { return row.param.name; });

TEST_F(RingFrameTest, AWebSiteOnTheThirdRingAtScaleTwoIs40_96AcrossWithCornersOf14)
{
    // Literal results for one row of the size table, free of its formula: the side is 32 * 2 *
    // 0.64 = 40.96 and the corner 7 * 2 = 14, with no ring factor.
    settings().setRadialMenuScale(2.0);
    in.rings = makeRings({{.index = 1}, {.index = 2}, {.index = 3}});
    const auto site = makeOf(Kind::website, 3, 0);
    in.shortcuts = {site};
    update();
    // The slot is copied, so it does not depend on how long the frame returned by settled() lives.
    const RingFrame::Slot slot = slotOf(settled(), site);
    EXPECT_NEAR(slot.icon.side, 40.96, 1e-9);
    EXPECT_NEAR(slot.icon.cornerRadius, 14.0, 1e-9);
}

TEST_F(RingFrameTest, BadgeRemoveButtonAndKeyCapSizesComeFromTheIconAndTheKeyScale)
{
    // An application icon of 60 (scale 1.5): badge and remove button 21 across, badge text
    // 12.6, the remove button's disc 17.85; a key cap at scale 1 holds 10-point text with corners
    // of 4.
    settings().setRadialMenuScale(1.5);
    // The key scale is multiplied by the menu scale, so 1 / 1.5 at scale 1.5 yields a cap of
    // exactly 1, and the cap's base sizes can be read off directly.
    settings().setLaunchKeyBadgeScale(1.0 / 1.5);
    const auto app = makeOf(Kind::app, 1, 0);
    app->setHotkey(QStringLiteral("q"));
    oneRing({app});
    in.badges.insert(*app->bundleIdentifier(), {*app->bundleIdentifier(), QStringLiteral("3")});
    update();
    const RingFrame::Slot withKey = slotOf(settled(), app);
    ASSERT_TRUE(withKey.badge);
    EXPECT_NEAR(withKey.badge->iconSize, 60.0, 1e-9);
    // The frame holds just the text and the icon size; the disc works out its own measures. For an
    // icon of 60 the diameter is 0.35 * 60 = 21 and the text 0.6 * 21 = 12.6.
    EXPECT_NEAR(BadgeDisc(withKey.badge->text, withKey.badge->iconSize).diameter(), 21.0, 1e-9);
    EXPECT_NEAR(BadgeDisc(withKey.badge->text, withKey.badge->iconSize).textSize(), 12.6, 1e-9);
    ASSERT_TRUE(withKey.keyCap);
    const LaunchKeyCap cap(withKey.keyCap->text, withKey.keyCap->scale, withKey.keyCap->color);
    EXPECT_NEAR(cap.textSize(), 10.0, 1e-9);
    EXPECT_NEAR(cap.cornerRadius(), 4.0, 1e-9);

    // Edit mode takes the key cap away, so the cap had to be measured in the earlier frame and the
    // remove button needs one of its own. Its disc is 0.85 * 21 = 17.85.
    in.isEditMode = true;
    update();
    const RingFrame::Slot editing = slotOf(settled(), app);
    ASSERT_TRUE(editing.deleteButton);
    const DeleteButtonPainter button(editing.deleteButton->iconSize);
    EXPECT_NEAR(button.diameter(), 21.0, 1e-9);
    EXPECT_NEAR(button.discDiameter(), 17.85, 1e-9);
}

// --- Pictures -------------------------------------------------------------------------------

TEST_F(RingFrameTest, EachShortcutGetsThePictureOfTheFirstRuleThatApplies)
{
    // At scale 1 on the first ring the sizes equal the base numbers, so 30 and 40 below can be
    // compared without a factor.
    settings().setRadialMenuScale(1.0);
    const auto image = makeOf(Kind::app, 1, 0);
    const auto undecodable = makeOf(Kind::symbolApp, 1, 1);
    undecodable->setIconData(QByteArray("not an image"));
    const auto placeholder = makeOf(Kind::placeholder, 1, 2);
    const auto filledPlaceholder = makeOf(Kind::placeholder, 1, 3);
    // A placeholder with icon bytes shows that picture: stored bytes come before the plus symbol.
    filledPlaceholder->setIconData(pngOf(Qt::green));
    const auto bareTerminal = makeOf(Kind::symbolApp, 1, 4);
    bareTerminal->setTerminalCommand(QStringLiteral("top"));
    bareTerminal->setTerminalApp(QString());
    oneRing({image, undecodable, placeholder, filledPlaceholder, bareTerminal});
    // Edit mode is on so that one frame shows both the pictures and which slots get a remove
    // button; the empty placeholder gets none.
    in.isEditMode = true;
    update();
    const RingFrame frame = settled();

    const RingFrame::Slot& decoded = slotOf(frame, image);
    ASSERT_EQ(decoded.icon.kind, RingFrame::SlotIcon::Kind::image);
    EXPECT_EQ(decoded.icon.image.pixelColor(2, 2), QColor(Qt::green));

    // Bytes that do not decode count as none: the app symbol, while the remove button stays sized
    // for a stored icon.
    const RingFrame::Slot& fallback = slotOf(frame, undecodable);
    EXPECT_EQ(fallback.icon.kind, RingFrame::SlotIcon::Kind::symbol);
    EXPECT_EQ(fallback.icon.symbolName, QStringLiteral("app.fill"));
    expectColour(fallback.icon.symbolColor, grey, 1.0);
    EXPECT_DOUBLE_EQ(fallback.icon.side, 30.0);
    ASSERT_TRUE(fallback.deleteButton);
    EXPECT_DOUBLE_EQ(fallback.deleteButton->iconSize, 40.0);

    const RingFrame::Slot& empty = slotOf(frame, placeholder);
    EXPECT_EQ(empty.icon.symbolName, QStringLiteral("plus.circle.dashed"));
    expectColour(empty.icon.symbolColor, grey, 0.3);
    EXPECT_FALSE(empty.deleteButton);

    EXPECT_EQ(slotOf(frame, filledPlaceholder).icon.kind, RingFrame::SlotIcon::Kind::image);

    // No terminal picture on this machine: the app symbol, the remove button sized for 30.
    const RingFrame::Slot& terminal = slotOf(frame, bareTerminal);
    EXPECT_EQ(terminal.icon.symbolName, QStringLiteral("app.fill"));
    ASSERT_TRUE(terminal.deleteButton);
    EXPECT_DOUBLE_EQ(terminal.deleteButton->iconSize, 30.0);
}

TEST_F(RingFrameTest, NewIconBytesGiveANewPicture)
{
    const auto app = makeOf(Kind::app, 1, 0);
    oneRing({app});
    update();
    EXPECT_EQ(slotOf(settled(), app).icon.image.pixelColor(0, 0), QColor(Qt::green));

    // The shortcut keeps its identity and just its bytes change, so a picture remembered by id
    // alone would still be green here.
    app->setIconData(pngOf(Qt::red));
    update();
    // Read straight from the builder without settling again: the new picture must be there as soon
    // as update returns.
    EXPECT_EQ(slotOf(builder.frame(), app).icon.image.pixelColor(0, 0), QColor(Qt::red));
}

// --- Focus scale ------------------------------------------------------------------------------

struct FocusCase {
    std::string name;
    QString style;
    // When false, the other slot of the ring is the active one, so these rows test "not this slot"
    // rather than "no slot".
    bool active = false;
    bool hovered = false;
    bool dragged = false;
    double expected = 1.0;
    // Left unset, navigation counts as on: rows without a value still react to being active.
    std::optional<bool> navigation = std::nullopt;
};

class RingFrameFocusTest : public RingFrameTest, public ::testing::WithParamInterface<FocusCase> { };

TEST_P(RingFrameFocusTest, TheFirstApplyingStateChoosesTheScale)
{
    const FocusCase& c = GetParam();
    settings().setFocusStyle(c.style);
    // An unset value is passed on as unset, so the rows without one also test the setting's
    // default.
    settings().setNavigationEnabled(c.navigation);
    const auto app = makeApp(1, 0);
    oneRing({app, makeApp(1, 1)});
    in.activeIndex = c.active ? 0 : 1;
    // Hover belongs to the state kept for each shortcut, while the active slot and the dragged one
    // are named once for the whole ring.
    state(app).isHovered = c.hovered;
    if (c.dragged)
        in.draggedShortcutId = app->id();
    update();
    EXPECT_NEAR(slotOf(settled(), app).scale, c.expected, 1e-9);
}

// The order the rows pin down: a dragged slot is 1.1 under the styles tried, even "none"; then
// active counts, if navigation is on; then hovered; otherwise 1. Style names are matched by letter
// case, so "IconGrow" is unknown and shrinks to 0.9 instead of growing to 1.1. With navigation off
// an active slot that is also hovered falls through to the hover scale.
INSTANTIATE_TEST_SUITE_P(
    Styles, RingFrameFocusTest,
    ::testing::Values(FocusCase{"ShrinkActive", "iconShrink", true, false, false, 0.85},
                      FocusCase{"ShrinkHovered", "iconShrink", false, true, false, 0.9},
                      FocusCase{"ShrinkActiveBeatsHovered", "iconShrink", true, true, false, 0.85},
                      FocusCase{"ShrinkAtRest", "iconShrink", false, false, false, 1.0},
                      FocusCase{"GrowActive", "iconGrow", true, false, false, 1.15},
                      FocusCase{"GrowHovered", "iconGrow", false, true, false, 1.1},
                      FocusCase{"NoneActive", "none", true, true, false, 1.0},
                      FocusCase{"DraggedUnderEveryStyle", "none", true, true, true, 1.1},
                      FocusCase{"DraggedShrink", "iconShrink", true, true, true, 1.1},
                      FocusCase{"UnknownStyleShrinks", "sparkle", true, false, false, 0.85},
                      FocusCase{"UnknownStyleHovered", "IconGrow", false, true, false, 0.9},
                      FocusCase{"NavigationOffIgnoresActive", "iconShrink", true, false, false, 1.0, false},
                      FocusCase{"NavigationOffStillHovers", "iconShrink", true, true, false, 0.9, false}),
    [](const auto& row) { return row.param.name; });

// --- Tint and stroke --------------------------------------------------------------------------

struct TintCase {
    std::string name;
    bool active = false;
    bool hovered = false;
    bool dropTargeted = false;
    bool longPressed = false;
    QColor tint{};
    // The default is the strength of the background at rest, so rows in which no focus or drop
    // rule applies need to name just the colour.
    double tintAlpha = 0.1;
    QColor stroke{}; // invalid: clear
    std::optional<bool> navigation = std::nullopt;
    // This default and the next are the plain settings; a row overrides them to test how the text
    // is read.
    QString colourMode = QStringLiteral("system");
    QString iconBackground = QStringLiteral("white");
};

// Rows expect this colour although no test here puts it into the inputs, so it must stay equal to
// the accent colour the inputs already carry.
const QColor accent(10, 100, 200);

class RingFrameTintTest : public RingFrameTest, public ::testing::WithParamInterface<TintCase> { };

TEST_P(RingFrameTintTest, TheFirstApplyingRuleTintsAndStrokesTheBackground)
{
    const TintCase& c = GetParam();
    settings().setNavigationEnabled(c.navigation);
    settings().setFocusRingColorMode(c.colourMode);
    // The custom colour is red in each row. A row in another mode that still expects the accent
    // therefore shows that red is ignored unless the mode is "custom".
    settings().setFocusRingCustomColor(QStringLiteral("red"));
    settings().setIconBackgroundColor(c.iconBackground);
    const auto app = makeApp(1, 0);
    oneRing({app, makeApp(1, 1)});
    in.activeIndex = c.active ? 0 : 1;
    state(app).isHovered = c.hovered;
    state(app).isDropTargeted = c.dropTargeted;
    if (c.longPressed) {
        // Progress and shortcut id are set together; the pair is what marks this slot as being
        // pressed.
        in.longPressProgress = 0.4;
        in.longPressShortcutId = app->id();
    }
    update();
    const RingFrame::Slot slot = slotOf(settled(), app);
    EXPECT_TRUE(slot.hasIconBackground);
    expectColour(slot.backgroundTint, c.tint, c.tintAlpha);
    // An invalid stroke in the row means the slot must have a clear one, not that the stroke goes
    // unchecked.
    if (c.stroke.isValid())
        expectColour(slot.backgroundStroke, c.stroke, 1.0);
    else
        EXPECT_TRUE(isClearColor(slot.backgroundStroke));
    // With the icon background shown, focus is expressed by tint and stroke, so even the active
    // slot has no separate focus ring.
    EXPECT_FALSE(slot.hasFocusRing);
}

// Tint and stroke are chosen separately. Active wins both; hover beats the drop target for the
// tint but has no stroke of its own, so a slot that is both gets the accent at 0.2 with a blue
// stroke. A long press or navigation switched off brings back the resting background. Navigation
// off thus removes the hover tint, although it leaves the hover scale of the focus table in place.
INSTANTIATE_TEST_SUITE_P(
    Rules, RingFrameTintTest,
    ::testing::Values(
        TintCase{.name = "Active", .active = true, .tint = accent, .tintAlpha = 0.3, .stroke = accent},
        TintCase{.name = "Hovered", .hovered = true, .tint = accent, .tintAlpha = 0.2},
        TintCase{.name = "DropTargeted", .dropTargeted = true, .tint = blue, .tintAlpha = 0.3, .stroke = blue},
        TintCase{.name = "HoveredAndDropTargeted",
                 .hovered = true,
                 .dropTargeted = true,
                 .tint = accent,
                 .tintAlpha = 0.2,
                 .stroke = blue},
        TintCase{.name = "ActiveBeatsDropTargeted",
                 .active = true,
                 .dropTargeted = true,
                 .tint = accent,
                 .tintAlpha = 0.3,
                 .stroke = accent},
        TintCase{.name = "AtRest", .tint = white},
        TintCase{.name = "OwnBackgroundColour", .tint = QColor(0x12, 0x34, 0x56), .iconBackground = "#123456"},
        TintCase{.name = "UnreadableBackgroundColourIsWhite", .tint = white, .iconBackground = "mauve"},
        TintCase{
            .name = "LongPressWithholdsTheFocus", .active = true, .hovered = true, .longPressed = true, .tint = white},
        TintCase{.name = "NavigationOffActive", .active = true, .tint = white, .navigation = false},
        TintCase{.name = "NavigationOffHovered", .hovered = true, .tint = white, .navigation = false},
        TintCase{.name = "CustomFocusColour",
                 .active = true,
                 .tint = red,
                 .tintAlpha = 0.3,
                 .stroke = red,
                 .colourMode = "custom"},
        TintCase{.name = "CustomInOtherLetterCaseIsTheAccent",
                 .active = true,
                 .tint = accent,
                 .tintAlpha = 0.3,
                 .stroke = accent,
                 .colourMode = "Custom"}),
    [](const auto& row) { return row.param.name; });

TEST_F(RingFrameTest, WithoutTheIconBackgroundOnlyTheActiveSlotGetsAFocusRing)
{
    // Focus needs another form once there is no background to tint. The three slots are active,
    // hovered and drop-targeted, one state each, so the frame shows which of them earns a ring.
    settings().setShowIconBackground(false);
    settings().setRadialMenuScale(1.0);
    const auto active = makeApp(1, 0);
    const auto hovered = makeApp(1, 1);
    const auto targeted = makeApp(1, 2);
    oneRing({active, hovered, targeted});
    in.activeIndex = 0;
    state(hovered).isHovered = true;
    state(targeted).isDropTargeted = true;
    update();
    const RingFrame frame = settled();

    const RingFrame::Slot& ring = slotOf(frame, active);
    EXPECT_FALSE(ring.hasIconBackground);
    EXPECT_TRUE(ring.hasFocusRing);
    expectColour(ring.focusRingColor, accent, 1.0);
    // The stack takes the size of the focus ring, 42, which is larger than the 30 point symbol
    // inside it.
    EXPECT_DOUBLE_EQ(ring.stackSide, 42.0);
    EXPECT_FALSE(slotOf(frame, hovered).hasFocusRing);
    // Without the background the stack is as large as its icon (here the 30 point symbol).
    EXPECT_DOUBLE_EQ(slotOf(frame, hovered).stackSide, 30.0);
    EXPECT_FALSE(slotOf(frame, targeted).hasFocusRing);
    EXPECT_FALSE(slotOf(frame, targeted).hasIconBackground);

    // A long press on the active slot takes its ring away and draws the progress ring at 50.
    in.longPressProgress = 0.5;
    // The active index stays as it was, so the press alone must account for the ring's absence.
    in.longPressShortcutId = active->id();
    update();
    const RingFrame::Slot pressed = slotOf(settled(), active);
    EXPECT_FALSE(pressed.hasFocusRing);
    ASSERT_TRUE(pressed.longPressRing);
    // Without a background the progress ring is 50 across; the size table above has 60 for a slot
    // that shows one.
    EXPECT_DOUBLE_EQ(pressed.longPressRing->diameter, 50.0);
    EXPECT_NEAR(pressed.longPressRing->progress, 0.5, 1e-9);
    expectColour(pressed.longPressRing->color, accent, 0.85);
}

// --- Overlays ---------------------------------------------------------------------------------

struct KeyCapCase {
    std::string name;
    // No value and an unknown value are different cases with different results, so the row must be
    // able to say "absent".
    std::optional<QString> position;
    RingFrame::KeyCapAlignment alignment;
    // Measured at scale 1, and positive y points down: the bottom positions have +1.2 and the top
    // ones -1.2.
    QPointF offset;
};

class RingFrameKeyCapTest : public RingFrameTest, public ::testing::WithParamInterface<KeyCapCase> { };

TEST_P(RingFrameKeyCapTest, ThePositionTextPlacesTheKeyCap)
{
    const KeyCapCase& c = GetParam();
    settings().setRadialMenuScale(1.0);
    // The row's text goes in as it is, unknown names included, since choosing a fallback is the
    // builder's part.
    settings().setLaunchKeyBadgePosition(c.position);
    const auto app = makeApp(1, 0);
    app->setHotkey(QStringLiteral("k"));
    oneRing({app});
    update();
    const RingFrame::Slot slot = slotOf(settled(), app);
    ASSERT_TRUE(slot.keyCap);
    EXPECT_EQ(slot.keyCap->alignment, c.alignment);
    EXPECT_NEAR(slot.keyCap->offset.x(), c.offset.x(), 1e-9);
    EXPECT_NEAR(slot.keyCap->offset.y(), c.offset.y(), 1e-9);
    EXPECT_DOUBLE_EQ(slot.keyCap->scale, 0.75);
}

using A = RingFrame::KeyCapAlignment;
// Each offset pushes the cap 1.2 outwards from its edge or corner, and a centred cap has no
// sideways shift. The two fallbacks differ: an absent setting gives the bottom centre, while text
// that is not recognised gives the bottom leading corner. Letter case counts, so "TopCenter" lands
// at the bottom leading corner as well.
INSTANTIATE_TEST_SUITE_P(Positions, RingFrameKeyCapTest,
                         ::testing::Values(KeyCapCase{"Absent", std::nullopt, A::bottomCenter, {0, 1.2}},
                                           KeyCapCase{"BottomLeading", "bottomLeading", A::bottomLeading, {-1.2, 1.2}},
                                           KeyCapCase{"BottomCenter", "bottomCenter", A::bottomCenter, {0, 1.2}},
                                           KeyCapCase{
                                               "BottomTrailing", "bottomTrailing", A::bottomTrailing, {1.2, 1.2}},
                                           KeyCapCase{"TopLeading", "topLeading", A::topLeading, {-1.2, -1.2}},
                                           KeyCapCase{"TopCenter", "topCenter", A::topCenter, {0, -1.2}},
                                           KeyCapCase{"TopTrailing", "topTrailing", A::topTrailing, {1.2, -1.2}},
                                           KeyCapCase{"Unknown", "middle", A::bottomLeading, {-1.2, 1.2}},
                                           KeyCapCase{"OtherLetterCase", "TopCenter", A::bottomLeading, {-1.2, 1.2}}),
                         [](const auto& row) { return row.param.name; });

TEST_F(RingFrameTest, TheKeyCapShowsTheUpperCaseKeyOnlyWhereItBelongs)
{
    const auto plain = makeApp(1, 0);
    // A key name of several letters is upper-cased as a whole, not just its first letter.
    plain->setHotkey(QStringLiteral("cmd"));
    const auto emptyKey = makeApp(1, 1);
    emptyKey->setHotkey(QString());
    const auto placeholder = makePlaceholder(1, 2);
    // The placeholder has a real key, so its missing cap can come from nothing but its being a
    // placeholder.
    placeholder->setHotkey(QStringLiteral("p"));
    oneRing({plain, emptyKey, placeholder});
    update();
    RingFrame frame = settled();
    ASSERT_TRUE(slotOf(frame, plain).keyCap);
    EXPECT_EQ(slotOf(frame, plain).keyCap->text, QStringLiteral("CMD"));
    // With no badge colour set the cap carries a clear colour, which stands for "none chosen".
    EXPECT_TRUE(isClearColor(slotOf(frame, plain).keyCap->color));
    EXPECT_FALSE(slotOf(frame, emptyKey).keyCap);
    EXPECT_FALSE(slotOf(frame, placeholder).keyCap);

    settings().setLaunchKeyBadgeColor(QStringLiteral("red"));
    update();
    expectColour(slotOf(builder.frame(), plain).keyCap->color, red, 1.0);
    // An unreadable colour name turns white, whereas the empty text below counts as no choice and
    // goes back to clear.
    settings().setLaunchKeyBadgeColor(QStringLiteral("blurple"));
    update();
    expectColour(slotOf(builder.frame(), plain).keyCap->color, white, 1.0);
    settings().setLaunchKeyBadgeColor(QString());
    update();
    EXPECT_TRUE(isClearColor(slotOf(builder.frame(), plain).keyCap->color));

    settings().setLaunchKeyBadgeHidden(true);
    update();
    EXPECT_FALSE(slotOf(builder.frame(), plain).keyCap);
    // The hidden setting is cleared first, so that edit mode alone has to remove the cap in the
    // next frame.
    settings().setLaunchKeyBadgeHidden(std::nullopt);
    in.isEditMode = true;
    update();
    EXPECT_FALSE(slotOf(builder.frame(), plain).keyCap);
}

TEST_F(RingFrameTest, RunningDotsAndBadgesBelongToTheShortcutsApplication)
{
    const auto running = makeApp(1, 0, QStringLiteral("org.example.running"));
    const auto stopped = makeApp(1, 1, QStringLiteral("org.example.stopped"));
    const auto noBundle = makeOf(Kind::symbolApp, 1, 2);
    // A shortcut without a bundle identifier has nothing to look up, so it must get neither dot
    // nor badge while another application has both.
    noBundle->setBundleIdentifier(std::nullopt);
    oneRing({running, stopped, noBundle});
    in.runningAppBundleIds = {QStringLiteral("org.example.running")};
    // Badges are keyed by bundle identifier and the entry repeats it beside its text; both have to
    // name the same application.
    in.badges.insert(QStringLiteral("org.example.running"),
                     {QStringLiteral("org.example.running"), QStringLiteral("7")});
    update();
    RingFrame frame = settled();
    // Off unless switched on.
    EXPECT_FALSE(slotOf(frame, running).runningDot);
    ASSERT_TRUE(slotOf(frame, running).badge);
    EXPECT_EQ(slotOf(frame, running).badge->text, QStringLiteral("7"));
    EXPECT_FALSE(slotOf(frame, stopped).badge);
    EXPECT_FALSE(slotOf(frame, noBundle).badge);

    settings().setShowRunningIndicator(true);
    update();
    // The frame is a copy, so it has to be fetched again before a changed setting can show in it.
    frame = builder.frame();
    ASSERT_TRUE(slotOf(frame, running).runningDot);
    expectColour(slotOf(frame, running).runningDot->color, white, 0.7);
    EXPECT_FALSE(slotOf(frame, stopped).runningDot);
    EXPECT_FALSE(slotOf(frame, noBundle).runningDot);
}

TEST_F(RingFrameTest, TheDraggedSlotIsPaintedLast)
{
    const auto first = makeApp(1, 0);
    const auto second = makeApp(1, 1);
    const auto third = makeApp(1, 2);
    oneRing({first, second, third});
    // The first shortcut is dragged because it would otherwise be painted first and be covered by
    // the others where they overlap.
    in.draggedShortcutId = first->id();
    update();
    const RingFrame frame = settled();
    ASSERT_EQ(frame.slotLayers.size(), 3u);
    // The layers not being dragged keep their order, second before third; the dragged one moves to
    // the end with a z of 1000.
    EXPECT_EQ(frame.slotLayers[0].id, second->id());
    EXPECT_EQ(frame.slotLayers[1].id, third->id());
    EXPECT_EQ(frame.slotLayers[2].id, first->id());
    EXPECT_EQ(frame.slotLayers[2].z, 1000);
}

// --- The centre -------------------------------------------------------------------------------

TEST_F(RingFrameTest, TheCentreFollowsItsSettings)
{
    update();
    RingFrame frame = settled();
    ASSERT_TRUE(frame.background.present);
    // 340 * 1.6 * 0.3 = 163.2: base size, menu scale and circle scale.
    EXPECT_NEAR(frame.background.diameter, 163.2, 1e-9);
    EXPECT_EQ(frame.background.centre, centre());
    expectColour(frame.background.color, white, 1.0);
    ASSERT_TRUE(frame.closeButton.present);
    // 40 * 1.6 * 0.6 = 38.4, and the glyph is 0.35 of that, 13.44.
    EXPECT_NEAR(frame.closeButton.diameter, 38.4, 1e-9);
    EXPECT_NEAR(frame.closeButton.glyphSize, 13.44, 1e-9);
    EXPECT_DOUBLE_EQ(frame.closeButton.materialOpacity, 0.0);

    // Without a scale of its own the button is 40 * 1.6 = 64 across, and an unset hide flag leaves
    // it visible.
    settings().setCloseButtonScale(std::nullopt);
    settings().setHideCloseButton(std::nullopt);
    settings().setBackgroundCircleColor(QStringLiteral("#FF0000"));
    update();
    frame = builder.frame();
    ASSERT_TRUE(frame.closeButton.present);
    EXPECT_NEAR(frame.closeButton.diameter, 64.0, 1e-9);
    expectColour(frame.background.color, QColor(255, 0, 0), 1.0);

    // The short form is not read as red. This is checked at the end of the test, after the circle
    // is shown again, because the frames in between have no circle to look at.
    settings().setBackgroundCircleColor(QStringLiteral("#F00"));
    settings().setHideCloseButton(true);
    settings().setShowBackgroundCircle(false);
    update();
    frame = builder.frame();
    EXPECT_FALSE(frame.closeButton.present);
    EXPECT_FALSE(frame.background.present);
    settings().setShowBackgroundCircle(true);
    update();
    expectColour(builder.frame().background.color, white, 1.0);
}

TEST_F(RingFrameTest, HoveringTheCloseButtonSwellsItWithItsSpring)
{
    update();
    // The ring settles before the hover begins, so the spring starts from a scale of 1 at rest and
    // not in the middle of the opening.
    settled();
    in.isCloseButtonHovered = true;
    update();
    // at() counts from start, so the moment the hover began is kept as an offset and the sample is
    // taken 0.1 after it.
    const double t1 = clock.now() - start;
    // The expected value comes from the same kind of spring, going from 1 to 1.1. Sampling it
    // partway tells the right curve from any other that merely ends at 1.1.
    const double expected = AnimationCurve::spring(0.3, 0.6).sample(1.0, 0.0, 1.1, 0.1).value;
    EXPECT_NEAR(at(t1 + 0.1).closeButton.scale, expected, 1e-9);
    const RingFrame hovered = settled();
    EXPECT_NEAR(hovered.closeButton.scale, 1.1, 1e-9);
    EXPECT_NEAR(hovered.closeButton.materialOpacity, 1.0, 1e-9);
    EXPECT_NEAR(hovered.closeButton.redTintOpacity, 0.3, 1e-9);
}

TEST_F(RingFrameTest, SettingsThatAreNotNumbersGiveTheirDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and both infinities are spread over the scales, since a check for one of them would let
    // the others through.
    settings().setRadialMenuScale(nan);
    settings().setCloseButtonScale(inf);
    settings().setIconBackgroundScale(nan);
    settings().setBackgroundCircleScale(-inf);
    settings().setLaunchKeyBadgeScale(nan);
    // An unknown animation type is added to the broken numbers; the ring must still open and
    // settle.
    settings().setAnimationType(QStringLiteral("zoom"));
    const auto app = makeApp(1, 0);
    app->setHotkey(QStringLiteral("x"));
    oneRing({app});
    update();
    const RingFrame frame = settled();
    // 163.2 again, the size of the circle with usable settings. The close button below falls back
    // to a factor of 1, the same as when its scale is unset.
    EXPECT_NEAR(frame.background.diameter, 340 * 1.6 * 0.3, 1e-9);
    EXPECT_NEAR(frame.closeButton.diameter, 40 * 1.6, 1e-9);
    const RingFrame::Slot& slot = slotOf(frame, app);
    EXPECT_NEAR(slot.backgroundDiameter, 60 * 1.6, 1e-9);
    // makeApp gives no icon bytes here, so the base side is the symbol's 30 and not the 40 of a
    // stored picture.
    EXPECT_NEAR(slot.icon.side, 30 * 1.6, 1e-9);
    ASSERT_TRUE(slot.keyCap);
    EXPECT_NEAR(slot.keyCap->scale, 0.75 * 1.6, 1e-9);
    // A NaN scale could spread into the slot's position. No exact place is expected here, so the
    // test asks just for finite coordinates.
    EXPECT_TRUE(std::isfinite(slot.centre.x()) && std::isfinite(slot.centre.y()));
}

} // namespace
