// The Menus page over the real menus model and store, offscreen: the rows it shows, selecting,
// adding, renaming and deleting menus through them (what is stored and what is posted), the
// direct-launch and cycle keys, rows kept across reloads, keyboard operation, accessible names,
// and a render for people to look at.
#include "SettingsPageFixture.h"

#include "components/RevealTransition.h"
#include "settings/menus/FilledPanel.h"
#include "settings/menus/MenuRowView.h"
#include "settings/menus/MenusTabView.h"
#include "settings/menus/TintedButton.h"
#include "settings/shortcuts/FilterHotkeyRecorderView.h"
#include "settings/shortcuts/HotkeyRecorderView.h"

#include "QtPrinters.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace quorbi;

namespace {

// A stored menu as the file holds it, read with a connection of the test's own.
struct StoredMenu {
    QString name;
    // The ZINDEX column, which orders the menus and identifies them in the hotkey callback. It is
    // separate from the row's primary key.
    qint64 index = 0;
    bool active = false;
    QVariant hotkey; // invalid for NULL

    // The hotkey is compared as a QVariant, so a NULL column and a stored empty text count as
    // different. The clearing cases depend on that difference.
    bool operator==(const StoredMenu&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison prints
// readable menus, such as "Main Menu#0 active hotkey" followed by the key, instead of raw bytes.
void PrintTo(const StoredMenu& menu, std::ostream* os)
{
    *os << menu.name.toStdString() << "#" << menu.index << (menu.active ? " active" : "") << " hotkey ";
    PrintTo(menu.hotkey, os);
}

// The expected hotkey of a menu whose column is NULL: an invalid QVariant, not one holding an
// empty string.
QVariant none()
{
    return {};
}

// Shared ground for all the tests here. A test seeds the store, calls open() to build the page,
// acts on its widgets or on the model, and then compares three things: what the rows show, what
// the file holds and what was posted or called back. Seeding comes before open(), because the page
// reads the menus when it appears.
class MenusTabTest : public SettingsPageTest {
protected:
    MenusTabTest() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"))); }
    // The page goes first, while the recording lists below and everything the base fixture owns
    // still exist. Left to member destruction, it would outlive both lists, which are declared
    // after it and which the callbacks write to.
    ~MenusTabTest() override { page.reset(); }

    // Main Menu (active), Work with ⌃K, Play.
    void seedThreeMenus()
    {
        // Indexes 0, 1 and 2 match the display order, so the tests can use the same number as a
        // position in rows() and in storedMenus().
        seed({menu(QStringLiteral("Main Menu"), 0, true), menu(QStringLiteral("Work"), 1, false, QStringLiteral("⌃K")),
              menu(QStringLiteral("Play"), 2, false)});
    }

    // Installs the callbacks before the page exists, so that a call made while it is being built
    // is recorded too. The events are cleared at the end, and tests count only what they cause
    // themselves. The two registration lists are not cleared, so a test that wants them empty does
    // so after this call.
    MenusTabView& open()
    {
        menus().onMenuHotkeyChanged = [this](std::int64_t index, const std::optional<QString>& key) {
            hotkeyRegistrations << QStringLiteral("%1:%2").arg(index).arg(key.value_or(QStringLiteral("<none>")));
        };
        menus().onMenuCycleHotkeyChanged = [this](const QString& key) { cycleRegistrations << key; };
        page = std::make_unique<MenusTabView>(pageContext());
        page->resize(670, 448);
        page->show();
        events.clear();
        return *page;
    }

    // Reads the labels rather than the model, so a row that failed to refresh shows up as a wrong
    // name.
    QStringList rowNames() const
    {
        QStringList names;
        for (const MenuRowView* row : page->rows())
            names << row->nameLabel()->text();
        return names;
    }
    // Returns a list instead of a single name so that two marked rows, or none, fail the
    // comparison.
    QStringList activeRows() const
    {
        QStringList names;
        for (const MenuRowView* row : page->rows()) {
            if (row->state().isActive)
                names << row->nameLabel()->text();
        }
        return names;
    }
    // Looks a row up by the text it shows, so after a rename the new name is needed. The first
    // match wins. A miss is recorded as a failure here, with the name, and gives null.
    MenuRowView* rowNamed(const QString& name) const
    {
        for (MenuRowView* row : page->rows()) {
            if (row->nameLabel()->text() == name)
                return row;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return nullptr;
    }

    // Reads the menus from the file, not through the model, so it sees only what was really saved.
    // The result is in index order: after seedThreeMenus(), at(1) is Work and at(2) is Play.
    std::vector<StoredMenu> storedMenus()
    {
        std::vector<StoredMenu> stored;
        // Tries primary keys one by one, up to a bound well above the handful of menus a test
        // makes.
        for (int pk = 1; pk <= 40; ++pk) {
            const auto row = file().row(QStringLiteral("ZMENU"), pk);
            // A key without a row is skipped rather than ending the scan, since a deleted menu
            // leaves a gap before later ones.
            if (row.empty())
                continue;
            stored.push_back({row.at(QStringLiteral("ZNAME")).toString(), row.at(QStringLiteral("ZINDEX")).toLongLong(),
                              row.at(QStringLiteral("ZISACTIVE")).toLongLong() == 1,
                              row.at(QStringLiteral("ZHOTKEY"))});
        }
        // Primary keys need not follow the menu order, so the rows are sorted by index before
        // tests address them by position.
        std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
        return stored;
    }
    // The cycle key in the first settings record found under keys 1 to 5. The result is an invalid
    // QVariant if there is no such value, which differs from a stored empty text.
    QVariant storedCycleKey()
    {
        for (int pk = 1; pk <= 5; ++pk) {
            const auto value = file().value(QStringLiteral("ZAPPSETTINGS"), QStringLiteral("ZMENUCYCLEHOTKEY"), pk);
            if (value)
                return *value;
        }
        return {};
    }
    // Counts entries equal to the whole name, not those that merely contain it.
    int eventCount(const QString& name) const { return static_cast<int>(events.count(name)); }

    // Delivers the enter event straight to the widget, so hovering does not depend on where the
    // real pointer is. Nothing sends the matching leave event; tests that need it send their own.
    static void hover(QWidget* widget)
    {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(widget, &enter);
    }
    // Aims near the top left corner instead of the centre, which is where QTest clicks by default.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, 3)); }
    // A chord through the field as a recording commits it.
    static void record(KeyChordRecorderField* field, const QString& chord)
    {
        // Both steps are needed: the start and the end of a recording are reported separately, and
        // tests expect recordingStarted followed by recordingEnded.
        field->startRecording();
        field->handleDetectedHotkey(chord);
    }

    // Null until open() is called.
    std::unique_ptr<MenusTabView> page;
    // One "index:key" entry per callback, in call order, for example "2:⌥⇧P".
    QStringList hotkeyRegistrations;
    QStringList cycleRegistrations;
};

// Nothing is seeded here, so the one menu and the cycle key come from opening the page itself. The
// check against the file shows that the default menu was saved and not just displayed.
TEST_F(MenusTabTest, FirstAppearanceOnAnEmptyStoreShowsTheMainMenuActiveWithoutDelete)
{
    open();

    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("Main Menu")});
    EXPECT_EQ(activeRows(), QStringList{QStringLiteral("Main Menu")});
    MenuRowView* row = rowNamed(QStringLiteral("Main Menu"));
    EXPECT_FALSE(row->state().canDelete);
    EXPECT_EQ(storedMenus(), (std::vector<StoredMenu>{{QStringLiteral("Main Menu"), 0, true, none()}}));
    // The settings record made with the defaults holds "Z".
    EXPECT_EQ(page->cycleRecorder()->hotkeyString(), QStringLiteral("Z"));
}

TEST_F(MenusTabTest, TheMainMenuRowOffersNothingEvenWithAHotkey)
{
    // The Main Menu gets a key on purpose: the empty key caps below then come from it being the
    // Main Menu, not from having no key. Work serves as the ordinary row to compare with.
    seed({menu(QStringLiteral("Main Menu"), 0, true, QStringLiteral("⌃M")), menu(QStringLiteral("Work"), 1, false)});
    open();
    MenuRowView* main = rowNamed(QStringLiteral("Main Menu"));
    MenuRowView* work = rowNamed(QStringLiteral("Work"));

    hover(main);
    hover(work);

    // Confirms that the hover arrived, so the hidden buttons below cannot be explained by a missed
    // event.
    EXPECT_TRUE(main->isHovering());
    EXPECT_FALSE(main->keyboardButton()->isVisibleTo(main));
    EXPECT_FALSE(main->renameButton()->isVisibleTo(main));
    EXPECT_FALSE(main->deleteButton()->isVisibleTo(main));
    EXPECT_TRUE(main->shownKeyCaps().isEmpty());
    main->toggleExpanded();
    // Half a second is longer than the unfolding takes, so an editor that was going to appear
    // would be there by now.
    advanceAnimations(0.5);
    EXPECT_FALSE(main->editor()->isVisibleTo(main));

    EXPECT_TRUE(work->keyboardButton()->isVisibleTo(work));
    EXPECT_TRUE(work->renameButton()->isVisibleTo(work));
    EXPECT_TRUE(work->deleteButton()->isVisibleTo(work));
}

TEST_F(MenusTabTest, TheButtonsComeAndGoWithThePointer)
{
    seedThreeMenus();
    open();
    // Focus inside the row also keeps its buttons up, and Qt gives widgets keyboard focus only in
    // an active window. Without this step the check after the leave event would prove nothing
    // about focus.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    MenuRowView* work = rowNamed(QStringLiteral("Work"));
    EXPECT_FALSE(work->deleteButton()->isVisible());

    hover(work);
    EXPECT_TRUE(work->deleteButton()->isVisible());
    // A click on a button leaves no focus behind that would keep the buttons up.
    click(work->keyboardButton());
    advanceAnimations(0.3);

    // Sent by hand for the same reason as in hover(): the real pointer never entered the row.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(work, &leave);
    EXPECT_FALSE(work->isHovering());
    EXPECT_FALSE(work->deleteButton()->isVisible());
    EXPECT_FALSE(work->keyboardButton()->isVisible());
    // The click unfolded the editor, and leaving the row hides the buttons but does not fold it.
    EXPECT_TRUE(work->editor()->isVisible());
}

// One way of selecting a row, with the active menu expected afterwards.
struct SelectCase {
    const char* name;
    const char* row;
    bool byKeyboard;
    const char* active;
    // Expected number of activeMenuChanged notifications: 0 when the row was already active,
    // otherwise 1.
    int posted;
};

class SelectingAMenu : public MenusTabTest, public ::testing::WithParamInterface<SelectCase> { };

TEST_P(SelectingAMenu, MovesTheActiveMarkOnlyForAnInactiveRow)
{
    const SelectCase& c = GetParam();
    seedThreeMenus();
    open();
    // Taken before the click so that the case which changes nothing can be compared with the whole
    // stored list, not just the active flag.
    const std::vector<StoredMenu> before = storedMenus();
    MenuRowView* row = rowNamed(QString::fromUtf8(c.row));

    if (c.byKeyboard) {
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Space);
    } else {
        click(row);
    }

