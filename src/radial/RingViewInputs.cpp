/*
 * Copies the model's state, the canvas's slot states and the palette's colours into one value for
 * a frame. It reads through a const model and writes nothing back.
 */
#include "radial/RingViewInputs.h"

#include "components/Appearance.h"
#include "model/SettingsDefaults.h"
#include "radial/RadialMenuViewModel.h"

#include <QPalette>

namespace quorbi {

RingViewInputs RingViewInputs::fromModel(const RadialMenuViewModel& model, QSizeF canvasSize,
                                         const QHash<QUuid, SlotViewState>& slotStates, bool isCloseButtonHovered,
                                         const QPalette& palette, qreal devicePixelRatio)
{
    RingViewInputs inputs;
    inputs.canvasSize = canvasSize;
    // Without a record of its own the ring draws with the defaults; the stand-in is never saved.
    inputs.settings = model.settings() ? model.settings() : SettingsDefaults::makeRecord();

    // Only the pointers are copied: the lists stay as they were at this moment, but the Ring and
    // Shortcut objects are shared with the model.
    inputs.rings.assign(model.rings().begin(), model.rings().end());
    inputs.shortcuts.assign(model.cachedVisibleShortcuts().begin(), model.cachedVisibleShortcuts().end());
    inputs.temporaryPositions = model.temporaryPositions();

    inputs.activeIndex = model.activeIndex();
    inputs.activeRingIndex = model.activeRingIndex();
    inputs.isAnimating = model.isAnimating();
    inputs.isMenuAnimationComplete = model.isMenuAnimationComplete();
    inputs.isEditMode = model.isEditMode();
    inputs.isTogglingFilter = model.isTogglingFilter();
    inputs.showOnlyRunningApps = model.showOnlyRunningApps();
    inputs.longPressProgress = model.longPressProgress();
    inputs.longPressShortcutId = model.longPressShortcutId();
    inputs.hoveredShortcutName = model.hoveredShortcutName();
    // Only the id is kept; with no drag under way the field stays empty.
    if (const auto& dragged = model.draggedShortcut())
        inputs.draggedShortcutId = dragged->id();
    inputs.runningAppBundleIds = model.runningAppBundleIds();
    inputs.badges = model.badges();
    inputs.launchingShortcutId = model.launchingShortcutId();

    // QHash shares its data until one side writes, so this copy is cheap and later changes by the
    // canvas do not reach it.
    inputs.slotStates = slotStates;
    inputs.isCloseButtonHovered = isCloseButtonHovered;

    // The namespace is spelled out because inside this member function the bare name would find
    // the data member isDarkAppearance, which cannot be called.
    inputs.isDarkAppearance = quorbi::isDarkAppearance(palette);
    inputs.accentColor = quorbi::accentColor(palette);
    inputs.primaryTextColor = palette.color(QPalette::WindowText);
    inputs.devicePixelRatio = devicePixelRatio;
    return inputs;
}

} // namespace quorbi
