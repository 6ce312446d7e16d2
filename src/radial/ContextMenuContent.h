#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace quorbi {

// What choosing a context-menu entry asks for. The view that shows the menu maps each one to a
// call on the ring's model or the window manager.
enum class ContextMenuAction {
    AddApp,
    RemoveItem,
    OpenSettings,
    EnterEditMode,
    ExitEditMode,
    RemoveHotkey,
};

// One line of a context menu: either a divider or an entry with its exact title and symbol name.
struct ContextMenuEntry {
    bool isDivider = false;
    QString title;
    QString symbol;
    ContextMenuAction action = ContextMenuAction::OpenSettings;
    bool enabled = true;
    // Drawn in red: the entry deletes something.
    bool destructive = false;

    friend bool operator==(const ContextMenuEntry&, const ContextMenuEntry&) = default;
};

using ContextMenuEntries = std::vector<ContextMenuEntry>;

// What a slot's menu depends on, read when the menu opens.
struct SlotMenuInputs {
    QString name;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> hotkey;
    bool isRingAutoCreated = false;
    bool isRunningAppsFilterActive = false;
    bool isEditMode = false;
};

// The ring's context menus, computed from their inputs alone so that every combination can be
// checked without a window.
class ContextMenuContent {
public:
    // A slot's menu: adding an application to an empty slot, removing the slot's shortcut (only
    // where the ring may be edited), the settings window, edit mode (only where the ring may be
    // edited) and removing the shortcut's launch key.
    static ContextMenuEntries slotMenu(const SlotMenuInputs& inputs);
    // The menu of the ring's background circle: the settings window and edit mode.
    static ContextMenuEntries circleMenu(bool isEditMode);

    // A slot holding nothing: no name and no application.
    static bool isEmptySlot(const SlotMenuInputs& inputs);
    // Rings made for running applications, and the running-apps view, cannot be rearranged.
    static bool isEditableRing(const SlotMenuInputs& inputs);
};

} // namespace quorbi