    const QString active = QString::fromUtf8(c.active);
    EXPECT_EQ(activeRows(), QStringList{active});
    EXPECT_EQ(eventCount(QStringLiteral("activeMenuChanged")), c.posted);
    QStringList storedActive;
    // Collects every menu marked active in the file. Selecting Work must also clear the mark on
    // Main Menu, or the list would hold two names.
    for (const StoredMenu& stored : storedMenus()) {
        if (stored.active)
            storedActive << stored.name;
    }
    EXPECT_EQ(storedActive, QStringList{active});
    // Selecting must update the row widget in place. A rebuilt row would show the same name but
    // have another address.
    EXPECT_EQ(rowNamed(QString::fromUtf8(c.row)), row);
    if (c.posted == 0) {
        EXPECT_EQ(storedMenus(), before);
    }
    // The catalogue follows the notification on the next event-loop turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(catalogue().activeMenu()->name(), active);
}

INSTANTIATE_TEST_SUITE_P(Rows, SelectingAMenu,
                         ::testing::Values(SelectCase{"click on the active row does nothing", "Main Menu", false,
                                                      "Main Menu", 0},
                                           SelectCase{"click on an inactive row selects it", "Work", false, "Work", 1},
                                           SelectCase{"Space on an inactive row selects it", "Play", true, "Play", 1}));

TEST_F(MenusTabTest, AddMenuAppendsTheNextNumberedMenu)
{
    seedThreeMenus();
    open();
    // Ring and slot counts are taken first because the seeded menus may bring their own; only the
    // growth is checked.
    const int ringsBefore = file().rowCount(QStringLiteral("ZRING"));
    const int slotsBefore = file().rowCount(QStringLiteral("ZSHORTCUT"));

    click(page->addMenuButton());

    EXPECT_EQ(rowNames(),
              (QStringList{QStringLiteral("Main Menu"), QStringLiteral("Work"), QStringLiteral("Play"),
                           QStringLiteral("Menu 4")}));
    EXPECT_EQ(activeRows(), QStringList{QStringLiteral("Main Menu")});
    // With indexes 0, 1 and 2 in use, the new menu is stored last with index 3 and no key. It does
    // not become active.
    EXPECT_EQ(storedMenus().back(), (StoredMenu{QStringLiteral("Menu 4"), 3, false, none()}));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), ringsBefore + 1);
    // The new menu comes with one ring, and that ring with eight shortcut slots.
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSHORTCUT")), slotsBefore + 8);
    EXPECT_EQ(eventCount(QStringLiteral("ringConfigurationChanged")), 1);
    EXPECT_TRUE(rowNamed(QStringLiteral("Menu 4"))->state().canDelete);
}

