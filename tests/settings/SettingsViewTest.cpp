// The settings window's content over the real models: tab requests and the window's lifetime,
// the selection rules and the unsaved-launch-keys flag, the alerts and file dialogs of the
// export and import flows, the search, the keyboard and what assistive technology reads.
#include "SettingsViewFixture.h"

#include "QtPrinters.h"

#include "components/GeneralButtonStyle.h"
#include "components/LoadingIndicator.h"
#include "model/Menu.h"
#include "settings/SettingsTabFactory.h"
#include "settings/menus/MenuRowView.h"
#include "settings/menus/MenusTabView.h"
#include "settings/menus/TintedButton.h"
#include "settings/shortcuts/FilterHotkeyRecorderView.h"
#include "settings/window/ContentTabView.h"
#include "settings/window/LoadingConfigurationView.h"
#include "settings/window/QuorbiWebsiteTabView.h"
#include "settings/window/SettingTabRowDelegate.h"
#include "settings/window/SettingsSearchField.h"
#include "settings/window/SettingsSearchResultsView.h"
#include "settings/window/SettingsSidebarList.h"
#include "shared/workspace/DiscoveredApp.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace quorbi;

namespace {

// Handles the events pending now and returns. The tests call it where work is put off to a later
// turn: the clearing of a target tab after a request made while shown, and the making of the Menus
// page's rows.
void turnEventLoop()
{
    QCoreApplication::processEvents();
}

// Construction and appearance are checked apart. Up to the first show both models are null, and
// the show makes them, so code holding the view before then has to expect null from catalogue()
// and menus().
TEST_F(SettingsViewTest, OpensOnGeneralAndMakesTheModelsOnItsFirstAppearance)
{
    // makeView leaves the window unshown. showView would already have run the first appearance,
    // and the null checks below would have nothing to see.
    makeView();
    EXPECT_EQ(view->selectedTab(), SettingTab::general);
    EXPECT_EQ(view->catalogue(), nullptr);
    EXPECT_EQ(view->menus(), nullptr);

    top->show();
    ASSERT_NE(view->catalogue(), nullptr);
    ASSERT_NE(view->menus(), nullptr);
    EXPECT_EQ(model().configViewModel(), view->catalogue()) << "the settings model reloads this catalogue";
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("General"));

    // Hidden and shown again: the settings load again, the models stay.
    ConfigViewModel* catalogue = view->catalogue();
    // The counter backs up the pointer check: a second catalogue could land at the freed address
    // of the first and compare equal, but cataloguesMade would then read 2.
    top->hide();
    top->show();
    EXPECT_EQ(view->catalogue(), catalogue);
    EXPECT_EQ(cataloguesMade, 1);
}

TEST_F(SettingsViewTest, ARequestMadeBeforeTheWindowAppearsIsTakenAtOnceAndClosingDropsTheSlot)
{
    // One call leaves two things behind: a target tab, and a pending slot on ring 2 at position 3.
    // They end at different times. The tab goes when the view takes it, while the slot stays until
    // an application is picked or the window closes.
    navigation.navigateToApps(2, 3, std::nullopt);
    showView();

    EXPECT_EQ(view->selectedTab(), SettingTab::apps);
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Apps"));
    EXPECT_FALSE(navigation.targetTab()) << "taken at once";
    EXPECT_TRUE(navigation.pendingSlotAssignment()) << "the slot waits for an application";

    top->close();
    EXPECT_FALSE(navigation.targetTab());
    EXPECT_FALSE(navigation.pendingSlotAssignment()) << "an assignment never outlives the window";
}

TEST_F(SettingsViewTest, ARequestWhileShownSelectsTheTabReloadsTheCatalogueAndIsClearedOneTurnLater)
{
    showView();
    // The spy is made after showView, so the load of the first appearance is not counted. At least
    // one signal is asked for rather than exactly one, because a reload may announce its rings
    // more than once.
    QSignalSpy reloaded(view->catalogue(), &ConfigViewModel::ringsChanged);

    // The selection changes inside this call, while the request itself is still readable. Code
    // that reads targetTab() straight after setting it therefore finds its own value until the
    // event loop turns.
    navigation.setTargetTab(SettingTab::rings);
    EXPECT_EQ(view->selectedTab(), SettingTab::rings);
    EXPECT_GE(reloaded.count(), 1) << "the catalogue reloads";
    EXPECT_EQ(navigation.targetTab(), SettingTab::rings) << "cleared only on the next turn";
    turnEventLoop();
    EXPECT_FALSE(navigation.targetTab());

    // The same request later is honoured again.
    view->chooseTab(SettingTab::general);
    // Going to General first makes the second request a real change of tab. Had the first request
    // not been cleared, asking for rings again would have set a value equal to the one already
    // held.
    navigation.setTargetTab(SettingTab::rings);
    EXPECT_EQ(view->selectedTab(), SettingTab::rings);
    turnEventLoop();
    EXPECT_FALSE(navigation.targetTab());
}

TEST_F(SettingsViewTest, ARequestWhileHiddenWaitsForTheNextAppearance)
{
    showView();
    top->hide();
    // With the window hidden the request is neither acted on nor cleared. The next show takes it
    // and clears it at once, with no turn of the event loop between, unlike a request made while
    // shown.
    navigation.setTargetTab(SettingTab::logs);
    EXPECT_EQ(view->selectedTab(), SettingTab::general);
    EXPECT_EQ(navigation.targetTab(), SettingTab::logs);

    top->show();
    EXPECT_EQ(view->selectedTab(), SettingTab::logs);
    EXPECT_FALSE(navigation.targetTab());
}

