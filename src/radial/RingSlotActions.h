#pragma once

#include "radial/SlotAddress.h"
#include "radial/SlotDropDecoder.h"

#include <QPointer>
#include <QUuid>

#include <optional>

namespace quorbi {

class RadialMenuViewModel;
class Shortcut;
class WindowManager;

// What the ring's slots ask for, as calls on the ring's model and its window manager. Slots are
// named by the address they are drawn at, never by their place in a list, so a ring with gaps
// fills and clears the slot under the pointer. Either object may be gone: the call then does
// nothing. GUI thread.
class RingSlotActions {
public:
    RingSlotActions(RadialMenuViewModel* model, WindowManager* windowManager);

    // A click: launches the shortcut; an empty placeholder instead asks the settings window for an
    // application to fill it (see addApp).
    void tap(const Shortcut& shortcut, const std::optional<QUuid>& ringMenuId);
    // Records the slot as the catalogue's pending assignment, with the Apps tab, then shows the
    // settings window.
    void addApp(const Shortcut& shortcut, const std::optional<QUuid>& ringMenuId);
    // The window manager's own step, then the shell's window shown, raised and focused.
    void showSettingsWindow();
    // Hands a decoded drop to the model's handler of its kind.
    void drop(const SlotDropPayload& payload, SlotAddress address);
    void removeHotkey(SlotAddress address);
    // Closing always goes through the model, which hides the ring through its window manager.
    void closeMenu();

    // A placeholder: no name and no application.
    static bool isEmptyPlaceholder(const Shortcut& shortcut);

private:
    QPointer<RadialMenuViewModel> m_model;
    QPointer<WindowManager> m_windowManager;
};

} // namespace quorbi