// One answer to the delete dialog, with the rows and the active menu expected afterwards.
struct DeleteCase {
    const char* name;
    const char* active; // selected before the delete
    const char* deleted;
    // This is the position in the dialog's button list, where Cancel comes first.
    int answer; // 0 Cancel, 1 Delete
    std::vector<const char*> rows;
    const char* activeAfter;
    // Counts only notifications from the delete, since the ones from selecting the active menu are
    // cleared beforehand.
    int activePosted;
};

class DeletingAMenu : public MenusTabTest, public ::testing::WithParamInterface<DeleteCase> { };

TEST_P(DeletingAMenu, AsksThenDeletesAndMovesTheActiveMarkWhenNeeded)
{
    const DeleteCase& c = GetParam();
    seedThreeMenus();
    open();
    // Makes the wanted menu active through the page. For Main Menu this is a click on the row
    // already active, which changes nothing.
    click(rowNamed(QString::fromUtf8(c.active)));
    // Selecting Work posts an activeMenuChanged of its own, which would otherwise be added to the
    // count for the delete.
    events.clear();
    // The answer has to be in place before the click that opens the dialog.
    alerts.answer(c.answer);
    const QString deleted = QString::fromUtf8(c.deleted);
    // A QPointer turns null when its widget is destroyed, which lets the end of the test ask
    // whether the row is gone without touching freed memory.
    QPointer<MenuRowView> row = rowNamed(deleted);

    hover(row);
    click(row->deleteButton());
    // A row released with deleteLater() stays alive until its DeferredDelete event is handled.
    // Sending those events now makes the row.isNull() check below meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_FALSE(alerts.shown().isEmpty());
    const auto& shown = alerts.shown().back();
    EXPECT_EQ(shown.alert.messageText, QStringLiteral("Delete ") + deleted + QStringLiteral("?"));
    EXPECT_EQ(shown.alert.informativeText,
              QStringLiteral("This will permanently delete ") + deleted
                  + QStringLiteral(" and all its rings and shortcuts. This action cannot be undone."));
    EXPECT_EQ(shown.alert.buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Delete")}));
    EXPECT_EQ(shown.alert.cancelButton, 0);
    EXPECT_EQ(shown.alert.destructiveButton, 1);
    QStringList rows;
    for (const char* name : c.rows)
        rows << QString::fromUtf8(name);
    EXPECT_EQ(rowNames(), rows);
    EXPECT_EQ(activeRows(), QStringList{QString::fromUtf8(c.activeAfter)});
    EXPECT_EQ(eventCount(QStringLiteral("activeMenuChanged")), c.activePosted);
    // Deleting a menu takes its rings along, so a confirmed delete posts exactly one ring change,
    // and Cancel posts none.
    EXPECT_EQ(eventCount(QStringLiteral("ringConfigurationChanged")), c.answer == 1 ? 1 : 0);
    EXPECT_EQ(static_cast<qsizetype>(storedMenus().size()), rows.size());
    // The deleted menu's row is gone; a kept row closed its dialog.
    EXPECT_EQ(row.isNull(), c.answer == 1);
    if (row) {
        EXPECT_FALSE(row->isShowingDeleteConfirmation());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeletingAMenu,
    ::testing::Values(
        DeleteCase{"the active menu: the first other becomes active",
                   "Work",
                   "Work",
                   1,
                   {"Main Menu", "Play"},
                   "Main Menu",
                   1},
        DeleteCase{"an inactive menu: the mark stays", "Main Menu", "Play", 1, {"Main Menu", "Work"}, "Main Menu", 0},
        DeleteCase{"an inactive menu while another is active", "Work", "Play", 1, {"Main Menu", "Work"}, "Work", 0},
        DeleteCase{"Cancel deletes nothing", "Work", "Work", 0, {"Main Menu", "Work", "Play"}, "Work", 0}));

// The shell's hot keys follow the menus through the model's callback, which the settings window
// hands to the coordinator: a deleted menu's key is released, and a menu added afterwards takes a
// fresh index rather than the deleted menu's, whose key is still in the list of another.
TEST_F(MenusTabTest, ADeletedMenusHotkeyIsReleasedAndItsIndexIsNotReused)
{
    seedThreeMenus();
    open();
    alerts.answer(1);

    // Work has index 1 and the key ⌃K. The scripted answer is already set, so the delete is
    // through before Add Menu is clicked.
    rowNamed(QStringLiteral("Work"))->requestDelete();
    click(page->addMenuButton());

    // The single entry is the release for index 1. Adding the new menu reports nothing, as it has
    // no key.
    EXPECT_EQ(hotkeyRegistrations, QStringList{QStringLiteral("1:<none>")});
    QList<qint64> indexes;
    for (const StoredMenu& stored : storedMenus())
        indexes << stored.index;
    // Index 1 stays unused: the highest index left is Play's 2, so the new menu gets 3.
    EXPECT_EQ(indexes, (QList<qint64>{0, 2, 3}));
    // The name follows the number of menus, not the index: two were left, so this one is the
    // third. Here both happen to give 3.
    EXPECT_EQ(rowNames().back(), QStringLiteral("Menu 3"));
}

// One reply to the rename prompt, with the name expected in the file afterwards.
struct RenameCase {
    const char* name;
    std::optional<const char*> typed; // none: Cancel
    const char* stored;
};

class RenamingAMenu : public MenusTabTest, public ::testing::WithParamInterface<RenameCase> { };

TEST_P(RenamingAMenu, PassesTheTypedNameOnAsItIs)
{
    const RenameCase& c = GetParam();
    seedThreeMenus();
    open();
    MenuRowView* row = rowNamed(QStringLiteral("Work"));
    // An empty text and a cancelled prompt are different answers, passed as an empty string and as
    // nullopt, though both leave the name as it was.
    alerts.answerPrompt(c.typed ? std::optional<QString>(QString::fromUtf8(*c.typed)) : std::nullopt);

    hover(row);
    click(row->renameButton());

    ASSERT_FALSE(alerts.shown().isEmpty());
    const auto& shown = alerts.shown().back();
    EXPECT_EQ(shown.kind, ScriptedAlertPresenter::Kind::prompt);
    EXPECT_EQ(shown.alert.messageText, QStringLiteral("Rename Menu"));
    EXPECT_EQ(shown.alert.informativeText, QStringLiteral("Enter a new name for this menu"));
    EXPECT_EQ(shown.placeholder, QStringLiteral("Menu name"));
    // The prompt starts out with the current name, so the user edits it instead of typing it anew.
    EXPECT_EQ(shown.promptText, QStringLiteral("Work"));
    // The order is the reverse of the delete dialog: here the action comes first and Cancel
    // second.
    EXPECT_EQ(shown.alert.buttons, (QStringList{QStringLiteral("Rename"), QStringLiteral("Cancel")}));
    const QString stored = QString::fromUtf8(c.stored);
    EXPECT_EQ(storedMenus().at(1).name, stored);
    EXPECT_EQ(row->nameLabel()->text(), stored);
    // The same widget must still stand at its position, renamed in place rather than replaced.
    EXPECT_EQ(page->rows().at(1), row);
    EXPECT_FALSE(row->isShowingRenameDialog());
}

INSTANTIATE_TEST_SUITE_P(Rows, RenamingAMenu,
                         ::testing::Values(RenameCase{"a new name", "Projects", "Projects"},
                                           RenameCase{"blanks only go through unchanged", "   ", "   "},
                                           RenameCase{"an untrimmed name stays untrimmed", " Deep Work ",
                                                      " Deep Work "},
                                           RenameCase{"an empty name changes nothing", "", "Work"},
                                           RenameCase{"Cancel changes nothing", std::nullopt, "Work"}));

// Two rows are put into different states, one unfolded and one with an open dialog. Reloads then
// run underneath them, and both the widgets and their states must survive.
TEST_F(MenusTabTest, RowsKeepTheirOwnStateAcrossReloads)
{
    seedThreeMenus();
    open();
    MenuRowView* work = rowNamed(QStringLiteral("Work"));
    MenuRowView* play = rowNamed(QStringLiteral("Play"));
    work->toggleExpanded();
    advanceAnimations(0.3);
    // Leaves the dialog open without an answer, so that the reloads below happen while it is
    // showing.
    alerts.holdOpened(true);
    play->requestDelete();
    ASSERT_TRUE(play->isShowingDeleteConfirmation());

    // Reloads from elsewhere: a rename in another row, a new menu, a plain reload.
    menus().renameMenu(menus().menus().front(), QStringLiteral("Home"));
    click(page->addMenuButton());
    menus().loadMenus();

    // Compares addresses: equal names alone would not show that the row was kept, and a new widget
    // would have lost its unfolded state.
    EXPECT_EQ(rowNamed(QStringLiteral("Work")), work);
    EXPECT_EQ(rowNamed(QStringLiteral("Play")), play);
    EXPECT_TRUE(work->isExpanded());
    EXPECT_TRUE(work->editor()->isVisibleTo(work));
    EXPECT_TRUE(play->isShowingDeleteConfirmation());

    // The dialog still acts on its menu.
    ASSERT_TRUE(alerts.answerOpened(1));
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("Home"), QStringLiteral("Work"), QStringLiteral("Menu 4")}));
}