TEST_F(SettingsViewTest, ChoosingATabDropsTheUnsavedFlagUnlessItIsHotkeysAndPickingAResultKeepsIt)
{
    // Each case starts on Hotkeys with the flag raised, does one thing, and names the flag
    // expected afterwards.
    struct Case {
        const char* what;
        std::function<void(SettingsView&)> act;
        bool flagAfter;
    };
    // The entry found for "dock" is picked from the Hotkeys tab. It is the counterpart to the
    // Backups case: choosing a tab through chooseTab lowers the flag, while picking a result
    // leaves it up.
    const SettingsSearchEntry generalEntry = filterSettingsSearch(QStringLiteral("dock")).front();
    const std::vector<Case> cases{
        {"Hotkeys chosen again", [](SettingsView& v) { v.chooseTab(SettingTab::hotkeys); }, true},
        {"another tab chosen", [](SettingsView& v) { v.chooseTab(SettingTab::backups); }, false},
        {"a search result picked", [&](SettingsView& v) { v.pickSearchResult(generalEntry); }, true},
    };
    for (const Case& c : cases) {
        showView();
        view->chooseTab(SettingTab::hotkeys);
        // The flag is raised anew on every round, because the Backups case lowers it and the case
        // after it needs it up to show that it is kept.
        view->setHasUnsavedHotkeyChanges(true);
        c.act(*view);
        EXPECT_EQ(view->hasUnsavedHotkeyChanges(), c.flagAfter) << c.what;
    }
}

TEST_F(SettingsViewTest, SaveToBackupShowsOnlyOnHotkeysAndWaitsForAChange)
{
    showView();
    // isHidden() reads the button's own hidden state. isVisible() would also depend on whether its
    // ancestors are on screen, which is not what is checked here.
    EXPECT_TRUE(view->saveButton()->isHidden());
    view->chooseTab(SettingTab::hotkeys);
    EXPECT_FALSE(view->saveButton()->isHidden());
    EXPECT_FALSE(view->saveButton()->isEnabled());
    // The page raises the flag through its context.
    pageContext();
    view->pageContext().setHasUnsavedHotkeyChanges(true);
    EXPECT_TRUE(view->saveButton()->isEnabled());
    EXPECT_TRUE(view->pageContext().hasUnsavedHotkeyChanges());
}

TEST_F(SettingsViewTest, ASavedBackupLowersTheFlagAndAFailedOneKeepsItSoTheSaveCanBeRetried)
{
    showView();
    view->chooseTab(SettingTab::hotkeys);
    view->setHasUnsavedHotkeyChanges(true);

    // The existing file is not a configuration object: the patch cannot be written.
    {
        // The inner block closes the file, so its text is on disk before the click below reads it.
        // "[1, 2]" is valid JSON with an array at the top, which is why the alert speaks of an
        // object and not of a syntax error.
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[1, 2]");
    }
    // The outcome is read after runQueued(), since the save reports through queued work. The flag
    // must follow that outcome and not the click, or a failed save would leave the button disabled
    // with the changes still unsaved.
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    runQueued();
    EXPECT_TRUE(view->hasUnsavedHotkeyChanges()) << "nothing was saved";
    EXPECT_TRUE(view->saveButton()->isEnabled()) << "the save can be tried again";
    ASSERT_FALSE(alerts.shown().isEmpty());
    EXPECT_EQ(alerts.shown().last().alert.messageText, QStringLiteral("Export Failed"));
    EXPECT_TRUE(alerts.shown().last().alert.informativeText.contains(QStringLiteral("not a JSON object")));

    // With the unsuitable file gone, the same click succeeds. Nothing in the view is reset between
    // the two tries, so the retry relies wholly on the flag and the button having stayed as they
    // were.
    QFile::remove(configPath());
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    runQueued();
    EXPECT_FALSE(view->hasUnsavedHotkeyChanges());
    EXPECT_FALSE(view->saveButton()->isEnabled());
    EXPECT_EQ(alerts.shown().last().alert.messageText, QStringLiteral("Config Exported"));
    EXPECT_TRUE(QFile::exists(configPath()));
}

