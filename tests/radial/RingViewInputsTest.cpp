// The frame's inputs read from the ring's real model over a store file.
#include "RadialModelFixture.h"

#include "components/AnimationEngine.h"
#include "radial/RingFrameBuilder.h"
#include "radial/RingViewInputs.h"

#include "support/FakeClock.h"

#include <QPalette>

using namespace quorbi;

namespace {

// Each input gets a recognisable value in the model, the view state or the palette, then one
// fromModel call gathers them and the fields are compared with their sources. The result finally
// goes through a RingFrameBuilder, to show that the gathered inputs are enough to place the slots.
TEST_F(RadialModelTest, TheFrameInputsAreTheModelsStateWithTheCanvasAndThePalette)
{
    addRing(RingSeed::of(1, 8));
    const auto mail = addApp(QStringLiteral("org.example.Mail"), 1, 0);
    // Positions 0 and 3 leave a gap, so a slot's address can't be mistaken for its place in the
    // list.
    const auto notes = addApp(QStringLiteral("org.example.Notes"), 1, 3);
    changeSettings([](AppSettings& settings) { settings.setRadialMenuScale(1.25); });
    runningApps.setApplications({FakeRunningApps::app(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"))});
    auto& model = makeModel();
    // The model is asked to refresh after the fake list is filled, so that the running app can
    // appear in the inputs.
    model.refreshRunningApps();
    model.setHoveredShortcutName(QStringLiteral("Mail"));
    model.enterEditMode(); // clears the long press, so it comes first
    model.startDrag(model.cachedVisibleShortcuts().at(1));
    model.setLongPressProgress(0.3);
    model.setLongPressShortcutId(mail->id());

    QPalette palette;
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    palette.setColor(QPalette::Highlight, QColor(200, 40, 40));
    palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
    QHash<QUuid, SlotViewState> states;
    // The slot hover is set on Notes while the model's hovered name is Mail, so a mix-up of the
    // two sources would show.
    states[notes->id()].isHovered = true;

    // The last arguments are the close button's hover and the pixel ratio, which come from the
    // caller and not from the model.
    const RingViewInputs in = RingViewInputs::fromModel(model, QSizeF(600, 500), states, true, palette, 2.0);

    EXPECT_EQ(in.canvasSize, QSizeF(600, 500));
    ASSERT_TRUE(in.settings);
    EXPECT_EQ(in.settings, model.settings());
    EXPECT_DOUBLE_EQ(in.settings->radialMenuScale(), 1.25);
    ASSERT_EQ(in.rings.size(), 1u);
    ASSERT_EQ(in.shortcuts.size(), static_cast<std::size_t>(model.cachedVisibleShortcuts().size()));
    // Compares ids place by place, so a changed order fails as well as a missing entry.
    for (std::size_t i = 0; i < in.shortcuts.size(); ++i)
        EXPECT_EQ(in.shortcuts[i]->id(), model.cachedVisibleShortcuts().at(static_cast<qsizetype>(i))->id());
    EXPECT_EQ(in.activeIndex, model.activeIndex());
    EXPECT_EQ(in.activeRingIndex, model.activeRingIndex());
    EXPECT_TRUE(in.isEditMode);
    EXPECT_DOUBLE_EQ(in.longPressProgress, 0.3);
    EXPECT_EQ(in.longPressShortcutId, mail->id());
    EXPECT_EQ(in.hoveredShortcutName, QStringLiteral("Mail"));
    EXPECT_EQ(in.draggedShortcutId, model.cachedVisibleShortcuts().at(1)->id());
    EXPECT_EQ(in.temporaryPositions, model.temporaryPositions());
    EXPECT_TRUE(in.runningAppBundleIds.contains(QStringLiteral("org.example.Mail")));
    // These two are compared with whatever the model reports, so the test fixes no animation state
    // of its own.
    EXPECT_EQ(in.isAnimating, model.isAnimating());
    EXPECT_EQ(in.isMenuAnimationComplete, model.isMenuAnimationComplete());
    EXPECT_TRUE(in.slotStates.value(notes->id()).isHovered);
    EXPECT_TRUE(in.isCloseButtonHovered);
    // No dark flag is passed to the call; the palette set above has a window colour of 30 under
    // text of 240.
    EXPECT_TRUE(in.isDarkAppearance);
    EXPECT_EQ(in.accentColor, QColor(200, 40, 40));
    EXPECT_EQ(in.primaryTextColor, QColor(240, 240, 240));
    EXPECT_DOUBLE_EQ(in.devicePixelRatio, 2.0);

    // The builder draws what the model shows, where placement puts it.
    FakeClock clock;
    // Clock, engine and builder are destroyed in reverse order, so each outlives what was built on
    // it.
    AnimationEngine engine(clock);
    RingFrameBuilder builder(engine, iconCache);
    builder.update(in);
    const RingFrame frame = builder.frame();
    ASSERT_EQ(frame.slotLayers.size(), 2u);
    // The pointer is checked before use, since the next expectation dereferences it.
    const RingFrame::Slot* notesSlot = frame.slotWithId(notes->id());
    ASSERT_NE(notesSlot, nullptr);
    EXPECT_EQ(notesSlot->address, (SlotAddress{1, 3}));
    // Half of the 600 × 500 canvas.
    EXPECT_EQ(frame.centre, QPointF(300, 250));
}

} // namespace
