// Accessible names of the General, Appearance and Hotkeys pages' controls, and offscreen renders
// of the three pages into the build tree's test artifacts, for people to look at.
#include "SettingsPageFixture.h"

#include "components/CustomColorPicker.h"
#include "components/GeneralButtonStyle.h"
#include "components/HoverPicker.h"
#include "components/SliderRow.h"
#include "components/SwitchToggle.h"
#include "settings/pages/AppearanceTabView.h"
#include "settings/pages/GeneralTabView.h"
#include "settings/pages/HotkeysTabView.h"
#include "settings/pages/KeyAssignmentRow.h"
#include "settings/pages/KeyCapView.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSlider>
#include <QToolButton>

using namespace quorbi;

namespace {

// Builds the three settings pages on real models and checks them in two ways: the accessible name
// and keyboard reach of their controls, and pictures saved for a person to judge. The constructor
// loads settings and menus first, because the pages are built from that state. Each test then
// changes the model or seeds shortcuts before it constructs the page concerned. The pictures are
// not compared with anything; a render fails just when the folder cannot be made or the image
// cannot be saved.
class PagesLookTest : public SettingsPageTest {
protected:
    PagesLookTest()
    {
        // Fixes the font before any page exists, so size hints and pictures do not follow the
        // default font of the machine.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        model().loadSettings();
        // Runs the work waiting on the manual scheduler, so that nothing left over from loading
        // the settings changes a page later on.
        scheduler.runAll();
        menus().loadMenus();
    }

    // Renders the page at the pane's size and at the height of all its content.
    static void render(QScrollArea& page, const QString& name)
    {
        const QString folder = QStringLiteral(QUORBI_SETTINGS_ARTIFACTS);
        ASSERT_TRUE(QDir().mkpath(folder));
        page.resize(670, 452);
        page.show();
        // The resize and show take effect in the layout when the events are processed; grabbing
        // earlier could picture a stale arrangement.
        QCoreApplication::processEvents();
        EXPECT_TRUE(page.grab().save(folder + "/" + name + ".png"));
        const int fullHeight = page.widget()->sizeHint().height();
        // The second picture is never shorter than the pane: content 300 high still gives 452,
        // content 900 high gives 900.
        page.resize(670, std::max(452, fullHeight));
        QCoreApplication::processEvents();
        EXPECT_TRUE(page.grab().save(folder + "/" + name + "-full.png"));
    }

    // What assistive technology reads. Qt's combo box interface answers with the current entry
    // instead, so a picker is checked by the name it carries.
    static QString accessibleName(QWidget* widget)
    {
        if (qobject_cast<QComboBox*>(widget))
            return widget->accessibleName();
        // A widget without an accessibility interface yields an empty name, which then fails the
        // comparison with the expected one instead of crashing.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    }
};

TEST_F(PagesLookTest, ControlsAreNamedByTheirVisibleLabels)
{
    auto context = pageContext();
    GeneralTabView general(context);
    AppearanceTabView appearance(context);
    auto item = shortcut(QStringLiteral("Terminal"), 1, 0, menuRepository->fetchActiveMenu()->id());
    item->setHotkey(QStringLiteral("T"));
    // Seeded before the hot keys page is built, so that the page has an assignment row whose
    // remove button can be checked.
    seed({item});
    HotkeysTabView hotkeys(context);
    for (QWidget* page : std::initializer_list<QWidget*>{&general, &appearance, &hotkeys})
        page->show();

    struct Case {
        QWidget* control;
        const char* name;
    };
    // The last entry looks up the first assignment row with value(0), which gives null for an
    // empty list. A missing row then ends in the null check below and not in a bad access.
    const Case cases[] = {
        {general.launchAtLoginSwitch(), "Launch at Login"},
        {general.navigationSwitch(), "Navigation"},
        {general.launchPositionPicker(), "Launch Position"},
        {general.automaticChecksSwitch(), "Automatic Checks"},
        {general.checkForUpdatesButton(), "Check for Updates"},
        {general.restoreDefaultsButton(), "Restore Defaults"},
        {appearance.scaleSlider()->slider(), "Scale"},
        {appearance.animationPicker(), "Animation"},
        {appearance.appLabelsSwitch(), "App Labels on Hover"},
        {appearance.closeButtonSizeSlider()->slider(), "Button Size"},
        {appearance.backgroundCircleColorField(), "Color"},
        {appearance.backgroundCircleSizeSlider()->slider(), "Size"},
        {appearance.customFocusRingSwitch(), "Custom Focus Ring"},
        {appearance.focusRingColorField(), "Custom Focus Ring Color"},
        {appearance.focusStylePicker(), "Focus Style"},
        {hotkeys.badgeSizeSlider()->slider(), "Badge Size"},
        {hotkeys.positionPicker(), "Position"},
        {hotkeys.badgeColorField(), "Badge Color"},
        {hotkeys.hideBadgesSwitch(), "Hide Badges"},
        {hotkeys.cap(QStringLiteral("Q")), "Q"},
        {hotkeys.assignmentRows().value(0) ? hotkeys.assignmentRows().value(0)->removeButton() : nullptr,
         "Remove launch key assignment"},
    };
    for (const Case& c : cases) {
        // A null control stops the test, since the lines below dereference it. The name and focus
        // checks do not stop it, so one run lists all mismatches.
        ASSERT_NE(c.control, nullptr) << c.name;
        EXPECT_EQ(accessibleName(c.control), QString::fromUtf8(c.name));
        // Key caps are exempt from the keyboard requirement; any other control in the table with
        // no focus policy is reported by its label.
        if (c.control->focusPolicy() == Qt::NoFocus && !qobject_cast<KeyCapView*>(c.control))
            ADD_FAILURE() << c.name << " cannot be reached by keyboard";
    }
}

TEST_F(PagesLookTest, RendersEachPage)
{
    // The context and the model are shared by all the blocks, while each page is destroyed at the
    // end of its own. A setting changed in one block therefore still holds in the later ones.
    auto context = pageContext();
    {
        GeneralTabView page(context);
        render(page, QStringLiteral("page-general"));
    }
    {
        // Both options are switched on before construction, so the picture shows the page with the
        // background circle and a custom ring colour.
        model().setShowBackgroundCircle(true);
        model().setFocusRingColorMode(QStringLiteral("custom"));
        AppearanceTabView page(context);
        render(page, QStringLiteral("page-appearance"));
    }
    {
        // Pictured before this test seeds any shortcut, in contrast to the assigned variant below.
        HotkeysTabView page(context);
        render(page, QStringLiteral("page-hotkeys"));
    }
    {
        const QUuid menuId = menuRepository->fetchActiveMenu()->id();
        auto terminal = shortcut(QStringLiteral("Terminal"), 1, 0, menuId);
        terminal->setHotkey(QStringLiteral("t"));
        terminal->setTerminalCommand(QStringLiteral("htop"));
        // The long name shows how a row copes with text that may not fit its width.
        auto site = shortcut(QStringLiteral("Project Website With A Rather Long Name"), 1, 1, menuId);
        site->setHotkey(QStringLiteral("1"));
        seed({terminal, site});
        model().setLaunchKeyBadgeHidden(true);
        HotkeysTabView page(context);
        render(page, QStringLiteral("page-hotkeys-assigned"));
    }
}

} // namespace