TEST_F(SettingsViewTest, TheFailureAlertNamesTheFlowThatFailed)
{
    // Both flows put their reason into the same errorMessage(), so the title alone tells the user
    // which one failed. Each case starts one failure and names the title it must carry.
    struct Case {
        const char* what;
        std::function<void(SettingsViewModel&)> fail;
        QString title;
    };
    const std::vector<Case> cases{
        {"export through the dialog",
         [](SettingsViewModel& m) {
             m.handleExportResult(SettingsViewModel::DialogFailure{QStringLiteral("disk full")});
         },
         QStringLiteral("Export Failed")},
        {"import of a missing file", [](SettingsViewModel& m) { m.importConfigFromDefaultLocation(); },
         QStringLiteral("Import Failed")},
        {"import dialog failure",
         [](SettingsViewModel& m) { m.handleImportResult(SettingsViewModel::DialogFailure{QStringLiteral("gone")}); },
         QStringLiteral("Import Failed")},
    };
    showView();
    for (const Case& c : cases) {
        // All cases share one view and one list of alerts, so each is measured against the count
        // before it. Exactly one more is required: none would mean a silent failure, two a
        // repeated report.
        const qsizetype before = alerts.shown().size();
        c.fail(model());
        runQueued();
        ASSERT_EQ(alerts.shown().size(), before + 1) << c.what;
        const Alert& shown = alerts.shown().last().alert;
        EXPECT_EQ(shown.messageText, c.title) << c.what;
        EXPECT_EQ(shown.informativeText, model().errorMessage()) << c.what << ": the model's text, verbatim";
        EXPECT_EQ(shown.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_FALSE(model().showImportError()) << c.what << ": answering the alert lowers its flag";
    }
}

TEST_F(SettingsViewTest, SuccessAlertsCarryTheirTextsAndEachShowsOnceWhileItsFlagIsUp)
{
    // Held alerts stay unanswered, which keeps their flags up. Without this, the first alert would
    // be answered and its flag lowered, and the second setShowExportSuccess(true) would rightly
    // bring up another.
    alerts.holdOpened(true);
    showView();
    // The path is set before the flag, so that it is there when the flag brings up the alert that
    // quotes it.
    model().setExportedFilePath(QStringLiteral("/home/me/.quorbirc"));
    model().setShowExportSuccess(true);
    model().setShowExportSuccess(true); // the model announces equal values too
    model().setShowImportSuccess(true);
    // Three flags were raised but two alerts are expected: the repeated export success finds its
    // alert already up and adds none, and the import success brings the second.
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown().at(0).alert.messageText, QStringLiteral("Config Exported"));
    EXPECT_EQ(alerts.shown().at(0).alert.informativeText,
              QStringLiteral("Configuration successfully exported to:\n/home/me/.quorbirc"));
    EXPECT_TRUE(alerts.shown().at(0).hadParent) << "attached to the window";
    EXPECT_EQ(alerts.shown().at(1).alert.messageText, QStringLiteral("Config Imported"));
    EXPECT_EQ(alerts.shown().at(1).alert.informativeText,
              QStringLiteral("Configuration successfully imported and applied."));

    // Index 0 is answered twice because an answered alert leaves the opened ones: after the export
    // alert goes, the import alert stands first. Answering lowers the flag of the alert concerned,
    // and both are down at the end.
    EXPECT_TRUE(alerts.answerOpened(0));
    EXPECT_TRUE(alerts.answerOpened(0));
    EXPECT_FALSE(model().showExportSuccess());
    EXPECT_FALSE(model().showImportSuccess());
}

TEST_F(SettingsViewTest, TheSaveDialogWritesTheDocumentAddingTheExtensionAndACancelSaysNothing)
{
    showView();
    model().prepareExportDialog();
    // An empty answer stands for a cancelled dialog. It is given after the request here and before
    // it in the second half; in both, the outcome is read after runQueued().
    fileDialogs.answer(std::nullopt);
    runQueued();
    ASSERT_EQ(fileDialogs.requests().size(), 1);
    const FileDialogRequest& request = fileDialogs.requests().first();
    EXPECT_EQ(request.mode, FileDialogRequest::Mode::save);
    EXPECT_EQ(request.suggestedName, QStringLiteral("quorbirc"));
    EXPECT_EQ(request.nameFilters, QStringList{QStringLiteral("JSON (*.json)")});
    EXPECT_EQ(request.parent, top.get());
    // A cancel has to lower the dialog's flag as well, though nothing is reported. The second half
    // then raises it again and gets a new dialog.
    EXPECT_FALSE(model().showExportDialog());
    EXPECT_TRUE(alerts.shown().isEmpty()) << "a cancelled dialog reports nothing";

    // The chosen name has no extension on purpose: "my-settings" has to end up on disk as
    // "my-settings.json", and the success alert must quote that final path and not the one the
    // dialog returned.
    const QString chosen = homeFile(QStringLiteral("my-settings"));
    fileDialogs.answer(chosen);
    model().prepareExportDialog();
    runQueued();
    QFile written(chosen + QStringLiteral(".json"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is compared byte for byte with the document the model prepared, which is still held
    // after the dialog has finished.
    EXPECT_EQ(written.readAll(), model().exportDocument()->fileContents());
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().last().alert.informativeText,
              QStringLiteral("Configuration successfully exported to:\n") + chosen + QStringLiteral(".json"));
}

TEST_F(SettingsViewTest, ASaveThatCannotBeWrittenIsReportedAsAFailedExport)
{
    showView();
    // The folder does not exist and the save does not create it, so the write fails after the
    // dialog has already returned a path. The failure must go through the same alert as a failed
    // export elsewhere, and no file may be left at that path.
    fileDialogs.answer(homeFile(QStringLiteral("no-such-folder/settings.json")));
    model().prepareExportDialog();
    runQueued();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().last().alert.messageText, QStringLiteral("Export Failed"));
    EXPECT_FALSE(QFile::exists(homeFile(QStringLiteral("no-such-folder/settings.json"))));
}

