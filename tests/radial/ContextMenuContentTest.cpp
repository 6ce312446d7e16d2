// The entries of the ring's context menus for each combination of their inputs.
#include "radial/ContextMenuContent.h"

#include <gtest/gtest.h>

#include <string>

using namespace quorbi;

namespace {

// A menu written as one line: titles separated by " | ", a divider as "--".
std::string outline(const ContextMenuEntries& entries)
{
    // An empty list gives an empty text. The separator goes in front of each entry but the first,
    // so an action, a divider and an action read "Open Settings | -- | Enter Edit Mode". A
    // divider's title is ignored.
    std::string text;
    for (const ContextMenuEntry& entry : entries) {
        if (!text.empty())
            text += " | ";
        text += entry.isDivider ? std::string("--") : entry.title.toStdString();
    }
    return text;
}

// Sets both the name and the application and leaves the rest at the defaults: no hotkey, no edit
// mode, no running-apps filter, and a ring that was not auto-created.
SlotMenuInputs filledSlot()
{
    SlotMenuInputs inputs;
    inputs.name = QStringLiteral("Notes");
    inputs.bundleIdentifier = QStringLiteral("org.example.notes");
    return inputs;
}

// One row of the table: the inputs and the whole menu expected for them, so an extra, missing or
// misplaced entry or divider fails the row.
struct SlotMenuCase {
    const char* label;
    SlotMenuInputs inputs;
    std::string outline;
};

// GoogleTest finds this overload by the argument's type and names a failing row by its label.
// Without it the parameter would be printed as raw bytes.
void PrintTo(const SlotMenuCase& c, std::ostream* os)
{
    *os << c.label;
}

// Takes the inputs by value and changes only that copy, so a row can state its difference from a
// base in one expression. The change is a plain function pointer, so the lambdas passed here
// cannot capture anything.
SlotMenuInputs with(SlotMenuInputs inputs, void (*change)(SlotMenuInputs&))
{
    change(inputs);
    return inputs;
}

// The fixture needs no state of its own, since the menu is built from the parameter alone.
class SlotMenuTest : public testing::TestWithParam<SlotMenuCase> { };

TEST_P(SlotMenuTest, ListsTheGroupsWhoseConditionsHold)
{
    EXPECT_EQ(outline(ContextMenuContent::slotMenu(GetParam().inputs)), GetParam().outline);
}

// The rows pin down when each group appears. Open Settings is in every menu. Remove Item and the
// edit mode switch go away when the running-apps filter is on or the ring was auto-created, while
// Add App stays on an auto-created ring. Remove Hotkey needs a filled slot and a hotkey that is
// not empty. For the application it is enough to be set: even an empty identifier fills the slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotMenuTest,
    testing::Values(SlotMenuCase{"empty slot, editable ring", SlotMenuInputs{},
                                 "Add App | -- | Open Settings | -- | Enter Edit Mode"},
                    SlotMenuCase{"empty slot in edit mode",
                                 with(SlotMenuInputs{}, [](SlotMenuInputs& i) { i.isEditMode = true; }),
                                 "Add App | -- | Open Settings | -- | Exit Edit Mode"},
                    // Adding an application does not depend on the ring's flags.
                    SlotMenuCase{"empty slot, auto-created ring",
                                 with(SlotMenuInputs{}, [](SlotMenuInputs& i) { i.isRingAutoCreated = true; }),
                                 "Add App | -- | Open Settings"},
                    // An empty slot has no launch key to remove, whatever its hotkey field holds.
                    SlotMenuCase{"empty slot with a hotkey",
                                 with(SlotMenuInputs{}, [](SlotMenuInputs& i) { i.hotkey = QStringLiteral("k"); }),
                                 "Add App | -- | Open Settings | -- | Enter Edit Mode"},
                    SlotMenuCase{"filled slot, editable ring", filledSlot(),
                                 "Remove Item | -- | Open Settings | -- | Enter Edit Mode"},
                    SlotMenuCase{"filled slot in edit mode with a hotkey",
                                 with(filledSlot(),
                                      [](SlotMenuInputs& i) {
                                          // Edit mode changes only the title of the switch; Remove
                                          // Item stays. The key "k" is shown in upper case as "K".
                                          i.isEditMode = true;
                                          i.hotkey = QStringLiteral("k");
                                      }),
                                 "Remove Item | -- | Open Settings | -- | Exit Edit Mode | -- | Remove Hotkey (K)"},
                    SlotMenuCase{"filled slot, running-apps filter on",
                                 with(filledSlot(), [](SlotMenuInputs& i) { i.isRunningAppsFilterActive = true; }),
                                 "Open Settings"},
                    SlotMenuCase{"filled slot, running-apps filter on, with a hotkey",
                                 with(filledSlot(),
                                      [](SlotMenuInputs& i) {
                                          // The filter takes away Remove Item and the edit mode
                                          // switch but not the hotkey entry, so just one divider
                                          // remains.
                                          i.isRunningAppsFilterActive = true;
                                          i.hotkey = QStringLiteral("f5");
                                      }),
                                 "Open Settings | -- | Remove Hotkey (F5)"},
                    SlotMenuCase{"filled slot, auto-created ring, with a hotkey",
                                 with(filledSlot(),
                                      [](SlotMenuInputs& i) {
                                          // An auto-created ring leaves the same groups as the
                                          // filter does, though through a separate flag.
                                          i.isRingAutoCreated = true;
                                          i.hotkey = QStringLiteral("a");
                                      }),
                                 "Open Settings | -- | Remove Hotkey (A)"},
                    SlotMenuCase{"filled slot with an empty hotkey",
                                 with(filledSlot(), [](SlotMenuInputs& i) { i.hotkey = QString(); }),
                                 "Remove Item | -- | Open Settings | -- | Enter Edit Mode"},
                    // A name alone, or an application alone, fills the slot.
                    SlotMenuCase{"slot with only a name",
                                 with(SlotMenuInputs{}, [](SlotMenuInputs& i) { i.name = QStringLiteral("Notes"); }),
                                 "Remove Item | -- | Open Settings | -- | Enter Edit Mode"},
                    SlotMenuCase{"slot with only an application",
                                 with(SlotMenuInputs{}, [](SlotMenuInputs& i) { i.bundleIdentifier = QString(); }),
                                 "Remove Item | -- | Open Settings | -- | Enter Edit Mode"}));

