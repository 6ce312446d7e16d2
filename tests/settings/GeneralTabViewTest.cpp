// The General page over the real settings model: switches and the picker bound both ways, the
// version and last-check texts against a fake update manager and clock, and the restore
// confirmation answered through scripted alerts.
#include "SettingsPageFixture.h"

#include "components/GeneralButtonStyle.h"
#include "components/HoverPicker.h"
#include "components/SwitchToggle.h"
#include "settings/pages/GeneralTabView.h"
#include "shared/BundleInfo.h"

#include "support/FakeWallClock.h"

#include <QLabel>
#include <QTest>

using namespace quorbi;

namespace {

// Starts a test from a loaded model with an empty record. The fake scheduler, login item, update
// manager and scripted alerts come from the base fixture; this class adds a clock that the test
// moves by hand.
class GeneralTabTest : public SettingsPageTest {
protected:
    GeneralTabTest()
    {
        // Order matters: loading may queue work on the scheduler, so that work is run before the
        // records are cleared. Clearing earlier would let calls made during loading count as the
        // test's own.
        model().loadSettings();
        scheduler.runAll();
        events.clear();
        login.calls.clear();
    }

    std::unique_ptr<GeneralTabView> showPage()
    {
        auto page = std::make_unique<GeneralTabView>(pageContext());
        // The page is handed the fixture's clock before it is shown, so its first last-check text
        // already uses fake time. A later wallClock.advance() has to reach the page through this
        // same clock.
        page->setWallClock(wallClock);
        page->resize(670, 460);
        page->show();
        return page;
    }