TEST_F(SettingsViewTest, TheOpenDialogOffersOneFileOfThreeKindsAndImportsIt)
{
    showView();
    // A default export supplies a file known to be a valid configuration. It is copied so that the
    // import reads a path picked in the dialog and not the default location.
    model().exportConfigToDefaultLocation();
    runQueued();
    const QString copy = homeFile(QStringLiteral("copy.json"));
    ASSERT_TRUE(QFile::copy(configPath(), copy));
    // Events of the preparing export are dropped here, so a "configurationReplaced" found below
    // was recorded after this point. The alerts are not cleared, which is why the last one is read
    // and not the first.
    events.clear();

    fileDialogs.answer(copy);
    model().presentImportDialog();
    runQueued();
    ASSERT_EQ(fileDialogs.requests().size(), 1);
    const FileDialogRequest& request = fileDialogs.requests().first();
    EXPECT_EQ(request.mode, FileDialogRequest::Mode::openFile);
    EXPECT_EQ(request.nameFilters,
              (QStringList{QStringLiteral("JSON (*.json)"), QStringLiteral("Plain text (*.txt)"),
                           QStringLiteral("All files (*)")}));
    EXPECT_FALSE(model().showImportDialog());
    EXPECT_TRUE(events.contains(QStringLiteral("configurationReplaced")));
    EXPECT_EQ(alerts.shown().last().alert.messageText, QStringLiteral("Config Imported"));
}

TEST_F(SettingsViewTest, AReplacedConfigurationReloadsTheMenusModel)
{
    showView();
    // The reference is held across the reset, so the checks below read the very model the page was
    // using and not one made afterwards.
    MenusViewModel& shownMenus = *view->menus();
    shownMenus.loadMenus();
    seed({menu(QStringLiteral("Work"), 1, false, QStringLiteral("W"))});
    // The model was loaded before the seed, so it is now exactly one menu behind the repository.
    // This makes sure "Work" is really stored before the reset has to delete it.
    ASSERT_EQ(menuRepository->fetchMenus().size(), shownMenus.menus().size() + 1);

    model().resetToDefaults();
    runQueued();
    EXPECT_EQ(shownMenus.menus().size(), menuRepository->fetchMenus().size());
    for (const auto& shown : shownMenus.menus())
        EXPECT_NE(shown->name(), QStringLiteral("Work")) << "a deleted menu does not linger";
}

TEST_F(SettingsViewTest, WithoutAMenuRepositoryTheMenuTabsKeepLoadingAndHotkeysDoesNot)
{
    // The false argument builds the view without a menu repository. No menus model can then be
    // made even though the window is shown, and the pages that depend on it have to stay on their
    // indicator instead of reading a null model.
    showView(false);
    EXPECT_EQ(view->menus(), nullptr);
    for (const SettingTab tab : {SettingTab::shortcuts, SettingTab::menus}) {
        view->chooseTab(tab);
        auto* loading = qobject_cast<LoadingIndicator*>(view->page());
        ASSERT_NE(loading, nullptr) << rawValue(tab).toStdString();
        EXPECT_EQ(loading->label(), QStringLiteral("Loading..."));
    }
    view->chooseTab(SettingTab::hotkeys);
    EXPECT_EQ(qobject_cast<LoadingIndicator*>(view->page()), nullptr);
}

TEST_F(SettingsViewTest, TheSearchShowsResultsNoResultsOrTheTabList)
{
    showView();
    // The search has three looks: the tab list, the results, and the results saying there are
    // none. The clear button goes by a different rule from the results, hence its own column.
    struct Case {
        QString text;
        bool results;
        bool noResults;
        bool clearButton;
    };
    // The two blank cases mark the difference: spaces and a tab count as no query, so the tab list
    // stays, but they are still text in the field, so the clear button shows. The empty string
    // shows neither.
    const std::vector<Case> cases{
        {QStringLiteral(""), false, false, false},
        {QStringLiteral(" \t "), false, false, true},
        {QStringLiteral("zzzz"), true, true, true},
        {QStringLiteral("dock"), true, false, true},
    };
    for (const Case& c : cases) {
        view->setSearchText(c.text);
        EXPECT_EQ(view->showsSearchResults(), c.results) << c.text.toStdString();
        // The results view is asked only once it is known to be showing, so what it says while the
        // tab list is up does not matter.
        EXPECT_EQ(view->showsSearchResults() && view->searchResults()->showsNoResults(), c.noResults)
            << c.text.toStdString();
        EXPECT_EQ(!view->searchField()->clearButton()->isHidden(), c.clearButton) << c.text.toStdString();
    }
    // This reads what the last case left behind, the search for "dock". A case added after it in
    // the table would change what is found here.
    ASSERT_EQ(view->searchResults()->results().size(), 1u);
    EXPECT_EQ(view->searchResults()->results().front().label, QStringLiteral("Dock Icon"));

    view->setSearchText(QStringLiteral("release"));
    view->searchField()->lineEdit()->setFocus();
    // The click goes to the list's viewport, because item views take their mouse events there and
    // visualRect() gives viewport coordinates. Picking the row must do three things: select the
    // tab, clear the text so the tab list returns, and take the focus from the field.
    QTest::mouseClick(
        view->searchResults()->list()->viewport(), Qt::LeftButton, {},
        view->searchResults()->list()->visualRect(view->searchResults()->list()->model()->index(0, 0)).center());
    EXPECT_EQ(view->selectedTab(), SettingTab::releaseNotes);
    EXPECT_EQ(view->searchText(), QString());
    EXPECT_FALSE(view->showsSearchResults());
    EXPECT_FALSE(view->searchField()->hasFieldFocus());
}

