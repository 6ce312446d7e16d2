#include "viewmodels/SettingsNavigationContext.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorbi;

namespace {

TEST(SettingTab, ListsFifteenPagesInSidebarOrderWithTheirTitles)
{
    const QStringList titles{
        QStringLiteral("General"),  QStringLiteral("Shortcuts"),     QStringLiteral("Appearance"),
        QStringLiteral("Menus"),    QStringLiteral("Rings"),         QStringLiteral("Apps"),
        QStringLiteral("Folders"),  QStringLiteral("Files"),         QStringLiteral("Commands"),
        QStringLiteral("Websites"), QStringLiteral("Hotkeys"),       QStringLiteral("Backups"),
        QStringLiteral("Logs"),     QStringLiteral("Release Notes"), productWebsiteHost(),
    };
    QStringList listed;
    for (const SettingTab tab : allSettingTabs())
        listed << rawValue(tab);
    EXPECT_EQ(listed, titles);
    EXPECT_EQ(allSettingTabs().back(), SettingTab::quorbiWebsite);
}

TEST(SettingTab, IsMadeFromItsExactTitleOnly)
{
    for (const SettingTab tab : allSettingTabs())
        EXPECT_EQ(settingTabFromRawValue(rawValue(tab)), tab);
    EXPECT_EQ(settingTabFromRawValue(QStringLiteral("Release Notes")), SettingTab::releaseNotes);
    EXPECT_EQ(settingTabFromRawValue(QStringLiteral("hotkeys")), std::nullopt);
    EXPECT_EQ(settingTabFromRawValue(QStringLiteral("Hotkeys ")), std::nullopt);
    EXPECT_EQ(settingTabFromRawValue(QString()), std::nullopt);
}

TEST(SettingsNavigationContext, StartsWithoutRequests)
{
    const SettingsNavigationContext context;
    EXPECT_FALSE(context.targetTab());
    EXPECT_FALSE(context.pendingSlotAssignment());
}

TEST(SettingsNavigationContext, NavigateToAppsAsksForTheTabThenTheSlot)
{
    SettingsNavigationContext context;
    const QUuid menuId = QUuid::createUuid();
    // What a listener of each change sees at that moment.
    std::vector<QString> seen;
    QObject::connect(&context, &SettingsNavigationContext::targetTabChanged, [&] {
        seen.push_back(QStringLiteral("tab ") + rawValue(*context.targetTab())
                       + (context.pendingSlotAssignment() ? QStringLiteral(" with slot") : QStringLiteral(" alone")));
    });
    QObject::connect(&context, &SettingsNavigationContext::pendingSlotAssignmentChanged, [&] {
        seen.push_back(QStringLiteral("slot ") + QString::number(context.pendingSlotAssignment()->ringIndex));
    });

    context.navigateToApps(2, 5, menuId);

    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("tab Apps alone"), QStringLiteral("slot 2")}));
    ASSERT_TRUE(context.pendingSlotAssignment());
    EXPECT_EQ(context.pendingSlotAssignment()->ringIndex, 2);
    EXPECT_EQ(context.pendingSlotAssignment()->positionInRing, 5);
    EXPECT_EQ(context.pendingSlotAssignment()->menuId, menuId);
}

TEST(SettingsNavigationContext, TheLastRequestWinsAndAnAbsentMenuStaysAbsent)
{
    SettingsNavigationContext context;
    context.navigateToApps(1, 0, QUuid::createUuid());
    context.setTargetTab(std::nullopt);
    context.navigateToApps(3, 7, std::nullopt);

    EXPECT_EQ(context.targetTab(), SettingTab::apps);
    ASSERT_TRUE(context.pendingSlotAssignment());
    EXPECT_EQ(context.pendingSlotAssignment()->ringIndex, 3);
    EXPECT_EQ(context.pendingSlotAssignment()->positionInRing, 7);
    EXPECT_FALSE(context.pendingSlotAssignment()->menuId);
}

} // namespace