    FakeWallClock wallClock;
};

TEST_F(GeneralTabTest, EachSwitchShowsItsSettingAndWritesIt)
{
    // One row ties a switch to its getter and setter by member pointers, so a single loop body can
    // run the same steps on seven unrelated settings. The name doubles as the expected accessible
    // name.
    struct Case {
        const char* name;
        SwitchToggle* (GeneralTabView::*control)() const;
        bool (SettingsViewModel::*read)() const;
        void (SettingsViewModel::*write)(const bool&);
    };
    const Case cases[] = {
        {"Launch at Login", &GeneralTabView::launchAtLoginSwitch, &SettingsViewModel::launchAtLogin,
         &SettingsViewModel::setLaunchAtLogin},
        {"Menu Bar Icon", &GeneralTabView::menuBarIconSwitch, &SettingsViewModel::showMenuBarIcon,
         &SettingsViewModel::setShowMenuBarIcon},
        {"Dock Icon", &GeneralTabView::dockIconSwitch, &SettingsViewModel::showDockIcon,
         &SettingsViewModel::setShowDockIcon},
        {"Reverse Scroll", &GeneralTabView::reverseScrollSwitch, &SettingsViewModel::reverseScrollDirection,
         &SettingsViewModel::setReverseScrollDirection},
        {"Open at Last Selection", &GeneralTabView::openAtLastSelectionSwitch, &SettingsViewModel::openAtLastSelection,
         &SettingsViewModel::setOpenAtLastSelection},
        {"Open at Active Apps", &GeneralTabView::openAtActiveAppsSwitch, &SettingsViewModel::openAtActiveApps,
         &SettingsViewModel::setOpenAtActiveApps},
        {"Navigation", &GeneralTabView::navigationSwitch, &SettingsViewModel::navigationEnabled,
         &SettingsViewModel::setNavigationEnabled},
    };
    const auto page = showPage();
    for (const Case& c : cases) {
        SwitchToggle* toggle = (page.get()->*c.control)();
        EXPECT_EQ(toggle->accessibleName(), QString::fromUtf8(c.name));
        // The starting value is read, not assumed, so a row works whichever way the setting
        // defaults. From false the steps go: model write gives true, click gives false, Space
        // gives true. The setting is thus left flipped when the next row starts.
        const bool initial = (model().*c.read)();
        EXPECT_EQ(toggle->isChecked(), initial) << c.name;
        (model().*c.write)(!initial);
        EXPECT_EQ(toggle->isChecked(), !initial) << c.name << ": the model's change is shown";
        // Updating the toggle from the model must not fire the path that writes the model; a
        // feedback loop would show here as a value flipped back.
        EXPECT_EQ((model().*c.read)(), !initial) << c.name << ": showing it wrote nothing back";
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ((model().*c.read)(), initial) << c.name << ": a click writes the setting";
        toggle->setFocus();
        QTest::keyClick(toggle, Qt::Key_Space);
        EXPECT_EQ((model().*c.read)(), !initial) << c.name << ": Space toggles it";
    }
    // Either call is accepted, because the direction of each write depends on the value the login
    // setting started with.
    EXPECT_TRUE(login.calls.contains(QStringLiteral("enable")) || login.calls.contains(QStringLiteral("disable")))
        << "the login item follows its switch at once";
}

TEST_F(GeneralTabTest, TheLaunchPositionPickerListsSixPlacesAndWritesTheChoice)
{
    const auto page = showPage();
    HoverPicker* picker = page->launchPositionPicker();
    QStringList titles;
    for (int i = 0; i < picker->count(); ++i)
        titles << picker->itemText(i);
    // The order is part of the contract: the picker reports a choice by index, so a reordered
    // title would select another place.
    EXPECT_EQ(titles, (QStringList{"At Mouse", "Middle", "Top", "Left", "Right", "Bottom"}));
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Launch Position"));

    // Indexes count from zero, so 5 is the sixth title, "Bottom". The signal is emitted by hand in
    // place of a choice made in the popup.
    emit picker->activated(5);
    EXPECT_EQ(model().launchPosition(), LaunchPosition::bottom);
    // Besides checking that the picker follows the model, this puts it on index 1, so that the
    // Down key below lands on index 2, "Top".
    model().setLaunchPosition(LaunchPosition::middle);
    EXPECT_EQ(picker->currentText(), QStringLiteral("Middle"));
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(model().launchPosition(), LaunchPosition::top) << "the arrow keys choose too";
}

TEST_F(GeneralTabTest, TheVersionIsTheBundlesShortVersionOrUnknown)
{
    const auto page = showPage();
    // Built with the same fallback as the page needs, so the test holds whether or not the test
    // binary has a bundle version; without one the text is "vUnknown".
    const QString expected = QStringLiteral("v") + BundleInfo::shortVersion().value_or(QStringLiteral("Unknown"));
    EXPECT_EQ(GeneralTabView::versionText(), expected);
    EXPECT_EQ(page->versionLabel()->text(), expected);
}

// lastCheckText() takes the manager and the time as arguments, so the wording is tested here
// without a page. A running check wins over any earlier date.
TEST_F(GeneralTabTest, TheLastCheckTextFollowsTheUpdateManager)
{
    struct Case {
        const char* name;
        bool checking;
        // Two ways of having no date are covered: no value at all, and a value holding an invalid
        // QDateTime. Both must read "Never" rather than yield a nonsense age.
        std::optional<QDateTime> last;
        const char* expected;
    };
    // Read once, so the ages in the table are exact differences from the same instant that is
    // passed to lastCheckText().
    const QDateTime now = wallClock.now();
    const Case cases[] = {
        {"never checked", false, std::nullopt, "Never"},
        {"an invalid date", false, QDateTime(), "Never"},
        {"checked two hours ago", false, now.addSecs(-2 * 3600), "2 hours ago"},
        {"checked a day ago", false, now.addDays(-1), "1 day ago"},
        {"checking, after an earlier check", true, now.addDays(-1), "Checking..."},
        {"checking, never checked before", true, std::nullopt, "Checking..."},
    };
    for (const Case& c : cases) {
        updates.checking = c.checking;
        updates.lastCheck = c.last;
        EXPECT_EQ(GeneralTabView::lastCheckText(updates, now), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(GeneralTabTest, CheckingShowsCheckingThenTheTimeOfTheCheck)
{
    const auto page = showPage();
    EXPECT_EQ(page->lastCheckLabel()->text(), QStringLiteral("Never"));

    QTest::mouseClick(page->checkForUpdatesButton(), Qt::LeftButton);
    EXPECT_EQ(updates.checks, 1);
    EXPECT_EQ(page->lastCheckLabel()->text(), QStringLiteral("Checking..."));
    EXPECT_TRUE(page->checkForUpdatesButton()->isEnabled()) << "the button is never disabled";

    // The check's time is taken before the clock moves on by 180000 ms, so it lies three minutes
    // back when the check finishes. The clock must move first, because finishCheck() is what makes
    // the page redraw its text.
    const QDateTime checkedAt = wallClock.now();
    wallClock.advance(3 * 60 * 1000);
    updates.finishCheck(checkedAt);
    EXPECT_EQ(page->lastCheckLabel()->text(), QStringLiteral("3 minutes ago"))
        << "the page redraws on the manager's change";
}

TEST_F(GeneralTabTest, TheAutomaticChecksSwitchActsOnTheUpdateManager)
{
    const auto page = showPage();
    SwitchToggle* toggle = page->automaticChecksSwitch();
    EXPECT_TRUE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(updates.automatic);
    updates.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(toggle->isChecked()) << "a change made elsewhere is shown";
    // Writing the field directly skips the notification that the setter above sends, so at this
    // point the toggle still shows the old state.
    updates.automatic = false; // changed without a signal: the next redraw shows it
    // Assigning the setting its own value alters nothing, yet the test relies on it making the
    // page redraw. That redraw must read the update manager afresh instead of a remembered state.
    model().setNavigationEnabled(model().navigationEnabled());
    EXPECT_FALSE(toggle->isChecked());
}

TEST_F(GeneralTabTest, TheRestoreConfirmationCancelsOrResets)
{
    const auto page = showPage();
    // A value away from the default makes the two answers distinguishable: it must still be true
    // after Cancel and be false after Restore.
    model().setReverseScrollDirection(true);
    // Keeps the alert open until answerOpened(), so the state between asking and answering can be
    // examined.
    alerts.holdOpened(true);

    QTest::mouseClick(page->restoreDefaultsButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.shown().size(), 1);
    const Alert& alert = alerts.shown().first().alert;
    EXPECT_EQ(alert.messageText, QStringLiteral("Restore Default Settings?"));
    EXPECT_EQ(alert.informativeText,
              QStringLiteral("This will reset all settings to their default values. This action cannot be undone."));
    EXPECT_EQ(alert.buttons, (QStringList{"Cancel", "Restore"}));
    // These are positions in the button list, 0 for "Cancel" and 1 for "Restore", and
    // answerOpened() below is given the same numbers.
    EXPECT_EQ(alert.cancelButton, 0);
    EXPECT_EQ(alert.destructiveButton, 1);
    EXPECT_TRUE(alerts.shown().first().hadParent) << "window-modal";
    EXPECT_TRUE(model().showResetConfirmation());

    // The flag is already true while the alert is open, so raising it again must not open a second
    // one.
    model().setShowResetConfirmation(true);
    EXPECT_EQ(alerts.shown().size(), 1) << "one alert at a time";

    ASSERT_TRUE(alerts.answerOpened(0));
    EXPECT_FALSE(model().showResetConfirmation());
    EXPECT_TRUE(model().reverseScrollDirection()) << "Cancel leaves every setting untouched";
    // The record is not cleared during this test, so its absence here means that the entry found
    // later came from Restore.
    EXPECT_FALSE(events.contains(QStringLiteral("configurationReplaced")));

    QTest::mouseClick(page->restoreDefaultsButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.shown().size(), 2);
    ASSERT_TRUE(alerts.answerOpened(1));
    EXPECT_FALSE(model().showResetConfirmation());
    EXPECT_TRUE(events.contains(QStringLiteral("configurationReplaced"))) << "Restore resets through the model";
    EXPECT_FALSE(model().reverseScrollDirection());
    EXPECT_FALSE(page->reverseScrollSwitch()->isChecked()) << "the page shows the restored values";
    // Lowering the flag after the reset must not bring up a third alert.
    EXPECT_EQ(alerts.shown().size(), 2);
}

} // namespace