TEST_F(SettingsViewTest, TheKeyboardMovesThroughTheSidebarAndPicksAResultWithReturn)
{
    showView();
    top->activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the key
    // presses sent to it below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(top.get()));
    view->searchField()->lineEdit()->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->sidebarList()) << "the tab list follows the search field";
    // Arrow keys select as they move, with no Return needed: Down goes from General to Shortcuts.
    // The Down and Up that follow cancel out and leave Shortcuts selected, and End goes to the
    // last tab.
    QTest::keyClick(view->sidebarList(), Qt::Key_Down);
    EXPECT_EQ(view->selectedTab(), SettingTab::shortcuts);
    QTest::keyClick(view->sidebarList(), Qt::Key_Down);
    QTest::keyClick(view->sidebarList(), Qt::Key_Up);
    EXPECT_EQ(view->selectedTab(), SettingTab::shortcuts);
    QTest::keyClick(view->sidebarList(), Qt::Key_End);
    EXPECT_EQ(view->selectedTab(), SettingTab::quorbiWebsite);

    view->searchField()->lineEdit()->setFocus();
    QTest::keyClicks(view->searchField()->lineEdit(), QStringLiteral("export"));
    // While results are showing, the same Tab press has to reach the result list instead of the
    // sidebar list. No arrow key is sent before Return, so the result list must already have a row
    // for Return to pick.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->searchResults()->list());
    QTest::keyClick(view->searchResults()->list(), Qt::Key_Return);
    EXPECT_EQ(view->selectedTab(), SettingTab::backups);
    EXPECT_FALSE(view->showsSearchResults());
}

// The sidebar holding the keyboard rings its current (selected) row, so a Tab into it and the
// arrow keys show where they act; the ring goes with the focus and follows the current row.
TEST_F(SettingsViewTest, TheFocusedSidebarRingsItsCurrentRow)
{
    showView();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top.get()));
    SettingsSidebarList& list = *view->sidebarList();
    // Grabs just the row's rectangle from the viewport, so changes elsewhere, such as the search
    // field's own outline, cannot affect the comparison.
    const auto rowImage = [&list](int row) {
        return list.viewport()->grab(list.visualRect(list.model()->index(row, 0))).toImage();
    };
    // Moves the focus to the search field before grabbing, and so gives the look of rows 0 and 1
    // without a ring. Calling it takes the focus from the list, which dictates the order of the
    // grabs further down.
    const auto unfocused = [&] {
        view->searchField()->lineEdit()->setFocus();
        return std::pair(rowImage(0), rowImage(1));
    };

    const auto [selectedRow, plainRow] = unfocused();
    list.setFocus();
    ASSERT_TRUE(list.hasFocus());
    EXPECT_NE(rowImage(0), selectedRow) << "the focused list shows no focus on its current row";
    EXPECT_EQ(rowImage(1), plainRow) << "only the current row is ringed";

    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(view->selectedTab(), SettingTab::shortcuts);
    // The selection fade has to be over before the grab. Part-way through, the rows would differ
    // from their resting look because of their fill, and the comparison would say nothing about
    // the ring.
    advanceAnimations(2 * SettingTabRowDelegate::transitionSeconds);
    // Both focused images are taken before unfocused() runs, since that call removes the focus and
    // with it the ring they are meant to show.
    const QImage focusedRow = rowImage(1);
    const QImage leftRow = rowImage(0);
    const auto [formerRow, nowSelected] = unfocused();
    EXPECT_NE(focusedRow, nowSelected) << "the ring did not follow the current row";
    EXPECT_EQ(leftRow, formerRow) << "the row left behind keeps a ring";
}

// Tab from the sidebar walks into the Menus page's rows in their order, then to "Add Menu" and
// the cycle key, as they stand on the page; the rows are made after the rest of the page, so
// the focus chain has to be put in order when they come.
TEST_F(SettingsViewTest, TabReachesTheMenuRowsInTheirOrderBeforeTheControlsBelowThem)
{
    seed({menu(QStringLiteral("Main Menu"), 0, true), menu(QStringLiteral("Work"), 1, false, QStringLiteral("W")),
          menu(QStringLiteral("Home"), 2, false)});
    showView();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top.get()));
    view->chooseTab(SettingTab::menus);
    // The rows are made after the page itself, so the loop has to turn once before page->rows()
    // can hold all three.
    turnEventLoop();
    auto* page = qobject_cast<MenusTabView*>(view->page());
    ASSERT_NE(page, nullptr);
    const QList<MenuRowView*> rows = page->rows();
    ASSERT_EQ(rows.size(), 3);
    view->sidebarList()->setFocus();

    // Names the stops whose order is checked. A button inside a row gives an empty string: it is a
    // permitted stop but has no place in the expected order. The cycle key is matched through its
    // recorder's descendants, as the focus may land on a part of it.
    const auto stopOf = [&](QWidget* focused) -> QString {
        for (MenuRowView* row : rows) {
            if (focused == row)
                return row->nameLabel()->text();
        }
        if (focused == page->addMenuButton())
            return QStringLiteral("Add Menu");
        if (page->cycleRecorder()->isAncestorOf(focused))
            return QStringLiteral("Cycle Hotkey");
        return {};
    };
    // Every stop on the page is a control the user sees: a row or one of its buttons, "Add Menu"
    // or the cycle key's recorder, never the page itself.
    const auto isControl = [&](QWidget* focused) {
        for (MenuRowView* row : rows) {
            if (focused == row || row->isAncestorOf(focused))
                return focused->isVisible();
        }
        return !stopOf(focused).isEmpty() && focused->isVisible();
    };
    QStringList reached;
    QStringList invisibleStops;
    // The limit of 40 presses ends the walk if the focus chain never returns to the sidebar; the
    // check after the loop then reports it, where an open loop would hang.
    for (int press = 0; press < 40; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused == view->sidebarList())
            break;
        // Stops outside the page, such as the search field, are passed over. Inside it, the class
        // name of an unexpected widget is noted so that the failure message tells what took the
        // focus.
        if ((focused == page || page->isAncestorOf(focused)) && !isControl(focused))
            invisibleStops << QString::fromLatin1(focused->metaObject()->className());
        const QString stop = stopOf(focused);
        // A stop is noted the first time it is reached, so the list keeps the order of first
        // arrival and the comparison at the end checks order as well as presence.
        if (!stop.isEmpty() && !reached.contains(stop))
            reached << stop;
    }
    EXPECT_EQ(invisibleStops, QStringList());
    EXPECT_EQ(QApplication::focusWidget(), view->sidebarList()) << "Tab never came back round to the sidebar";
    QStringList shown;
    for (MenuRowView* row : rows)
        shown << row->nameLabel()->text();
    shown << QStringLiteral("Add Menu") << QStringLiteral("Cycle Hotkey");
    EXPECT_EQ(reached, shown);
}

