/*
 * Turns slot gestures into calls on the model or the window manager and keeps no state beyond the
 * two guarded pointers. A tap branches on whether the slot is filled: a filled one goes to the
 * model, an empty one through addApp to the settings window. Drops are sorted by payload type, and
 * each pointer is tested before use.
 */
#include "radial/RingSlotActions.h"

#include "model/Shortcut.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/WindowManager.h"
#include "viewmodels/SettingsNavigationContext.h"

namespace quorbi {

namespace {

// Joins the lambdas given to std::visit into one callable, so overload resolution picks the
// handler by payload type. A payload type that no handler accepts fails to compile.
template <typename... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

RingSlotActions::RingSlotActions(RadialMenuViewModel* model, WindowManager* windowManager)
    : m_model(model)
    , m_windowManager(windowManager)
{
}

bool RingSlotActions::isEmptyPlaceholder(const Shortcut& shortcut)
{
    // Both must be missing: a nameless shortcut that has a bundle identifier still counts as
    // filled and is launched.
    return shortcut.name().isEmpty() && !shortcut.bundleIdentifier().has_value();
}

void RingSlotActions::tap(const Shortcut& shortcut, const std::optional<QUuid>& ringMenuId)
{
    if (!isEmptyPlaceholder(shortcut)) {
        if (m_model)
            m_model->launchShortcut(shortcut);
        // Returns even when the model is gone, so a filled slot never falls through to the
        // assignment path.
        return;
    }
    addApp(shortcut, ringMenuId);
}

void RingSlotActions::addApp(const Shortcut& shortcut, const std::optional<QUuid>& ringMenuId)
{
    // The target slot is recorded before the window opens. Without a navigation context the window
    // still opens, just with no slot recorded by this call.
    if (m_windowManager) {
        if (SettingsNavigationContext* navigation = m_windowManager->settingsNavigationContext())
            navigation->navigateToApps(shortcut.ringIndex(), shortcut.positionInRing(), ringMenuId);
    }
    showSettingsWindow();
}

void RingSlotActions::showSettingsWindow()
{
    if (m_windowManager)
        m_windowManager->openSettingsWindow();
}

void RingSlotActions::drop(const SlotDropPayload& payload, SlotAddress address)
{
    if (!m_model)
        return;
    RadialMenuViewModel& model = *m_model;
    const std::int64_t ring = address.ringIndex;
    const std::int64_t position = address.positionInRing;
    std::visit(
        Overloaded{
            [&](const DraggableKey& key) { model.handleLaunchKeyDrop(key, ring, position); },
            [&](const DraggableFile& file) { model.handleFileDrop(file, ring, position); },
            [&](const DraggableFolder& folder) { model.handleFolderDrop(folder, ring, position); },
            [&](const DraggableWebsite& website) { model.handleWebsiteDrop(website, ring, position); },
            [&](const DraggableTerminalCommand& command) { model.handleTerminalCommandDrop(command, ring, position); },
            [&](const DraggableApp& app) { model.handleAppDrop(app, ring, position); },
        },
        payload);
}

void RingSlotActions::removeHotkey(SlotAddress address)
{
    if (m_model)
        m_model->removeLaunchKey(address.ringIndex, address.positionInRing);
}

void RingSlotActions::closeMenu()
{
    if (m_model)
        m_model->closeMenu();
}

} // namespace quorbi
