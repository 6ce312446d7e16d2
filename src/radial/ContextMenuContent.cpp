/*
 * Builds the context menus as plain lists of entries and dividers, without touching a widget. Two
 * questions settle a slot's menu: whether the slot is empty and whether its ring may be edited.
 * The settings entry is in every menu, and each optional group brings its own divider on the side
 * facing it, so no menu starts or ends with a divider or shows two in a row.
 */
#include "radial/ContextMenuContent.h"

namespace quorbi {

namespace {

ContextMenuEntry entry(const QString& title, const QString& symbol, ContextMenuAction action)
{
    ContextMenuEntry result;
    result.title = title;
    result.symbol = symbol;
    result.action = action;
    return result;
}

ContextMenuEntry divider()
{
    // The other fields keep their defaults, `action` being OpenSettings among them, so a reader
    // must test `isDivider` before it uses `action`.
    ContextMenuEntry result;
    result.isDivider = true;
    return result;
}

ContextMenuEntry editModeEntry(bool isEditMode)
{
    if (isEditMode)
        return entry(QStringLiteral("Exit Edit Mode"), QStringLiteral("checkmark"), ContextMenuAction::ExitEditMode);
    return entry(QStringLiteral("Enter Edit Mode"), QStringLiteral("pencil"), ContextMenuAction::EnterEditMode);
}

ContextMenuEntry openSettingsEntry()
{
    return entry(QStringLiteral("Open Settings"), QStringLiteral("gear"), ContextMenuAction::OpenSettings);
}

} // namespace

bool ContextMenuContent::isEmptySlot(const SlotMenuInputs& inputs)
{
    // An identifier that is present but holds an empty string still makes the slot count as
    // filled.
    return inputs.name.isEmpty() && !inputs.bundleIdentifier.has_value();
}

bool ContextMenuContent::isEditableRing(const SlotMenuInputs& inputs)
{
    return !inputs.isRingAutoCreated && !inputs.isRunningAppsFilterActive;
}

ContextMenuEntries ContextMenuContent::slotMenu(const SlotMenuInputs& inputs)
{
    const bool empty = isEmptySlot(inputs);
    const bool editable = isEditableRing(inputs);
    ContextMenuEntries entries;

    // This depends on emptiness alone: an empty slot of a ring that cannot be edited gets Add App,
    // a divider and Open Settings.
    if (empty) {
        entries.push_back(entry(QStringLiteral("Add App"), QStringLiteral("plus.app"), ContextMenuAction::AddApp));
        entries.push_back(divider());
    }
    if (!empty && editable) {
        ContextMenuEntry remove =
            entry(QStringLiteral("Remove Item"), QStringLiteral("trash"), ContextMenuAction::RemoveItem);
        remove.destructive = true;
        entries.push_back(remove);
        entries.push_back(divider());
    }
    entries.push_back(openSettingsEntry());
    if (editable) {
        entries.push_back(divider());
        entries.push_back(editModeEntry(inputs.isEditMode));
    }
    // A hotkey stored as an empty string counts as none. A filled slot of an editable ring with
    // the hotkey "ctrl+a" gets seven lines: Remove Item, Open Settings, the edit mode entry and
    // "Remove Hotkey (CTRL+A)", with three dividers between them.
    if (inputs.hotkey.has_value() && !inputs.hotkey->isEmpty() && !empty) {
        entries.push_back(divider());
        entries.push_back(entry(QStringLiteral("Remove Hotkey (") + inputs.hotkey->toUpper() + QStringLiteral(")"),
                                QStringLiteral("keyboard.chevron.compact.down"), ContextMenuAction::RemoveHotkey));
    }
    return entries;
}

ContextMenuEntries ContextMenuContent::circleMenu(bool isEditMode)
{
    return {openSettingsEntry(), divider(), editModeEntry(isEditMode)};
}

} // namespace quorbi
