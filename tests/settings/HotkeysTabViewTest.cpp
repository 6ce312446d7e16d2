// The Hotkeys page over the real settings and menus models: which caps are reserved or
// assigned, the "Assigned Keys" list, removing an assignment, the two notifications observed
// only while shown, and the badge settings saved at once with the unsaved flag raised.
#include "SettingsPageFixture.h"

#include "components/CustomColorPicker.h"
#include "components/HoverPicker.h"
#include "components/SliderRow.h"
#include "components/SwitchToggle.h"
#include "model/AppSettings.h"
#include "model/ProgramNotifications.h"
#include "settings/pages/HotkeysTabView.h"
#include "settings/pages/KeyAssignmentRow.h"
#include "settings/pages/KeyCapView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace quorbi;

namespace {

// Prepares both models the page depends on, settings and menus, and offers helpers that turn the
// page's state into plain strings, so a failed comparison prints something readable.
class HotkeysTabTest : public SettingsPageTest {
protected:
    HotkeysTabTest()
    {
        // The records are cleared after both loads, so save counts begin at zero. mainMenu keeps
        // pointing to the menu that was active here, even when a test later activates another.
        model().loadSettings();
        scheduler.runAll();
        menus().loadMenus();
        mainMenu = menuRepository->fetchActiveMenu();
        events.clear();
    }

    // Stores a shortcut with its key already set and returns the object, so a test can edit it and
    // save it again. An absent key and an empty key are different inputs, and an absent menuId
    // means the shortcut belongs to no menu.
    std::shared_ptr<Shortcut> keyed(const QString& name, const std::optional<QString>& key, qint64 ring,
                                    qint64 position, std::optional<QUuid> menuId)
    {
        auto made = shortcut(name, ring, position, menuId);
        made->setHotkey(key);
        seed({made});
        return made;
    }

    std::unique_ptr<HotkeysTabView> showPage(bool withMenus = true)
    {
        // The context is changed before the page is built, because withMenus = false tests a page
        // that never had a menus model, not one that lost it.
        SettingsPageContext context = pageContext();
        if (!withMenus)
            context.menus = nullptr;
        auto page = std::make_unique<HotkeysTabView>(context);
        page->resize(670, 900);
        page->show();
        return page;
    }

    // Gives "key:name" strings in the page's own order, so comparing with a list checks the
    // sorting as well as the content.
    static QStringList listed(const HotkeysTabView& page)
    {
        QStringList rows;
        for (const auto& [key, shortcut] : page.keyAssignments())
            rows << key + ":" + shortcut->name();
        return rows;
    }

    // The key must be one that has a cap, since the result of cap() is used directly.
    // Multi-character keys such as "F5" appear in the assignment list but not on this keyboard.
    static QString capState(const HotkeysTabView& page, const QString& key)
    {
        switch (page.cap(key)->state()) {
        case KeyCapView::State::available:
            return QStringLiteral("available");
        case KeyCapView::State::reserved:
            return QStringLiteral("reserved");
        case KeyCapView::State::assigned:
            return QStringLiteral("assigned");
        }
        return {};
    }

    // Counts saves since the last events.clear(), so a test that wants the effect of one step
    // clears the record just before it.
    int saves() const { return static_cast<int>(events.count(QStringLiteral("settingsChanged"))); }