TEST_F(MenusTabTest, ADialogAnsweredAfterItsMenuWentElsewhereDoesNothing)
{
    seedThreeMenus();
    open();
    alerts.holdOpened(true);
    rowNamed(QStringLiteral("Play"))->requestDelete();
    // Play is at position 2. It is deleted through the model, as another part of the program would
    // do it, while its own dialog is still open.
    menus().deleteMenu(menus().menus().at(2));
    // Destroys the row widget now, so that the answer below arrives after both the menu and its
    // row are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    events.clear();

    // True means that the dialog was still there to be answered. What matters is that its answer
    // has no effect.
    EXPECT_TRUE(alerts.answerOpened(1));

    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("Main Menu"), QStringLiteral("Work")}));
    // The complete list is checked, not one name, so a late answer may not post anything at all.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MenusTabTest, TheHotkeyEditorUnfoldsAndFoldsOverTwoTenthsOfASecond)
{
    seedThreeMenus();
    open();
    MenuRowView* work = rowNamed(QStringLiteral("Work"));
    hover(work);
    ASSERT_FALSE(work->editor()->isVisible());

    click(work->keyboardButton());
    EXPECT_TRUE(work->isExpanded());
    EXPECT_TRUE(work->keyboardButton()->isLit());
    EXPECT_DOUBLE_EQ(work->keyboardButton()->fillOpacity(), 0.3);
    EXPECT_TRUE(work->editorTransition()->isRunning());
    // Half of the 0.2 seconds: the transition must still be running. The next step brings the
    // total to 0.21, just past the end.
    advanceAnimations(0.1);
    EXPECT_TRUE(work->editorTransition()->isRunning());
    advanceAnimations(0.11);
    EXPECT_FALSE(work->editorTransition()->isRunning());
    EXPECT_TRUE(work->editor()->isVisible());

    click(work->keyboardButton());
    EXPECT_FALSE(work->isExpanded());
    EXPECT_TRUE(work->editorTransition()->isRunning());
    advanceAnimations(0.21);
    EXPECT_FALSE(work->editorTransition()->isRunning());
    // The editor is hidden once folding has finished, which is why the check comes after the
    // animation has been advanced.
    EXPECT_FALSE(work->editor()->isVisible());

    // The editor stays unfolded when the pointer leaves.
    click(work->keyboardButton());
    advanceAnimations(0.21);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(work, &leave);
    EXPECT_TRUE(work->editor()->isVisible());
    EXPECT_FALSE(work->keyboardButton()->isVisible());
}

