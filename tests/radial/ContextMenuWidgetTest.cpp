// A context menu shown as a toolkit menu.
#include "radial/ContextMenuWidget.h"

#include <QAction>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Reaches the style option the menu draws an item with.
class InspectableMenu : public ContextMenuWidget {
public:
    using ContextMenuWidget::ContextMenuWidget;

    // initStyleOption is protected in QMenu, so the tests reach it through this subclass. The
    // colour comes from the option handed to the style, so nothing has to be shown or painted to
    // check it.
    QColor textColor(const QAction* action) const
    {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option.palette.color(QPalette::Text);
    }
};

ContextMenuEntries sample()
{
    SlotMenuInputs inputs;
    inputs.name = QStringLiteral("Notes");
    inputs.hotkey = QStringLiteral("k");
    ContextMenuEntries entries = ContextMenuContent::slotMenu(inputs);
    // Indexing relies on the order slotMenu gives; disabling one entry makes the enabled check
    // cover that state too.
    entries[2].enabled = false; // "Open Settings"
    return entries;
}

TEST(ContextMenuWidgetTest, KeepsTitlesSeparatorsAndEnabledState)
{
    const ContextMenuEntries entries = sample();
    ContextMenuWidget menu(entries);
    const QList<QAction*> actions = menu.actions();
    // Actions and entries are matched by index below, so unequal counts must stop the test here
    // rather than read past the end.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(entries.size()));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const ContextMenuEntry& entry = entries[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->isSeparator(), entry.isDivider);
        if (entry.isDivider) {
            EXPECT_FALSE(ContextMenuWidget::actionOf(actions[i]).has_value());
            continue;
        }
        EXPECT_EQ(actions[i]->text(), entry.title);
        EXPECT_EQ(actions[i]->isEnabled(), entry.enabled);
        EXPECT_EQ(ContextMenuWidget::actionOf(actions[i]), entry.action);
        EXPECT_FALSE(actions[i]->icon().isNull());
    }
}

TEST(ContextMenuWidgetTest, ReportsTheChosenEntrysAction)
{
    ContextMenuWidget menu(sample());
    QSignalSpy chosen(&menu, &ContextMenuWidget::actionChosen);
    menu.actions().last()->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<ContextMenuAction>(), ContextMenuAction::RemoveHotkey);

    // An action added from outside carries no menu action: triggering it must leave the spy at the
    // one signal already counted. It is declared after the menu, so it is destroyed first and
    // takes itself out of the menu.
    QAction foreign(QStringLiteral("Other"));
    menu.addAction(&foreign);
    foreign.trigger();
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_FALSE(ContextMenuWidget::actionOf(&foreign).has_value());
    EXPECT_FALSE(ContextMenuWidget::actionOf(nullptr).has_value());
}

TEST(ContextMenuWidgetTest, DrawsOnlyDestructiveEntriesInRed)
{
    InspectableMenu menu(sample());
    const QList<QAction*> actions = menu.actions();
    // Pins position 0 to the entry expected in red, so a reordered menu fails here and not in the
    // colour checks.
    ASSERT_EQ(actions[0]->text(), QStringLiteral("Remove Item"));
    EXPECT_EQ(menu.textColor(actions[0]), ContextMenuWidget::destructiveColor());
    EXPECT_NE(menu.textColor(actions[4]), ContextMenuWidget::destructiveColor());
}

} // namespace