TEST_F(SettingsViewTest, AClickOnEmptySidebarSpaceEndsTheSearchFieldsEditing)
{
    showView();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top.get()));
    view->searchField()->lineEdit()->setFocus();
    ASSERT_TRUE(view->searchField()->hasFieldFocus());
    // The margin round the search field belongs to no control.
    QTest::mouseClick(view->searchField()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(view->searchField()->hasFieldFocus());
    EXPECT_EQ(view->selectedTab(), SettingTab::general);
}

TEST_F(SettingsViewTest, AssistiveTechnologyReadsEveryControlByItsLabel)
{
    showView();
    view->chooseTab(SettingTab::hotkeys);
    // A single space brings out the clear button without replacing the tab list by results, so the
    // button and the sidebar rows can be read in the same state. Hotkeys is chosen above because
    // the save button shows there.
    view->setSearchText(QStringLiteral(" "));
    struct Case {
        QWidget* widget;
        QString name;
        QAccessible::Role role;
    };
    const std::vector<Case> cases{
        {view->searchField()->lineEdit(), QStringLiteral("Search"), QAccessible::EditableText},
        {view->searchField()->clearButton(), QStringLiteral("Clear search"), QAccessible::Button},
        {view->saveButton(), QStringLiteral("Save to backup"), QAccessible::Button},
        {view->titleLabel(), QStringLiteral("Hotkeys"), QAccessible::StaticText},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(accessible, nullptr) << c.name.toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        EXPECT_EQ(accessible->role(), c.role) << c.name.toStdString();
    }

    // The list's children have to be its rows, one for each tab in the order of allSettingTabs(),
    // named by their visible titles. An extra or unnamed child would make the two lists differ.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->sidebarList());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    QStringList rows;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* row = list->child(i);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        rows << row->text(QAccessible::Name);
    }
    QStringList titles;
    for (const SettingTab tab : allSettingTabs())
        titles << rawValue(tab);
    EXPECT_EQ(rows, titles);

    view->chooseTab(SettingTab::quorbiWebsite);
    auto* website = qobject_cast<QuorbiWebsiteTabView*>(view->page());
    ASSERT_NE(website, nullptr);
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(website->linkButton());
    EXPECT_EQ(link->text(QAccessible::Name), productWebsiteHost());
    EXPECT_EQ(link->role(), QAccessible::Button);
}