// A stored hotkey, with the caps the row draws for it.
struct KeyCapCase {
    const char* name;
    std::optional<const char*> hotkey;
    std::vector<const char*> caps;
};

class KeyCaps : public MenusTabTest, public ::testing::WithParamInterface<KeyCapCase> { };

// Caps are split by character and not by key, so "⌥Space" gives six caps: the modifier and the
// five letters. A missing key and an empty one both give no caps and an empty field.
TEST_P(KeyCaps, ShowOneCharacterEachAndTheFieldShowsTheStoredKey)
{
    const KeyCapCase& c = GetParam();
    const std::optional<QString> hotkey =
        c.hotkey ? std::optional<QString>(QString::fromUtf8(*c.hotkey)) : std::nullopt;
    seed({menu(QStringLiteral("Main Menu"), 0, true), menu(QStringLiteral("Work"), 1, false, hotkey)});
    open();
    MenuRowView* work = rowNamed(QStringLiteral("Work"));

    QStringList caps;
    for (const char* cap : c.caps)
        caps << QString::fromUtf8(cap);
    EXPECT_EQ(work->shownKeyCaps(), caps);
    EXPECT_EQ(work->recorder()->hotkeyString(), hotkey.value_or(QString()));
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyCaps,
                         ::testing::Values(KeyCapCase{"a named key", "⌥Space", {"⌥", "S", "p", "a", "c", "e"}},
                                           KeyCapCase{"a chord", "⌃⇧K", {"⌃", "⇧", "K"}},
                                           KeyCapCase{"a cleared key", "", {}},
                                           KeyCapCase{"no key", std::nullopt, {}}));

