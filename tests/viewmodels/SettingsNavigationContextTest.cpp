/*
 * Checks the fixed data behind the settings sidebar and the object that carries requests to open
 * one of its pages. The tab tests go through all tabs in sidebar order and compare titles, symbols
 * and colours with tables written out here, so a new tab needs an entry in each table. A title is
 * also the text a tab is made from, which is why the conversion is tested in both directions. The
 * navigation tests call navigateToApps and check both the final state and the order of the
 * signals, since listeners read the context while it is still being changed.
 */
#include "viewmodels/SettingsNavigationContext.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <array>
#include <vector>

using namespace quorbi;

namespace {

TEST(SettingTab, ListsFifteenPagesInSidebarOrderWithTheirTitles)
{
    // The last title is taken from productWebsiteHost() because that tab is named after the site.
    // The other titles are literals, so changing one in the program fails here.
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
    // Each title must lead back to its own tab, which also means that no two tabs may share a
    // title.
    for (const SettingTab tab : allSettingTabs())
        EXPECT_EQ(settingTabFromRawValue(rawValue(tab)), tab);
    EXPECT_EQ(settingTabFromRawValue(QStringLiteral("Release Notes")), SettingTab::releaseNotes);
    // The match allows no difference in case, no trailing space and no empty text. Each of these
    // gives no tab instead of a default one.
    EXPECT_EQ(settingTabFromRawValue(QStringLiteral("hotkeys")), std::nullopt);
    EXPECT_EQ(settingTabFromRawValue(QStringLiteral("Hotkeys ")), std::nullopt);
    EXPECT_EQ(settingTabFromRawValue(QString()), std::nullopt);
}

TEST(SettingTab, EachTabHasItsSymbolAndColourPair)
{
    struct Row {
        SettingTab tab;
        const char* icon;
        // Colour c takes the three numbers from 3 * c onwards: 0 to 2 for the first colour, 3 to 5
        // for the second.
        std::array<double, 6> rgb; // first colour, then second
    };
    const std::vector<Row> rows{
        {SettingTab::general, "gearshape", {0.4, 0.6, 1.0, 0.2, 0.4, 0.9}},
        {SettingTab::shortcuts, "keyboard", {0.7, 0.5, 1.0, 0.5, 0.3, 0.9}},
        {SettingTab::appearance, "paintbrush", {1.0, 0.6, 0.4, 1.0, 0.4, 0.5}},
        {SettingTab::menus, "square.stack.3d.up", {0.5, 0.7, 0.9, 0.35, 0.55, 0.8}},
        {SettingTab::rings, "circle.circle", {0.4, 0.85, 0.6, 0.3, 0.7, 0.5}},
        {SettingTab::apps, "app.dashed", {0.4, 0.75, 0.9, 0.3, 0.6, 0.85}},
        {SettingTab::folders, "folder", {1.0, 0.8, 0.4, 0.9, 0.65, 0.3}},
        {SettingTab::files, "doc", {0.7, 0.5, 0.8, 0.55, 0.35, 0.7}},
        {SettingTab::commands, "terminal", {0.13, 0.45, 0.25, 0.13, 0.45, 0.25}},
        {SettingTab::websites, "globe", {0.3, 0.75, 0.75, 0.2, 0.6, 0.7}},
        {SettingTab::hotkeys, "keyboard.badge.ellipsis", {0.85, 0.5, 0.7, 0.7, 0.35, 0.6}},
        {SettingTab::backups, "externaldrive", {0.6, 0.6, 0.65, 0.45, 0.45, 0.5}},
        {SettingTab::logs, "exclamationmark.triangle", {1.0, 0.55, 0.45, 0.9, 0.35, 0.35}},
        {SettingTab::releaseNotes, "doc.text.below.ecg", {0.6, 0.5, 0.9, 0.45, 0.35, 0.75}},
        {SettingTab::quorbiWebsite, "arrow.up.right.square", {0.5, 0.7, 1.0, 0.3, 0.5, 0.9}},
    };
    // Stops when a tab was added without a row, which the loop over the rows alone would not
    // notice.
    ASSERT_EQ(rows.size(), allSettingTabs().size());
    for (const Row& row : rows) {
        const std::string title = rawValue(row.tab).toStdString();
        EXPECT_EQ(settingTabIcon(row.tab), QLatin1String(row.icon)) << title;
        const auto colors = settingTabGradientColors(row.tab);
        for (int c = 0; c < 2; ++c) {
            // A colour channel may be rounded to 8 bits. Half a step is 1/510, about 0.00196, so
            // 0.002 just covers it: 0.85 becomes 217/255, or 0.85098. Opacity is exactly 1 and
            // needs no tolerance.
            EXPECT_NEAR(colors[c].redF(), row.rgb[3 * c], 0.002) << title;
            EXPECT_NEAR(colors[c].greenF(), row.rgb[3 * c + 1], 0.002) << title;
            EXPECT_NEAR(colors[c].blueF(), row.rgb[3 * c + 2], 0.002) << title;
            EXPECT_EQ(colors[c].alphaF(), 1.0) << title;
        }
        // Only the Commands tile is one flat colour.
        EXPECT_EQ(colors[0] == colors[1], row.tab == SettingTab::commands) << title;
    }
}

TEST(SettingTab, TheWebsiteTabIsTitledWithTheSitesHostName)
{
    EXPECT_FALSE(productWebsiteHost().isEmpty());
    // Title and address must agree, so changing the site in one place only fails here.
    EXPECT_EQ(QUrl(productWebsiteURL()).host(), productWebsiteHost());
    EXPECT_EQ(rawValue(SettingTab::quorbiWebsite), productWebsiteHost());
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
    // The tab is read without a check, which holds because this test only ever sets a tab. A
    // listener that also sees the tab being cleared has to test it first.
    QObject::connect(&context, &SettingsNavigationContext::targetTabChanged, [&] {
        seen.push_back(QStringLiteral("tab ") + rawValue(*context.targetTab())
                       + (context.pendingSlotAssignment() ? QStringLiteral(" with slot") : QStringLiteral(" alone")));
    });
    QObject::connect(&context, &SettingsNavigationContext::pendingSlotAssignmentChanged, [&] {
        seen.push_back(QStringLiteral("slot ") + QString::number(context.pendingSlotAssignment()->ringIndex));
    });

    context.navigateToApps(2, 5, menuId);

    // When the tab signal arrives, the slot is not there yet. Code that needs the slot has to wait
    // for the second signal; reading it on the tab change would find nothing.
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
    // Clearing the tab in between makes sure the second request sets it again. Its missing menu
    // must replace the id from the first request, or the slot would be assigned in the wrong menu.
    context.setTargetTab(std::nullopt);
    context.navigateToApps(3, 7, std::nullopt);

    EXPECT_EQ(context.targetTab(), SettingTab::apps);
    ASSERT_TRUE(context.pendingSlotAssignment());
    EXPECT_EQ(context.pendingSlotAssignment()->ringIndex, 3);
    EXPECT_EQ(context.pendingSlotAssignment()->positionInRing, 7);
    EXPECT_FALSE(context.pendingSlotAssignment()->menuId);
}

} // namespace