// The outlines compare titles only, so this test covers the other fields: the action, symbol,
// destructive mark and enabled state.
TEST(SlotMenuEntriesTest, CarryTheirActionsSymbolsAndRoles)
{
    SlotMenuInputs inputs = filledSlot();
    inputs.hotkey = QStringLiteral("k");
    const ContextMenuEntries entries = ContextMenuContent::slotMenu(inputs);
    // Four actions with three dividers between them make seven entries, which puts the actions at
    // the even indexes 0, 2, 4 and 6. A different size ends the test here, before the indexing
    // below could run past the end.
    ASSERT_EQ(entries.size(), 7u);

    // Only removing the item is marked destructive; removing its hotkey is not.
    struct Expected {
        std::size_t index;
        ContextMenuAction action;
        const char* symbol;
        bool destructive;
    };
    for (const Expected& e : {Expected{0, ContextMenuAction::RemoveItem, "trash", true},
                              Expected{2, ContextMenuAction::OpenSettings, "gear", false},
                              Expected{4, ContextMenuAction::EnterEditMode, "pencil", false},
                              Expected{6, ContextMenuAction::RemoveHotkey, "keyboard.chevron.compact.down", false}}) {
        // Names the entry in a failure by its title, as the index alone says little.
        SCOPED_TRACE(entries[e.index].title.toStdString());
        EXPECT_FALSE(entries[e.index].isDivider);
        EXPECT_EQ(entries[e.index].action, e.action);
        EXPECT_EQ(entries[e.index].symbol, QString::fromLatin1(e.symbol));
        EXPECT_EQ(entries[e.index].destructive, e.destructive);
        EXPECT_TRUE(entries[e.index].enabled);
    }

    inputs.isEditMode = true;
    // The switch keeps its place at index 4 in edit mode and only its content changes. The entry
    // is copied out because the returned list is gone at the end of the statement.
    const ContextMenuEntry exit = ContextMenuContent::slotMenu(inputs)[4];
    EXPECT_EQ(exit.action, ContextMenuAction::ExitEditMode);
    EXPECT_EQ(exit.symbol, QStringLiteral("checkmark"));

    // Default inputs describe an empty slot, so the first entry adds an application where a filled
    // slot would offer its removal.
    const ContextMenuEntry add = ContextMenuContent::slotMenu(SlotMenuInputs{})[0];
    EXPECT_EQ(add.action, ContextMenuAction::AddApp);
    EXPECT_EQ(add.symbol, QStringLiteral("plus.app"));
    EXPECT_FALSE(add.destructive);
}

// This menu belongs to no slot and depends on the edit mode flag alone, so it has neither an item
// nor a hotkey entry.
TEST(CircleMenuTest, OffersSettingsAndTheEditModeSwitch)
{
    EXPECT_EQ(outline(ContextMenuContent::circleMenu(false)), "Open Settings | -- | Enter Edit Mode");
    EXPECT_EQ(outline(ContextMenuContent::circleMenu(true)), "Open Settings | -- | Exit Edit Mode");
    // Index 1 is the divider, so the two actions are at 0 and 2. The flag changes only the second
    // of them.
    EXPECT_EQ(ContextMenuContent::circleMenu(false)[0].action, ContextMenuAction::OpenSettings);
    EXPECT_EQ(ContextMenuContent::circleMenu(false)[2].action, ContextMenuAction::EnterEditMode);
    EXPECT_EQ(ContextMenuContent::circleMenu(true)[2].action, ContextMenuAction::ExitEditMode);
}

} // namespace