// Receives web addresses in place of the desktop's browser and keeps them in order.
// QDesktopServices calls the handler by its slot name, so open has to stay a slot of a Q_OBJECT
// class, and the moc file included at the end is needed for it.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(SettingsViewTest, TheWebsiteTabOpensItsAddressAndAnInvalidOneNothing)
{
    UrlCatcher catcher;
    // Handlers are registered by scheme. Plain http is caught as well, because one of the invalid
    // addresses below starts with it and would otherwise leave the test if it were ever opened.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");

    QuorbiWebsiteTabView page(QStringLiteral("https://docs.example.org/start"));
    // Caption and button show the host alone, while the address opened keeps its "/start" path.
    EXPECT_EQ(page.caption(), QStringLiteral("Open docs.example.org on the web"));
    EXPECT_EQ(page.linkButton()->text(), QStringLiteral("docs.example.org"));
    QTest::mouseClick(page.linkButton(), Qt::LeftButton);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://docs.example.org/start"))});

    // Three ways to be invalid: a space within the host, text that is no address, and a null
    // string. Each must make openWebsite() return false, and the count of one afterwards shows
    // that nothing more was opened.
    for (const QString& invalid :
         {QStringLiteral("http://exa mple.org"), QStringLiteral("not an address"), QString()}) {
        QuorbiWebsiteTabView broken(invalid);
        EXPECT_FALSE(broken.openWebsite()) << invalid.toStdString();
    }
    EXPECT_EQ(catcher.opened.size(), 1);
    // The registrations hold for the whole process, so they are taken back for the tests that
    // follow and before the local catcher goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

TEST_F(SettingsViewTest, ThePaneWaitsForWhatEachTabNeeds)
{
    // The context is a copy, so setting its members to null affects the pages made here and not
    // the fixture.
    SettingsPageContext context = pageContext();
    context.catalogue = nullptr;
    context.menus = nullptr;
    context.diagnosticsLogService = nullptr;
    // The two flags stand for different waits: a bare indicator in place of the whole page, or the
    // page's frame with a placeholder as its content. Both false means the page is built in full
    // without the missing models.
    struct Case {
        SettingTab tab;
        bool loading; // "Loading..."
        bool placeholder; // "Loading configuration..."
    };
    const std::vector<Case> withoutModels{
        {SettingTab::general, false, false},       {SettingTab::shortcuts, true, false},
        {SettingTab::appearance, false, false},    {SettingTab::menus, true, false},
        {SettingTab::rings, true, false},          {SettingTab::apps, false, true},
        {SettingTab::folders, false, true},        {SettingTab::files, false, true},
        {SettingTab::commands, false, true},       {SettingTab::websites, false, true},
        {SettingTab::hotkeys, false, false},       {SettingTab::backups, false, false},
        {SettingTab::logs, true, false},           {SettingTab::releaseNotes, false, false},
        {SettingTab::quorbiWebsite, false, false},
    };
    for (const Case& c : withoutModels) {
        // The page is made with a null parent, so the unique_ptr is its sole owner and removes it
        // before the next case.
        std::unique_ptr<QWidget> page(SettingsTabFactory::makePage(c.tab, context, nullptr));
        const auto* loading = qobject_cast<LoadingIndicator*>(page.get());
        // A LoadingConfigurationView is ruled out explicitly, so that the frame's placeholder can
        // never be counted as the bare indicator of the first column.
        EXPECT_EQ(loading && !qobject_cast<LoadingConfigurationView*>(page.get()), c.loading)
            << rawValue(c.tab).toStdString();
        const auto* frame = qobject_cast<ContentTabView*>(page.get());
        EXPECT_EQ(frame && frame->isWaiting(), c.placeholder) << rawValue(c.tab).toStdString();
        if (frame && frame->isWaiting()) {
            const auto* placeholder = qobject_cast<LoadingConfigurationView*>(frame->content());
            ASSERT_NE(placeholder, nullptr);
            EXPECT_EQ(placeholder->label(), QStringLiteral("Loading configuration..."));
        }
    }

    // With the catalogue every catalogue tab is ready, Websites only with its repository.
    context.catalogue = &catalogue();
    for (const SettingTab tab :
         {SettingTab::apps, SettingTab::folders, SettingTab::files, SettingTab::commands, SettingTab::websites})
        EXPECT_TRUE(ContentTabView::isReady(tab, context)) << rawValue(tab).toStdString();
    // Removing the saved-website repository must hold back Websites alone. Apps is asked again to
    // show that the missing repository does not affect the other catalogue tabs.
    context.savedWebsiteRepository = nullptr;
    EXPECT_FALSE(ContentTabView::isReady(SettingTab::websites, context));
    EXPECT_TRUE(ContentTabView::isReady(SettingTab::apps, context));
}

TEST_F(SettingsViewTest, PickingAnApplicationFillsOnlyAPendingSlot)
{
    const auto active = menu(QStringLiteral("Main"), 0, true);
    // The slot filled later is ring 1, position 2 of the active menu, so both that menu and its
    // ring 1 have to exist first.
    seed({active, ring(1, active->id())});
    catalogue();
    const auto action = ContentTabView::appClickAction(catalogue());
    const DiscoveredApp app(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"),
                            QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/org.example.Editor.desktop")),
                            QByteArray("png"));
    // Counts by fetching from the repository each time, so it sees what was stored and not what a
    // model may still hold.
    const auto count = [this] { return shortcutRepository->fetchAllShortcuts().size(); };

    const auto before = count();
    action(app);
    EXPECT_EQ(count(), before) << "no slot pending, nothing filled";

    // Now a slot is pending, and the same action on the same application stores a shortcut. The
    // pending slot is used up by it, so another click would fill nothing.
    navigation.navigateToApps(1, 2, active->id());
    action(app);
    EXPECT_FALSE(navigation.pendingSlotAssignment());
    // Without this flag the test would pass with no shortcut stored at all, since the checks in
    // the loop run only for one at ring 1, position 2.
    bool found = false;
    for (const auto& shortcut : shortcutRepository->fetchAllShortcuts()) {
        if (shortcut->ringIndex() != 1 || shortcut->positionInRing() != 2)
            continue;
        found = true;
        EXPECT_EQ(shortcut->name(), QStringLiteral("Editor"));
        EXPECT_EQ(shortcut->bundleIdentifier(), QStringLiteral("org.example.Editor"));
        EXPECT_EQ(shortcut->appPath(), QStringLiteral("/usr/share/applications/org.example.Editor.desktop"));
        EXPECT_EQ(shortcut->iconData(), QByteArray("png"));
    }
    EXPECT_TRUE(found);
}

// The sidebar rows, the search outline and the backup button fade between their looks on the
// window's animation clock: each stands part-way half-way through and at its new look after.
TEST_F(SettingsViewTest, SidebarRowFillsFadeBetweenSelectionsAndFollowTheHoverFromWhereTheyStand)
{
    showView();
    SettingsSidebarList& list = *view->sidebarList();
    const SettingTabRowDelegate& rows = *list.rowDelegate();
    // The tests move the animation clock themselves, so half a transition is an exact place in the
    // fade: strictly between 0 and 1 after one half, and exactly at the end after two.
    const double half = SettingTabRowDelegate::transitionSeconds / 2;
    EXPECT_EQ(rows.selectionStrength(0), 1.0) << "the window opens on its tab without a fade";
    EXPECT_EQ(rows.selectionStrength(1), 0.0);

    const auto rowPoint = [&list](int row) { return list.visualRect(list.model()->index(row, 0)).center(); };
    // A point in the row's padding, left of its tile, shows the fill alone.
    const auto fillAt = [&list](int row) {
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        return list.viewport()->grab().toImage().pixelColor(rect.left() + 3, rect.center().y());
    };
    const QColor unselected = fillAt(1);
    const QColor selected = fillAt(0);
    ASSERT_NE(unselected, selected);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowPoint(1));
    ASSERT_EQ(view->selectedTab(), SettingTab::shortcuts);
    // Both rows fade at once, the new one rising and the former one falling. Each is checked to be
    // strictly between its ends, which an instant switch of either would fail.
    advanceAnimations(half);
    EXPECT_GT(rows.selectionStrength(1), 0.0);
    EXPECT_LT(rows.selectionStrength(1), 1.0);
    EXPECT_GT(rows.selectionStrength(0), 0.0);
    EXPECT_LT(rows.selectionStrength(0), 1.0);
    // The strengths are numbers held by the delegate; this pixel shows that the painting follows
    // them, with a colour that is neither of the two resting ones.
    const QColor between = fillAt(1);
    EXPECT_NE(between, unselected);
    EXPECT_NE(between, selected);
    advanceAnimations(half);
    EXPECT_EQ(rows.selectionStrength(1), 1.0);
    EXPECT_EQ(rows.selectionStrength(0), 0.0);
    EXPECT_EQ(fillAt(1), selected);
    EXPECT_EQ(fillAt(0), unselected);

    // Row 3 is neither the selected row nor the one just left, so its hover starts from zero.
    QTest::mouseMove(list.viewport(), rowPoint(3));
    ASSERT_EQ(list.hoveredRow(), 3);
    advanceAnimations(half);
    const double halfHovered = rows.hoverStrength(3);
    EXPECT_GT(halfHovered, 0.0);
    EXPECT_LT(halfHovered, 1.0);
    // Moving on mid-fade: the row left turns back from where it stands, with no jump.
    QTest::mouseMove(list.viewport(), rowPoint(4));
    EXPECT_DOUBLE_EQ(rows.hoverStrength(3), halfHovered);
    EXPECT_EQ(rows.hoverStrength(4), 0.0);
    // Two full transitions leave ample time for both rows to settle: row 3 back from part-way to
    // 0, and row 4 from 0 to 1.
    advanceAnimations(2 * SettingTabRowDelegate::transitionSeconds);
    EXPECT_EQ(rows.hoverStrength(3), 0.0);
    EXPECT_EQ(rows.hoverStrength(4), 1.0);
    EXPECT_EQ(rows.selectionStrength(1), 1.0) << "hover leaves the selection alone";
}