    std::shared_ptr<Menu> mainMenu;
};

TEST_F(HotkeysTabTest, TheKeyboardHasFortySevenCapsInFourRows)
{
    const auto page = showPage();
    const QList<QStringList>& rows = HotkeysTabView::keyboardRows();
    // Stops the test if the row count is off, since the lines below index rows 0 to 3. The row
    // sizes add up to 13 + 13 + 11 + 10 = 47.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].size(), 13);
    EXPECT_EQ(rows[1].size(), 13);
    EXPECT_EQ(rows[2].size(), 11);
    EXPECT_EQ(rows[3].size(), 10);
    EXPECT_EQ(rows[0].first(), QStringLiteral("`"));
    EXPECT_EQ(rows[1].last(), QStringLiteral("\\"));
    EXPECT_EQ(rows[2].last(), QStringLiteral("'"));
    for (const QStringList& row : rows) {
        for (const QString& key : row) {
            // Checked with ASSERT because the next line uses the pointer.
            ASSERT_NE(page->cap(key), nullptr) << key.toStdString();
            EXPECT_EQ(page->cap(key)->size(), QSize(40, 40));
        }
    }
}

TEST_F(HotkeysTabTest, WithTheDefaultKeysOnlyZIsReserved)
{
    const auto page = showPage();
    // Two keys are reserved, but the space bar has no cap in the four rows, so "Z" is the one
    // visible sign. The set holds upper-case names, so lookups must be made in upper case too.
    EXPECT_EQ(page->reservedKeys(), (QSet<QString>{"SPACE", "Z"}));
    for (const QStringList& row : HotkeysTabView::keyboardRows())
        for (const QString& key : row)
            EXPECT_EQ(capState(*page, key), key == "Z" ? "reserved" : "available") << key.toStdString();
    EXPECT_EQ(page->cap("Z")->toolTip(), QStringLiteral("Reserved for the filter or menu-cycle hotkey"));
}

TEST_F(HotkeysTabTest, AssignmentsOfTheActiveMenuAreListedUpperCasedInKeyOrder)
{
    // The second menu is stored as inactive; its key "E" is there to show that keys are filtered
    // by menu.
    auto other = menu(QStringLiteral("Other"), 1, false);
    seed({other});
    keyed(QStringLiteral("Lower"), QStringLiteral("q"), 1, 0, mainMenu->id());
    keyed(QStringLiteral("NoMenu"), QStringLiteral("W"), 1, 1, std::nullopt);
    keyed(QStringLiteral("Function"), QStringLiteral("F5"), 1, 2, mainMenu->id());
    keyed(QStringLiteral("Empty"), QString(), 1, 3, mainMenu->id());
    keyed(QStringLiteral("None"), std::nullopt, 1, 4, mainMenu->id());
    // The twins are stored in the opposite of their expected order and differ in case. Both become
    // "A", and ring 1 puts TwinA ahead of TwinB in ring 2.
    keyed(QStringLiteral("TwinB"), QStringLiteral("A"), 2, 0, mainMenu->id());
    keyed(QStringLiteral("TwinA"), QStringLiteral("a"), 1, 5, mainMenu->id());
    keyed(QStringLiteral("Digit"), QStringLiteral("1"), 2, 1, mainMenu->id());
    keyed(QStringLiteral("Elsewhere"), QStringLiteral("E"), 1, 6, other->id());

    const auto page = showPage();
    // Eight shortcuts carry a key value, but two drop out: the empty key and the one in the other
    // menu. The shortcut without a menu is listed alongside those of the active menu. The digit
    // sorts before the letters.
    EXPECT_EQ(listed(*page), (QStringList{"1:Digit", "A:TwinA", "A:TwinB", "F5:Function", "Q:Lower", "W:NoMenu"}))
        << "equal keys follow ring and position; the empty key is not listed; other menus' keys are not";
    struct Case {
        const char* key;
        const char* state;
    };
    // "E" is used in another menu only, so its cap stays free. "F" guards against matching by
    // first letter, as "F5" is assigned but "F" is not.
    for (const Case& c : {Case{"Q", "assigned"}, Case{"W", "assigned"}, Case{"A", "assigned"}, Case{"1", "assigned"},
                          Case{"E", "available"}, Case{"F", "available"}}) {
        EXPECT_EQ(capState(*page, c.key), c.state) << c.key;
    }
    EXPECT_TRUE(page->assignedKeysSection()->isVisible());
    ASSERT_EQ(page->assignmentRows().size(), 6);
    EXPECT_EQ(page->assignmentRows().first()->key(), QStringLiteral("1"));
    EXPECT_FALSE(unsavedHotkeyChanges) << "coming on screen marks nothing";
}

TEST_F(HotkeysTabTest, AReservedKeyStaysReservedWhenAlsoAssigned)
{
    // The lower-case "q" must reserve the "Q" cap. With the same key also assigned, reserved has
    // to win, because the cap can show just one state.
    model().setRunningAppsFilterHotkey(QStringLiteral("q"));
    keyed(QStringLiteral("Item"), QStringLiteral("Q"), 1, 0, mainMenu->id());
    const auto page = showPage();
    EXPECT_EQ(capState(*page, "Q"), "reserved");
    EXPECT_EQ(page->cap("Q")->toolTip(), QStringLiteral("Reserved for the filter or menu-cycle hotkey"));

    // Moving the filter to another key frees "Q", and its cap falls back to the assignment hidden
    // underneath. No reload is asked for here: the page has to follow the model itself.
    model().setRunningAppsFilterHotkey(QStringLiteral("Space"));
    EXPECT_EQ(capState(*page, "Q"), "assigned") << "the caps follow a new filter key";
    menus().setMenuCycleHotkey(QString());
    EXPECT_EQ(capState(*page, "Z"), "available") << "an empty cycle key reserves nothing";
}

TEST_F(HotkeysTabTest, WithoutTheMenusModelEveryMenusKeysAreListedAndTheCycleKeyReservesNothing)
{
    auto other = menu(QStringLiteral("Other"), 1, false);
    seed({other});
    keyed(QStringLiteral("Main"), QStringLiteral("M"), 1, 0, mainMenu->id());
    keyed(QStringLiteral("Elsewhere"), QStringLiteral("E"), 1, 1, other->id());
    // With no menus model there is neither an active menu to filter by nor a cycle key to reserve,
    // so both menus' keys are listed and "Z" becomes available.
    const auto page = showPage(false);
    EXPECT_EQ(page->reservedKeys(), (QSet<QString>{"SPACE"}));
    EXPECT_EQ(capState(*page, "Z"), "available");
    EXPECT_EQ(listed(*page), (QStringList{"E:Elsewhere", "M:Main"}));
}

TEST_F(HotkeysTabTest, AReloadKeepsTheRowsThatStillShowTheirAssignmentAndRemakesTheRest)
{
    keyed(QStringLiteral("Alpha"), QStringLiteral("A"), 1, 0, mainMenu->id());
    auto beta = keyed(QStringLiteral("Beta"), QStringLiteral("B"), 1, 1, mainMenu->id());
    auto gamma = keyed(QStringLiteral("Gamma"), QStringLiteral("C"), 1, 2, mainMenu->id());
    const auto page = showPage();
    // Keeps the old row pointers, to be compared by address with the rows after the reload.
    const QList<KeyAssignmentRow*> before = page->assignmentRows();
    ASSERT_EQ(before.size(), 3);
    // A QPointer turns null when its object is destroyed, which a raw pointer from the list could
    // not tell.
    const QPointer<KeyAssignmentRow> oldBeta = before[1];

    // The reload meets four cases at once: Alpha is untouched, Beta has a new name, Gamma has a
    // new key and Delta is new. Gamma's "0" sorts first, so Alpha's row must survive a move from
    // index 0 to 1.
    beta->setName(QStringLiteral("Beta renamed"));
    gamma->setHotkey(QStringLiteral("0"));
    ASSERT_TRUE(shortcutRepository->save(beta));
    ASSERT_TRUE(shortcutRepository->save(gamma));
    keyed(QStringLiteral("Delta"), QStringLiteral("D"), 1, 3, mainMenu->id());
    page->loadKeyAssignments(false);
    // Deferred deletions normally wait for the event loop. Sending them explicitly destroys the
    // discarded rows now, so the check on oldBeta is meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QList<KeyAssignmentRow*> after = page->assignmentRows();
    QStringList keys;
    for (const KeyAssignmentRow* row : after)
        keys << row->key();
    EXPECT_EQ(keys, (QStringList{"0", "A", "B", "D"}));
    EXPECT_EQ(after[1], before[0]) << "the unchanged row is kept";
    EXPECT_TRUE(oldBeta.isNull()) << "the renamed item's row was made anew";
    EXPECT_EQ(after[2]->nameLabel()->accessibleName(), QStringLiteral("Beta renamed"));
    // The column holds the rows in key order, a divider between each two.
    const QLayout* column = after[0]->parentWidget()->layout();
    // Four rows and three dividers make seven items, so the rows sit at 0, 2, 4 and 6. A leftover
    // divider or a row appended at the end would break this pattern.
    ASSERT_EQ(column->count(), 7);
    for (int index = 0; index < after.size(); ++index)
        EXPECT_EQ(column->itemAt(2 * index)->widget(), after[index]) << index;

    // Rows painted in other colours are made anew.
    const QPalette original = QApplication::palette();
    QPalette other = original;
    other.setColor(QPalette::WindowText, QColor(0x20, 0x40, 0x60));
    QApplication::setPalette(other);
    page->loadKeyAssignments(false);
    QApplication::setPalette(original);
    // Searches by address without touching the old row, which may already be due for deletion. Its
    // assignment has not changed, so the palette is the one reason to replace it.
    EXPECT_FALSE(page->assignmentRows().contains(after[1]));
}

TEST_F(HotkeysTabTest, RemovingTheOnlyAssignmentEmptiesTheListAndRaisesTheFlag)
{
    auto item = keyed(QStringLiteral("Item"), QStringLiteral("K"), 1, 0, mainMenu->id());
    const auto page = showPage();
    ASSERT_EQ(page->assignmentRows().size(), 1);
    // Cleared just before the click, so the count of exactly one change notice below belongs to
    // the removal.
    events.clear();

    QTest::mouseClick(page->assignmentRows().first()->removeButton(), Qt::LeftButton);
    QCoreApplication::processEvents(); // the old row goes on the next turn

    EXPECT_TRUE(page->keyAssignments().empty());
    EXPECT_FALSE(page->assignedKeysSection()->isVisible());
    EXPECT_EQ(capState(*page, "K"), "available");
    EXPECT_TRUE(unsavedHotkeyChanges);
    EXPECT_EQ(events.count(QStringLiteral("shortcutsChanged")), 1);
    // The shortcuts are fetched anew after reopening, so the check does not rest on the item
    // object held by this test.
    reopen();
    const auto stored = shortcutRepository->fetchAllShortcuts();
    // Removing an assignment clears the key but keeps the shortcut itself. The key must be absent,
    // not an empty string.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front()->hotkey(), std::nullopt) << "the cleared key reached the store";
}

TEST_F(HotkeysTabTest, NotificationsAreObservedOnlyWhileShown)
{
    const auto page = showPage();
    EXPECT_TRUE(page->isObservingNotifications());
    // The notification center is shared, so the test can post to the page without going through
    // the models.
    auto& center = notify::NotificationCenter::shared();

    keyed(QStringLiteral("Item"), QStringLiteral("J"), 1, 0, mainMenu->id());
    // The shortcut was stored after the page came up; this notice is what makes the page load it.
    // Loading and marking as unsaved are separate effects, and this notice may cause just the
    // first.
    center.post(ProgramNotifications::activeMenuChanged);
    EXPECT_EQ(listed(*page), QStringList{"J:Item"});
    EXPECT_FALSE(unsavedHotkeyChanges) << "a switch of the active menu reloads without marking";

    center.post(ProgramNotifications::shortcutsChanged);
    EXPECT_TRUE(unsavedHotkeyChanges) << "any shortcut change raises the flag, also when no key changed";

    page->hide();
    EXPECT_FALSE(page->isObservingNotifications());
    // The flag is lowered first, since it is still raised from the previous step and would mask a
    // reaction by the hidden page.
    unsavedHotkeyChanges = false;
    keyed(QStringLiteral("Hidden"), QStringLiteral("H"), 1, 1, mainMenu->id());
    center.post(ProgramNotifications::shortcutsChanged);
    EXPECT_FALSE(unsavedHotkeyChanges);
    // The hidden page keeps its old list, although the store already holds "H".
    EXPECT_EQ(listed(*page), QStringList{"J:Item"});

    // Showing must both resume observing and load again, or changes made in the meantime would
    // stay unseen. That catching up must not count as an edit.
    page->show();
    EXPECT_EQ(listed(*page), (QStringList{"H:Hidden", "J:Item"})) << "coming on screen loads again";
    EXPECT_FALSE(unsavedHotkeyChanges);
}

TEST_F(HotkeysTabTest, SwitchingTheActiveMenuShowsTheNewMenusKeys)
{
    auto other = menu(QStringLiteral("Other"), 1, false);
    seed({other});
    keyed(QStringLiteral("Main"), QStringLiteral("M"), 1, 0, mainMenu->id());
    keyed(QStringLiteral("Elsewhere"), QStringLiteral("E"), 1, 1, other->id());
    const auto page = showPage();
    // Raised beforehand to show that a menu switch does not clear the flag; the previous test
    // covers that it does not raise it.
    unsavedHotkeyChanges = true;
    // The switch is made through the repository and the page is not told directly, so the new list
    // has to arrive by notification.
    EXPECT_TRUE(menuRepository->setActiveMenu(*other));
    EXPECT_EQ(listed(*page), QStringList{"E:Elsewhere"});
    EXPECT_EQ(capState(*page, "M"), "available");
    EXPECT_TRUE(unsavedHotkeyChanges) << "the flag stays as it was";
}

TEST_F(HotkeysTabTest, EachBadgeChangeIsSavedAtOnceAndRaisesTheFlag)
{
    // Each row pairs a change made through the model with a check on the stored settings, so that
    // a change which stays in memory fails.
    struct Case {
        const char* name;
        std::function<void(SettingsViewModel&)> change;
        std::function<bool(const AppSettings&)> stored;
    };
    const Case cases[] = {
        {"size", [](SettingsViewModel& m) { m.setLaunchKeyBadgeScale(1.5); },
         [](const AppSettings& s) { return s.launchKeyBadgeScale() == 1.5; }},
        {"position", [](SettingsViewModel& m) { m.setLaunchKeyBadgePosition(LaunchKeyBadgePosition::topLeading); },
         [](const AppSettings& s) { return s.launchKeyBadgePosition() == QStringLiteral("topLeading"); }},
        {"colour", [](SettingsViewModel& m) { m.setLaunchKeyBadgeColor(QColor(10, 20, 30)); },
         [](const AppSettings& s) { return s.launchKeyBadgeColor().has_value(); }},
        {"hidden", [](SettingsViewModel& m) { m.setLaunchKeyBadgeHidden(true); },
         [](const AppSettings& s) { return s.launchKeyBadgeHidden() == true; }},
    };
    const auto page = showPage();
    for (const Case& c : cases) {
        // The row's change is applied twice. The first must give one save and raise the flag; the
        // second assigns the same value and must do neither, which requires comparing with the
        // last known value.
        events.clear();
        unsavedHotkeyChanges = false;
        c.change(model());
        EXPECT_EQ(saves(), 1) << c.name;
        EXPECT_TRUE(unsavedHotkeyChanges) << c.name;
        EXPECT_TRUE(c.stored(*storedSettings())) << c.name;

        events.clear();
        unsavedHotkeyChanges = false;
        c.change(model());
        EXPECT_EQ(saves(), 0) << c.name << ": assigning the same value again is no change";
        EXPECT_FALSE(unsavedHotkeyChanges) << c.name;
    }
    // The "hidden" row comes last in the table, so badges are hidden here, and the slider step
    // below tests saving in that state.
    EXPECT_TRUE(model().launchKeyBadgeHidden());
    events.clear();
    page->badgeSizeSlider()->slider()->setValue(page->badgeSizeSlider()->slider()->value() + 1);
    EXPECT_EQ(saves(), 1) << "also while badges are hidden";
}

TEST_F(HotkeysTabTest, BadgeValuesFoundOnShowingOrChangedWhileHiddenSaveNothing)
{
    // Changed before any page exists. The page must take 1.25 as its starting value instead of
    // treating it as an edit. The record is never cleared in this test, so each later zero covers
    // everything so far.
    model().setLaunchKeyBadgeScale(1.25);
    const auto page = showPage();
    EXPECT_EQ(saves(), 0);
    EXPECT_FALSE(unsavedHotkeyChanges);
    page->hide();
    model().setLaunchKeyBadgeScale(1.5);
    EXPECT_EQ(saves(), 0);
    EXPECT_FALSE(unsavedHotkeyChanges);
    page->show();
    // The value went from 1.25 to 1.5 while the page was hidden. Showing must refresh the value it
    // compares with; against a stale 1.25, this assignment would look like a change and be saved.
    model().setLaunchKeyBadgeScale(1.5);
    EXPECT_EQ(saves(), 0) << "the value found on showing again is no change";
}

TEST_F(HotkeysTabTest, BadgeControlsShowTheModelAndWriteIt)
{
    const auto page = showPage();
    struct SizeCase {
        double value;
        const char* text;
    };
    for (const SizeCase& c :
         {SizeCase{0.5, "50%"}, SizeCase{0.75, "75%"}, SizeCase{2.0, "200%"}, SizeCase{3.5, "350%"}}) {
        model().setLaunchKeyBadgeScale(c.value);
        EXPECT_EQ(page->badgeSizeLabel()->text(), QString::fromUtf8(c.text));
    }
    // The slider cannot represent 3.5, but showing it at its limit must not write that limit back
    // into the model.
    EXPECT_EQ(model().launchKeyBadgeScale(), 3.5) << "a value beyond the range stays as imported";

    // Returns to a value within the range, so one key step has a known result: 1.0 + 0.05 = 1.05,
    // shown as 105%.
    model().setLaunchKeyBadgeScale(1.0);
    QSlider* slider = page->badgeSizeSlider()->slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(model().launchKeyBadgeScale(), 1.05) << "one step is 0.05";
    EXPECT_EQ(page->badgeSizeLabel()->text(), QStringLiteral("105%"));

    HoverPicker* position = page->positionPicker();
    QStringList titles;
    for (int i = 0; i < position->count(); ++i)
        titles << position->itemText(i);
    EXPECT_EQ(titles,
              (QStringList{"Bottom Left", "Bottom Center", "Bottom Right", "Top Left", "Top Center", "Top Right"}));
    // Index 5 is the last title, "Top Right", which the model calls topTrailing. The reverse
    // direction is checked next, with bottomLeading shown as "Bottom Left".
    emit position->activated(5);
    EXPECT_EQ(model().launchKeyBadgePosition(), LaunchKeyBadgePosition::topTrailing);
    model().setLaunchKeyBadgePosition(LaunchKeyBadgePosition::bottomLeading);
    EXPECT_EQ(position->currentText(), QStringLiteral("Bottom Left"));

    EXPECT_TRUE(page->badgeColorField()->showDefaultOption()) << "the badge colour offers Default";
    // Emitting the signal by hand takes the place of a choice in the colour picker, so the test
    // covers the link from the field to the model.
    emit page->badgeColorField()->colorPicked(QColor(Qt::green));
    EXPECT_EQ(model().launchKeyBadgeColor(), QColor(Qt::green));

    QTest::mouseClick(page->hideBadgesSwitch(), Qt::LeftButton);
    EXPECT_TRUE(model().launchKeyBadgeHidden());
}

TEST_F(HotkeysTabTest, HiddenBadgesDimPositionAndColourButNotTheSize)
{
    const auto page = showPage();
    // A missing effect and a disabled one both count as full opacity, so the page may either
    // remove the effect or just switch it off.
    auto opacity = [](QWidget* row) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
        return effect && effect->isEnabled() ? effect->opacity() : 1.0;
    };
    EXPECT_TRUE(page->positionRow()->isEnabled());
    EXPECT_EQ(opacity(page->positionRow()), 1.0);

    model().setLaunchKeyBadgeHidden(true);
    // Dimming alone would leave the controls usable, so the enabled state is checked as well as
    // the 0.4 opacity.
    EXPECT_FALSE(page->positionPicker()->isEnabled());
    EXPECT_FALSE(page->badgeColorField()->isEnabled());
    EXPECT_DOUBLE_EQ(opacity(page->positionRow()), 0.4);
    EXPECT_DOUBLE_EQ(opacity(page->badgeColorRow()), 0.4);
    EXPECT_TRUE(page->badgeSizeSlider()->slider()->isEnabled());
    // The hide switch has to stay enabled while badges are hidden, or the user could not turn them
    // back on from this page.
    EXPECT_TRUE(page->hideBadgesSwitch()->isEnabled());

    model().setLaunchKeyBadgeHidden(false);
    EXPECT_TRUE(page->positionPicker()->isEnabled());
    EXPECT_EQ(opacity(page->badgeColorRow()), 1.0);
}

} // namespace