// One key recorded or cleared in a row's field, with the value expected in the file and the
// callbacks expected from the model.
struct DirectKeyCase {
    const char* name;
    const char* row;
    std::optional<const char*> cycleKey; // none: the record has none ("z" is shown)
    const char* chord; // empty: the trash button
    std::optional<const char*> stored; // none: NULL in the file
    // Expected "index:key" entries. An empty list together with a chord means that the field
    // refused it.
    std::vector<const char*> registered;
};

class RecordingADirectLaunchKey : public MenusTabTest, public ::testing::WithParamInterface<DirectKeyCase> { };

TEST_P(RecordingADirectLaunchKey, StoresWhatTheFieldAccepts)
{
    const DirectKeyCase& c = GetParam();
    seedThreeMenus();
    // The cycle key is saved before open(), so the page has it from the start and the row knows
    // which key to refuse.
    if (c.cycleKey) {
        settings()->setMenuCycleHotkey(QString::fromUtf8(*c.cycleKey));
        ASSERT_TRUE(context().save());
    }
    open();
    hotkeyRegistrations.clear();
    MenuRowView* row = rowNamed(QString::fromUtf8(c.row));
    row->toggleExpanded();
    // Position of the row in storedMenus(): the cases use just Work, at 1, and Play, at 2.
    const std::size_t index = QString::fromUtf8(c.row) == QStringLiteral("Work") ? 1 : 2;
    const QString chord = QString::fromUtf8(c.chord);

    if (chord.isEmpty())
        row->recorder()->clearHotkey();
    else
        record(row->recorder(), chord);

    const QVariant stored = storedMenus().at(index).hotkey;
    // A refused chord must leave the column NULL, whereas clearing writes an empty text. Comparing
    // QVariants keeps the two apart.
    EXPECT_EQ(stored, c.stored ? QVariant(QString::fromUtf8(*c.stored)) : QVariant());
    QStringList registered;
    for (const char* text : c.registered)
        registered << QString::fromUtf8(text);
    EXPECT_EQ(hotkeyRegistrations, registered);
    // toString() turns NULL into an empty string, so the field of a menu without a key is expected
    // to be empty.
    EXPECT_EQ(row->recorder()->hotkeyString(), stored.toString());
    EXPECT_EQ(row->shownKeyCaps(), MenuRowView::hotkeyCharacters(stored.toString()));
    // Derived from the case: "⌥Space" with no registration counts as refused, while clearing never
    // does, because its chord is empty.
    const bool refused = !chord.isEmpty() && registered.isEmpty();
    EXPECT_EQ(row->recorder()->showsValidationError(), refused);
    if (refused) {
        EXPECT_EQ(row->recorder()->validationErrorMessage(), QStringLiteral("This hotkey is already in use"));
    }
    // The window's recording callbacks reach the row's field unchanged.
    if (!chord.isEmpty()) {
        // filter() keeps entries containing "recording", so other notifications do not matter. A
        // refused chord also ends its recording, and both entries are expected there too.
        EXPECT_EQ(events.filter(QStringLiteral("recording")),
                  (QStringList{QStringLiteral("recordingStarted"), QStringLiteral("recordingEnded")}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RecordingADirectLaunchKey,
    ::testing::Values(DirectKeyCase{"a new chord is stored", "Play", std::nullopt, "⌥⇧P", "⌥⇧P", {"2:⌥⇧P"}},
                      DirectKeyCase{"another menu's key is not refused", "Play", std::nullopt, "⌃K", "⌃K", {"2:⌃K"}},
                      DirectKeyCase{"the main hot key is refused", "Play", std::nullopt, "⌥Space", std::nullopt, {}},
                      DirectKeyCase{"the cycle key is refused", "Play", "⌘Y", "⌘Y", std::nullopt, {}},
                      DirectKeyCase{"an empty cycle key refuses nothing", "Play", "", "⌘Y", "⌘Y", {"2:⌘Y"}},
                      DirectKeyCase{"clearing stores the empty text", "Work", std::nullopt, "", "", {"1:"}}));

TEST_F(MenusTabTest, TheDirectLaunchFieldRefusesTheMainHotkeyAndANonEmptyCycleKeyOnly)
{
    seedThreeMenus();
    open();
    MenuRowView* play = rowNamed(QStringLiteral("Play"));

    // The main hot key comes first and the cycle key second. Work's ⌃K is absent, since another
    // menu's key may be used again.
    EXPECT_EQ(play->existingHotkeys(), (QStringList{QStringLiteral("⌥Space"), QStringLiteral("Z")}));
    EXPECT_EQ(play->recorder()->existingHotkeys(), play->existingHotkeys());
    model().setGlobalHotkey(QString());
    menus().setMenuCycleHotkey(QString());
    // The two keys are treated differently when empty: the main one stays in the list as an empty
    // string, the cycle key is left out. That leaves one entry.
    EXPECT_EQ(play->recorder()->existingHotkeys(), QStringList{QString()});
}

// One key recorded or cleared in the cycle field, with the value expected in the settings record
// and the callbacks expected.
struct CycleKeyCase {
    const char* name;
    const char* key; // empty: the trash button
    const char* stored;
    // An empty list means that the key was refused. A list holding one empty text means that it
    // was cleared and that this was reported.
    std::vector<const char*> told;
};

class RecordingTheCycleKey : public MenusTabTest, public ::testing::WithParamInterface<CycleKeyCase> { };

TEST_P(RecordingTheCycleKey, StoresItInTheSettingsRecord)
{
    const CycleKeyCase& c = GetParam();
    // A known earlier key makes a refusal visible: after "⌥Space" the file, the model and the
    // field must all still hold Q.
    settings()->setMenuCycleHotkey(QStringLiteral("Q"));
    ASSERT_TRUE(context().save());
    open();
    // Drops whatever opening the page reported, leaving only the callbacks caused by the field.
    cycleRegistrations.clear();
    FilterHotkeyRecorderView* field = page->cycleRecorder();
    ASSERT_EQ(field->hotkeyString(), QStringLiteral("Q"));
    const QString key = QString::fromUtf8(c.key);

    if (key.isEmpty())
        field->clearHotkey();
    else
        record(field, key);

    const QString stored = QString::fromUtf8(c.stored);
    EXPECT_EQ(storedCycleKey(), QVariant(stored));
    EXPECT_EQ(menus().menuCycleHotkey(), stored);
    EXPECT_EQ(field->hotkeyString(), stored);
    QStringList told;
    for (const char* text : c.told)
        told << QString::fromUtf8(text);
    EXPECT_EQ(cycleRegistrations, told);
    EXPECT_EQ(field->showsValidationError(), !key.isEmpty() && told.isEmpty());
    // The main hot key is always counted here; a cycle key adds a second entry unless it is empty.
    // Clearing therefore brings the list from 2 down to 1.
    EXPECT_EQ(rowNamed(QStringLiteral("Main Menu"))->existingHotkeys().size(), stored.isEmpty() ? 1 : 2);
    if (!key.isEmpty()) {
        EXPECT_EQ(events.filter(QStringLiteral("recording")),
                  (QStringList{QStringLiteral("recordingStarted"), QStringLiteral("recordingEnded")}));
    }
}

INSTANTIATE_TEST_SUITE_P(Field, RecordingTheCycleKey,
                         ::testing::Values(CycleKeyCase{"a bare key", "X", "X", {"X"}},
                                           CycleKeyCase{"a chord", "⌃Tab", "⌃Tab", {"⌃Tab"}},
                                           CycleKeyCase{"clearing stores the empty text", "", "", {""}},
                                           CycleKeyCase{"the main hot key is refused", "⌥Space", "Q", {}}));

TEST_F(MenusTabTest, RowsFollowTheMainHotkeyAndTheCycleKey)
{
    seedThreeMenus();
    open();

    // Both keys are changed through the models while the page is open, so the rows and the cycle
    // field must follow without being reopened.
    model().setGlobalHotkey(QStringLiteral("⌃Space"));
    menus().setMenuCycleHotkey(QStringLiteral("C"));

    for (const MenuRowView* row : page->rows())
        EXPECT_EQ(row->existingHotkeys(), (QStringList{QStringLiteral("⌃Space"), QStringLiteral("C")}));
    EXPECT_EQ(page->cycleRecorder()->mainHotkey(), QStringLiteral("⌃Space"));
    EXPECT_EQ(page->cycleRecorder()->hotkeyString(), QStringLiteral("C"));
}

TEST_F(MenusTabTest, EverythingIsReachableAndOperableByKeyboard)
{
    seedThreeMenus();
    open();
    page->activateWindow();
    // Tab moves the focus only within an active window, and focusWidget() would be null without
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    MenuRowView* main = rowNamed(QStringLiteral("Main Menu"));
    MenuRowView* work = rowNamed(QStringLiteral("Work"));
    main->setFocus();

    // Tab walks from a row into its buttons, which show while the focus is inside the row.
    QList<QWidget*> reached;
    // Twelve steps are enough to pass through the rows, the buttons of Work and on to Add Menu.
    for (int i = 0; i < 12; ++i) {
        // Noted before Tab is pressed, so the first entry is the Main Menu row itself. Each key
        // press goes to whichever widget has the focus at that moment.
        reached << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_TRUE(reached.contains(work));
    EXPECT_TRUE(reached.contains(work->keyboardButton()));
    EXPECT_TRUE(reached.contains(work->renameButton()));
    EXPECT_TRUE(reached.contains(work->deleteButton()));
    EXPECT_TRUE(reached.contains(page->addMenuButton()));
    // Its buttons stay hidden even with the focus in the row, and Tab skips hidden widgets.
    EXPECT_FALSE(reached.contains(main->deleteButton()));

    work->keyboardButton()->setFocus();
    EXPECT_TRUE(work->keyboardButton()->isVisible());
    QTest::keyClick(work->keyboardButton(), Qt::Key_Return);
    QTest::qWait(1); // the click animates before it fires
    // The button's click runs on real time and not on the test's animation clock, so advancing
    // animations would not make it fire.
    QTest::qWait(150);
    EXPECT_TRUE(work->isExpanded());

    page->addMenuButton()->setFocus();
    QTest::keyClick(page->addMenuButton(), Qt::Key_Space);
    // Three seeded menus plus the one added with Space.
    EXPECT_EQ(rowNames().size(), 4);
}

TEST_F(MenusTabTest, ControlsAreNamedForAssistiveTechnology)
{
    seedThreeMenus();
    open();
    MenuRowView* work = rowNamed(QStringLiteral("Work"));
    // Unfolds the editor so that the recorder field is on show when its name is read.
    work->toggleExpanded();

    struct Case {
        QWidget* widget;
        QString name;
    };
    const Case cases[] = {
        {work, QStringLiteral("Work")},
        {work->keyboardButton(), QStringLiteral("Direct Launch Hotkey")},
        {work->renameButton(), QStringLiteral("Rename Menu")},
        {work->deleteButton(), QStringLiteral("Delete Menu")},
        {work->recorder(), QStringLiteral("Direct Launch Hotkey")},
        {page->addMenuButton(), QStringLiteral("Add Menu")},
        {page->cycleRecorder(), QStringLiteral("Cycle Hotkey")},
    };
    for (const Case& c : cases) {
        // Adds the expected name to any failure in the loop. Two of the controls share "Direct
        // Launch Hotkey", so the name alone does not tell those apart.
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->addMenuButton())->role(), QAccessible::Button);
    // A row's accessible name is the menu's name, so the active mark, otherwise just visible, is
    // told through the description.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(rowNamed(QStringLiteral("Main Menu")))->text(QAccessible::Description),
        QStringLiteral("Active menu"));
}

TEST_F(MenusTabTest, RendersForPeopleToLookAt)
{
    seedThreeMenus();
    open();
    MenuRowView* work = rowNamed(QStringLiteral("Work"));
    hover(work);
    click(work->keyboardButton());
    // Lets the editor finish unfolding, so the picture does not catch it halfway.
    advanceAnimations(0.3);
    // Taller than the usual 448, to make room for the unfolded editor.
    page->resize(670, 720);
    // Each layout level asks its parent for a new layout on the next turn.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();

    QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS));
    const QImage image = page->grab().toImage();
    // Checks only that a picture was made and saved. Its content is not compared with anything, so
    // a change in looks does not fail this test.
    EXPECT_TRUE(image.save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS "/menus.png")));
    EXPECT_FALSE(image.isNull());
}

} // namespace