TEST_F(SettingsViewTest, TheSearchOutlineAndTheBackupButtonFadeWithFocusAndTheUnsavedFlag)
{
    showView();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top.get()));
    SettingsSearchField& field = *view->searchField();
    const double halfOutline = SettingsSearchField::outlineSeconds / 2;
    ASSERT_EQ(field.outlineStrength(), 0.0);

    field.lineEdit()->setFocus();
    ASSERT_TRUE(field.hasFieldFocus());
    advanceAnimations(halfOutline);
    EXPECT_GT(field.outlineStrength(), 0.0);
    EXPECT_LT(field.outlineStrength(), 1.0);
    advanceAnimations(halfOutline);
    EXPECT_EQ(field.outlineStrength(), 1.0);
    // The outline fades out over the same time as it fades in, and this begins from full strength
    // because the fade-in has been run to its end.
    field.removeFocus();
    advanceAnimations(halfOutline);
    EXPECT_GT(field.outlineStrength(), 0.0);
    EXPECT_LT(field.outlineStrength(), 1.0);
    advanceAnimations(halfOutline);
    EXPECT_EQ(field.outlineStrength(), 0.0);

    view->chooseTab(SettingTab::hotkeys);
    // The fade's strength belongs to GeneralButtonStyle, so the button is cast to it. Choosing
    // Hotkeys first brings the button up with the flag down, at strength 0.
    auto* save = qobject_cast<GeneralButtonStyle*>(view->saveButton());
    ASSERT_NE(save, nullptr);
    const double halfSave = SettingsView::saveButtonTransitionSeconds / 2;
    ASSERT_EQ(save->enabledStrength(), 0.0);
    // The flag is set through the page's context, the way the Hotkeys page does it, so the path
    // from the context to the button's look is covered as well.
    view->pageContext().setHasUnsavedHotkeyChanges(true);
    EXPECT_TRUE(save->isEnabled()) << "the button takes clicks at once; only its look fades";
    advanceAnimations(halfSave);
    EXPECT_GT(save->enabledStrength(), 0.0);
    EXPECT_LT(save->enabledStrength(), 1.0);
    advanceAnimations(halfSave);
    EXPECT_EQ(save->enabledStrength(), 1.0);
    // Lowering the flag runs the same fade backwards from 1.
    view->pageContext().setHasUnsavedHotkeyChanges(false);
    advanceAnimations(halfSave);
    EXPECT_GT(save->enabledStrength(), 0.0);
    EXPECT_LT(save->enabledStrength(), 1.0);
    advanceAnimations(halfSave);
    EXPECT_EQ(save->enabledStrength(), 0.0);
}

} // namespace

#include "SettingsViewTest.moc"
