// The Apps, Files and Folders pages over the real catalogue model, its discovery services and a
// real store: what each page lists and counts, its filters, the slot a click fills, the files and
// folders the choosers add, the icon-size bars, names for assistive technology, and renders of
// the pages for people to look at.
#include "SettingsPageFixture.h"

#include "QtPrinters.h"

#include "components/GeneralButtonStyle.h"
#include "components/HoverPicker.h"
#include "components/SwitchToggle.h"
#include "services/AppDiscoveryService.h"
#include "services/FileDiscoveryService.h"
#include "services/FolderDiscoveryService.h"
#include "settings/catalogue/AppGridView.h"
#include "settings/catalogue/AppTileModel.h"
#include "settings/catalogue/AppsTabView.h"
#include "settings/catalogue/CatalogueToolRow.h"
#include "settings/catalogue/CategorySelector.h"
#include "settings/catalogue/FileGridView.h"
#include "settings/catalogue/FileTileModel.h"
#include "settings/catalogue/FilesTabView.h"
#include "settings/catalogue/FolderGridView.h"
#include "settings/catalogue/FolderTileModel.h"
#include "settings/catalogue/FoldersTabView.h"
#include "settings/catalogue/IconSizeBar.h"
#include "settings/catalogue/SlotRequestBanner.h"
#include "settings/catalogue/TileEmptyState.h"
#include "settings/catalogue/TileGridView.h"
#include "settings/catalogue/TileSearchField.h"
#include "settings/window/LoadingConfigurationView.h"
#include "support/DesktopFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>

#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>

using namespace quorbi;

namespace {

// Uses the three catalogue pages as a user would and compares the grids with what the model and
// the repositories then hold. A test that needs applications or files writes them first, then has
// the catalogue model made, then shows a page. Showing the page starts discovery, which finishes
// later, so the tests wait before they read a grid. The Apps page keeps its filters in the shared
// model, so they outlive the page, while the Files and Folders pages start afresh.
// HeldIconProvider stops a worker in the middle of an icon lookup for the one test that destroys
// the grid and model meanwhile.
class CataloguePagesTest : public SettingsPageTest {
protected:
    CataloguePagesTest()
    {
        // The font is set for the whole application, so text widths, and with them the rendered
        // pages, do not hang on the desktop's default font.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(10);
        QApplication::setFont(font);
    }

    // Five applications, two of the system and three of the user's own, and one hidden entry that
    // lists nothing.
    void writeApplications()
    {
        DesktopFixture::resetDataDirs();
        const QString system = systemData();
        const QString user = DesktopFixture::dataHome();
        DesktopFixture::writeEntry(system, "org.example.Calendar", "Type=Application\nName=Calendar\nExec=true");
        DesktopFixture::writeEntry(system, "org.example.Terminal", "Type=Application\nName=Terminal\nExec=true");
        // The folder decides the category: entries in the system folder count as system, those in
        // the user's folder as external. The names matter to the tests: notebook comes before
        // Notes only in an order that ignores case, and Atlas Maps is the one name with a blank in
        // it.
        DesktopFixture::writeEntry(user, "own.notes", "Type=Application\nName=notebook\nExec=true");
        DesktopFixture::writeEntry(user, "own.Notes2", "Type=Application\nName=Notes\nExec=true");
        DesktopFixture::writeEntry(user, "own.Atlas", "Type=Application\nName=Atlas Maps\nExec=true");
        DesktopFixture::writeEntry(user, "own.hidden", "Type=Application\nName=Hidden\nExec=true\nNoDisplay=true");
    }

    // The system data folder this binary's environment names (its own, so no other test binary
    // writes there).
    static QString systemData() { return DesktopFixture::dataDirs().value(0); }

    // The page over the catalogue model (made first, as the settings window does).
    template <typename Page> std::unique_ptr<Page> showPage(QSize size = QSize(656, 560))
    {
        // pageContext() carries a null catalogue until catalogue() has run once. Without this call
        // the page would show its placeholder and have no grid.
        catalogue();
        auto page = std::make_unique<Page>(pageContext());
        page->resize(size);
        page->show();
        // EXPECT_TRUE is used because ASSERT_TRUE does not compile in a function that returns a
        // value; after a failed wait the page is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }

    std::unique_ptr<AppsTabView> showAppsLoaded()
    {
        // The entries have to be on disk before the page is shown, because showing it starts the
        // scan. The wait covers the scan itself, and the events processed after it let the grid
        // take up the finished list.
        writeApplications();
        catalogue();
        auto page = showPage<AppsTabView>();
        EXPECT_TRUE(QTest::qWaitFor([&] { return catalogue().appDiscoveryService().hasLoadedApps(); }, 10000));
        QCoreApplication::processEvents();
        return page;
    }

    static QStringList names(const QAbstractItemModel& model)
    {
        QStringList list;
        for (int row = 0; row < model.rowCount(); ++row)
            list << model.index(row, 0).data().toString();
        return list;
    }

    static void render(QWidget& page, const QString& name)
    {
        // Pending events are handled first, so the picture shows the page after its last change. A
        // picture of the same name from an earlier run is overwritten, and one that cannot be
        // saved fails the test.
        QCoreApplication::processEvents();
        const QString folder = QStringLiteral(QUORBI_SETTINGS_ARTIFACTS);
        QDir().mkpath(folder);
        EXPECT_TRUE(page.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }

    void clickTile(TileGridView& grid, int row)
    {
        // The row counts in the order shown, so a filter or another sort order changes which tile
        // it means. The point is in viewport coordinates, so the tile must not be scrolled out of
        // view.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, 0)).center());
    }

    // A real file in the private home folder.
    QString makeFile(const QString& name)
    {
        const QString path = homeFile(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
        return path;
    }
};

TEST_F(CataloguePagesTest, WithoutTheCatalogueModelEachPageShowsItsPlaceholder)
{
    // The test must not call catalogue() before this line, since that would make the model whose
    // absence is tested.
    const SettingsPageContext context = pageContext(); // no catalogue made yet
    ASSERT_EQ(context.catalogue, nullptr);
    AppsTabView apps(context);
    FilesTabView files(context);
    FoldersTabView folders(context);
    EXPECT_EQ(apps.grid(), nullptr);
    EXPECT_EQ(files.grid(), nullptr);
    EXPECT_EQ(folders.grid(), nullptr);
    for (QWidget* page :
         {static_cast<QWidget*>(&apps), static_cast<QWidget*>(&files), static_cast<QWidget*>(&folders)}) {
        EXPECT_NE(page->findChild<LoadingConfigurationView*>(), nullptr);
        EXPECT_EQ(page->findChild<TileGridView*>(), nullptr);
    }
}

TEST_F(CataloguePagesTest, TheAppsPageListsCountsFiltersAndSortsTheDiscoveredApplications)
{
    const auto page = showAppsLoaded();
    AppGridView& grid = *page->grid();
    const auto shown = [&] { return names(*grid.tiles()); };
    EXPECT_EQ(shown(), QStringList({"Atlas Maps", "Calendar", "notebook", "Notes", "Terminal"}));
    EXPECT_EQ(grid.countLabel()->text(), "5 apps");
    EXPECT_EQ(grid.content()->currentWidget(), grid.grid());
    render(*page, "apps");

    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList expected;
        QString count;
    };
    // The steps build on one another and cannot be reordered. Clearing the search brings back the
    // five names still in reverse, the system category then keeps Terminal and Calendar of them,
    // and the blank is typed while the external category is chosen. The count has no singular
    // form, hence "1 apps".
    const std::vector<Step> steps = {
        {"search ignores case",
         [&] { QTest::keyClicks(grid.toolRow()->searchField(), "NOTE"); },
         {"notebook", "Notes"},
         "2 apps"},
        {"reversed sort",
         [&] { QTest::keyClick(grid.toolRow()->sortPicker(), Qt::Key_Down); },
         {"Notes", "notebook"},
         "2 apps"},
        {"clear button empties the search",
         [&] { grid.toolRow()->searchField()->clearAction()->trigger(); },
         {"Terminal", "Notes", "notebook", "Calendar", "Atlas Maps"},
         "5 apps"},
        {"system category",
         [&] { grid.categorySelector()->button(AppCategory::system)->click(); },
         {"Terminal", "Calendar"},
         "2 apps"},
        {"external category",
         [&] { grid.categorySelector()->button(AppCategory::external)->click(); },
         {"Notes", "notebook", "Atlas Maps"},
         "3 apps"},
        {"a blank is searched as typed",
         [&] { QTest::keyClicks(grid.toolRow()->searchField(), " "); },
         {"Atlas Maps"},
         "1 apps"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(shown(), step.expected);
        EXPECT_EQ(grid.countLabel()->text(), step.count);
    }
    EXPECT_EQ(catalogue().searchText(), " ");
    EXPECT_EQ(catalogue().sortOption(), SortOption::nameReversed);
    EXPECT_EQ(catalogue().selectedCategory(), AppCategory::external);
    EXPECT_TRUE(grid.toolRow()->searchField()->clearAction()->isVisible());

    // The keys are added to the blank already in the field, so the search is now a blank followed
    // by zzz, which no name contains.
    QTest::keyClicks(grid.toolRow()->searchField(), "zzz");
    EXPECT_EQ(grid.countLabel()->text(), "0 apps");
    EXPECT_EQ(grid.content()->currentWidget(), grid.emptyState());
    EXPECT_EQ(grid.emptyState()->textLabel()->text(), "No matching applications");
    render(*page, "apps-no-match");

    // Nothing left by a filter other than the search reads as "No applications found".
    grid.toolRow()->searchField()->clear();
    catalogue().setSelectedCategory(AppCategory::all);
    auto used = shortcut("used", 1, 0);
    seed({used});
    // Gives each application found a shortcut with its name and bundle identifier, so that hiding
    // the used ones leaves nothing. They can share ring 2, slot 0, as the place plays no part in
    // that filter.
    for (const DiscoveredApp& app : catalogue().appDiscoveryService().discoveredApps()) {
        auto s = shortcut(app.name(), 2, 0);
        s->setBundleIdentifier(app.bundleIdentifier());
        seed({s});
    }
    // The shortcuts were put into the store directly, so the model has to read it again before it
    // can count the applications as used.
    catalogue().loadData();
    grid.toolRow()->hideUsedSwitch()->click();
    EXPECT_TRUE(catalogue().hideUsedApps());
    EXPECT_EQ(grid.countLabel()->text(), "0 apps");
    EXPECT_EQ(grid.emptyState()->textLabel()->text(), "No applications found");
}

TEST_F(CataloguePagesTest, FiltersLiveInTheModelSoANewPageShowsThem)
{
    writeApplications();
    // The filters are set while no page exists, so the controls of the page made below can have
    // them only from the model.
    catalogue().setSearchText("cal");
    catalogue().setHideUsedApps(true);
    catalogue().setSortOption(SortOption::nameReversed);
    catalogue().setSelectedCategory(AppCategory::system);
    AppsTabView page(pageContext());
    CatalogueToolRow& row = *page.grid()->toolRow();
    EXPECT_EQ(row.searchField()->text(), "cal");
    EXPECT_TRUE(row.hideUsedSwitch()->isChecked());
    EXPECT_EQ(row.sortPicker()->currentText(), "Name (Z-A)");
    EXPECT_TRUE(page.grid()->categorySelector()->button(AppCategory::system)->isChecked());
    EXPECT_FALSE(catalogue().appDiscoveryService().isLoading()) << "nothing scans before the page is shown";
}

TEST_F(CataloguePagesTest, AClickFillsTheWaitingSlotOnceAndTheBannerGoes)
{
    const auto active = menu("Main", 0, true);
    seed({active, ring(1, active->id())});
    const auto page = showAppsLoaded();
    catalogue().loadData();
    TileGridView& grid = *page->grid()->grid();
    // A widget is visible only while its ancestors are, so the banner checks mean something only
    // on a page that is itself shown.
    EXPECT_FALSE(page->banner()->isVisible());

    clickTile(grid, 1); // no slot waits: nothing happens
    EXPECT_TRUE(shortcutRepository->fetchAllShortcuts().empty());

    // The request names ring 1, slot 3 and the menu. The click puts tile 1, which is Calendar in
    // the sorted list, at that place and clears the request. The click on tile 2 then finds no
    // slot waiting, so the store still holds a single record.
    navigation.navigateToApps(1, 3, active->id());
    EXPECT_TRUE(page->banner()->isVisible());
    render(*page, "apps-slot-request");
    clickTile(grid, 1);
    EXPECT_FALSE(page->banner()->isVisible());
    EXPECT_FALSE(navigation.pendingSlotAssignment());
    clickTile(grid, 2); // the request is used up

    auto stored = shortcutRepository->fetchAllShortcuts();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->name(), "Calendar");
    EXPECT_EQ(stored[0]->bundleIdentifier(), "org.example.Calendar");
    EXPECT_EQ(stored[0]->appPath(), systemData() + "/applications/org.example.Calendar.desktop");
    EXPECT_EQ(stored[0]->positionInRing(), 3);
    EXPECT_EQ(stored[0]->menuId(), active->id());

    // By keyboard: Return on the current tile.
    navigation.navigateToApps(1, 4, active->id());
    grid.setFocus();
    // Making a tile current does not activate it; the Return key does. Row 4 is Terminal, the last
    // of the five sorted names, and it goes to slot 4.
    grid.setCurrentIndex(grid.model()->index(4, 0));
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_FALSE(navigation.pendingSlotAssignment());
    stored = shortcutRepository->fetchAllShortcuts();
    ASSERT_EQ(stored.size(), 2u);
    // The new record is looked for by name and slot, so the test does not depend on the order in
    // which the store returns its records.
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(),
                            [](const auto& s) { return s->name() == "Terminal" && s->positionInRing() == 4; }));
}

TEST_F(CataloguePagesTest, RescanIsOffWhileAScanRunsAndAScanOnlyStartsOnceLoaded)
{
    const auto page = showAppsLoaded();
    AppGridView& grid = *page->grid();
    EXPECT_TRUE(grid.rescanButton()->isEnabled());
    grid.rescanButton()->click();
    // No events are processed between the click and these checks, so the scan has to count as
    // running, and the button has to be off, by the time click() returns.
    EXPECT_TRUE(catalogue().appDiscoveryService().isLoading());
    EXPECT_FALSE(grid.rescanButton()->isEnabled());
    EXPECT_EQ(grid.countLabel()->text(), "5 apps") << "the count keeps the list found before";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !catalogue().appDiscoveryService().isLoading(); }, 10000));
    EXPECT_TRUE(grid.rescanButton()->isEnabled());

    // A later page shows the list already found.
    auto again = showPage<AppsTabView>();
    EXPECT_FALSE(catalogue().appDiscoveryService().isLoading());
    EXPECT_EQ(again->grid()->countLabel()->text(), "5 apps");
}

TEST_F(CataloguePagesTest, IconSizeBarsStoreEachStepAndNeverRewriteAStoredScale)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* page;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<void(double)> store;
        std::function<double()> stored;
    };
    auto settingsRecord = [&] { return settingsRepository->getSettings(); };
    // Each case can build its page, write a scale through the model and read it back from the
    // settings record. The value -99.0 is returned when no scale is stored; it equals none of the
    // numbers compared below, so a missing scale cannot pass.
    const std::vector<Case> cases = {
        {"apps", [&] { return std::make_unique<AppsTabView>(pageContext()); },
         [&](double s) { catalogue().updateAppIconScale(s); },
         [&] { return settingsRecord()->appIconScale().value_or(-99.0); }},
        {"files", [&] { return std::make_unique<FilesTabView>(pageContext()); },
         [&](double s) { catalogue().updateFileIconScale(s); },
         [&] { return settingsRecord()->fileIconScale().value_or(-99.0); }},
        {"folders", [&] { return std::make_unique<FoldersTabView>(pageContext()); },
         [&](double s) { catalogue().updateFolderIconScale(s); },
         [&] { return settingsRecord()->folderIconScale().value_or(-99.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        for (double imported : {0.0, -1.0, 40.0, nan}) {
            // Storing comes before making the page, which also brings the catalogue model into
            // being. A scale of 40.0 is then shown clamped, as 200%, while the store has to keep
            // 40.0.
            c.store(imported);
            std::unique_ptr<QWidget> page = c.make();
            page->resize(656, 500);
            page->show();
            QCoreApplication::processEvents();
            IconSizeBar* bar = page->findChild<IconSizeBar*>();
            ASSERT_NE(bar, nullptr);
            const TileGridView* grid = page->findChild<TileGridView*>();
            ASSERT_NE(grid, nullptr);
            EXPECT_GE(grid->columnCount(), 2);
            EXPECT_EQ(bar->percentLabel()->text(), TileGridMetrics::percentText(imported));
            // (The store keeps no NaN, so only the numbers are read back.)
            if (!std::isnan(imported)) {
                EXPECT_EQ(c.stored(), imported) << "showing the page writes nothing";
            }
        }
        c.store(1.0);
        std::unique_ptr<QWidget> page = c.make();
        IconSizeBar* bar = page->findChild<IconSizeBar*>();
        // From 1.0, position 5, two steps lead to position 7, which is 0.5 + 7 * 0.1 = 1.2. Moving
        // the slider from code is reported like a user's step, unlike IconSizeBar::setScale(). The
        // bar does not change its label by itself, so 120% shows that the new scale came back to
        // it from its owner.
        bar->slider()->setValue(bar->slider()->value() + 2);
        EXPECT_EQ(c.stored(), 1.2);
        EXPECT_EQ(bar->percentLabel()->text(), "120%");
        bar->slider()->setValue(0);
        EXPECT_EQ(c.stored(), 0.5);
        EXPECT_EQ(bar->percentLabel()->text(), "50%");
    }
}

TEST_F(CataloguePagesTest, TheFilesPageAddsAChosenFileOnceAndFiltersItsOwnList)
{
    const QString report = makeFile("report.pdf");
    const QString agenda = makeFile("Agenda.txt");
    const QString notes = makeFile("notes.txt");
    catalogue().fileDiscoveryService().addFile(agenda);
    catalogue().fileDiscoveryService().addFile(notes);

    auto page = showPage<FilesTabView>();
    FileGridView& grid = *page->grid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.tiles()->rowCount() == 2; }, 10000));
    EXPECT_EQ(grid.countLabel()->text(), "2 files");

    // No settings window: no dialog.
    std::unique_ptr<QWidget> keep = std::move(window);
    grid.chooseButton()->click();
    EXPECT_TRUE(fileDialogs.requests().isEmpty());
    // The same window is put back, because the parent of the next request is compared with it.
    window = std::move(keep);

    // An empty answer is a cancelled dialog: the request is recorded all the same, and the list
    // stays at two files.
    fileDialogs.answer(std::nullopt);
    grid.chooseButton()->click();
    ASSERT_EQ(fileDialogs.requests().size(), 1);
    const FileDialogRequest request = fileDialogs.requests().at(0);
    EXPECT_EQ(request.mode, FileDialogRequest::Mode::openFile);
    EXPECT_EQ(request.title, "Choose a file to add to the radial menu");
    EXPECT_EQ(request.acceptLabel, "Choose");
    EXPECT_FALSE(request.canCreateFolders);
    EXPECT_EQ(request.parent, window.get());
    EXPECT_EQ(grid.countLabel()->text(), "2 files");

    // The same file is chosen twice and has to be listed once. The wait below ends at three rows,
    // and the further 50 ms give a wrong fourth row time to appear before the names are compared.
    for (int i = 0; i < 2; ++i) {
        fileDialogs.answer(report);
        grid.chooseButton()->click();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.tiles()->rowCount() == 3; }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(names(*grid.tiles()), QStringList({"Agenda.txt", "notes.txt", "report.pdf"}));
    EXPECT_EQ(grid.countLabel()->text(), "3 files");
    render(*page, "files");

    QTest::keyClick(grid.toolRow()->sortPicker(), Qt::Key_Down); // as a user picks "Name (Z-A)"
    EXPECT_EQ(names(*grid.tiles()), QStringList({"report.pdf", "notes.txt", "Agenda.txt"}));
    QTest::keyClicks(grid.toolRow()->searchField(), "TXT");
    EXPECT_EQ(names(*grid.tiles()), QStringList({"notes.txt", "Agenda.txt"}));
    EXPECT_EQ(catalogue().searchText(), "") << "the file search is the page's own";

    auto used = shortcut("notes", 1, 0);
    used->setFilePath(notes);
    seed({used});
    // The search for TXT left two names. Once the model has read the new shortcut, notes.txt
    // counts as used through its path, and the switch leaves Agenda.txt.
    catalogue().loadData();
    grid.toolRow()->hideUsedSwitch()->click();
    EXPECT_EQ(names(*grid.tiles()), QStringList({"Agenda.txt"}));
    // This is typed after the text still in the field, so the search becomes TXTzzz.
    QTest::keyClicks(grid.toolRow()->searchField(), "zzz");
    EXPECT_EQ(grid.emptyState()->textLabel()->text(), "No matching files");
    EXPECT_EQ(grid.emptyState()->captionLabel()->text(), "Click 'Choose File' to add a file from your system");
    EXPECT_EQ(grid.countLabel()->text(), "0 files");

    // A new page starts from the defaults and reads the saved files again.
    page = showPage<FilesTabView>();
    // The reference grid belonged to the page that was just replaced and must not be used from
    // here on; the new grid is reached through page->grid().
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->grid()->tiles()->rowCount() == 3; }, 10000));
    EXPECT_TRUE(page->grid()->toolRow()->searchField()->text().isEmpty());
    EXPECT_FALSE(page->grid()->toolRow()->hideUsedSwitch()->isChecked());
}

TEST_F(CataloguePagesTest, AnEmptyFileCatalogueSaysSo)
{
    auto page = showPage<FilesTabView>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !catalogue().fileDiscoveryService().isLoading(); }, 10000));
    // The end of loading and the update of the grid are separate steps, so pending events are
    // handled before the labels are read.
    QCoreApplication::processEvents();
    FileGridView& grid = *page->grid();
    EXPECT_EQ(grid.countLabel()->text(), "0 files");
    EXPECT_EQ(grid.content()->currentWidget(), grid.emptyState());
    EXPECT_EQ(grid.emptyState()->textLabel()->text(), "No files found");
    render(*page, "files-empty");
}

TEST_F(CataloguePagesTest, TheFoldersPageAddsAChosenFolderOnceAndLoadsOnlyTheFirstTime)
{
    const QString projects = homeFile("Projects");
    ASSERT_TRUE(QDir().mkpath(projects));
    auto page = showPage<FoldersTabView>();
    FolderGridView& grid = *page->grid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogue().folderDiscoveryService().hasLoadedFolders(); }, 10000));
    QCoreApplication::processEvents();
    // How many folders discovery finds depends on the home folder, so the later counts are
    // relative to this number.
    const int before = grid.tiles()->rowCount();
    EXPECT_EQ(grid.countLabel()->text(), QString::number(before) + " folders");

    fileDialogs.answer(std::nullopt);
    grid.chooseButton()->click();
    ASSERT_EQ(fileDialogs.requests().size(), 1);
    EXPECT_EQ(fileDialogs.requests().at(0).mode, FileDialogRequest::Mode::openFolder);
    EXPECT_EQ(fileDialogs.requests().at(0).title, "Choose a folder to add to the radial menu");
    EXPECT_EQ(fileDialogs.requests().at(0).acceptLabel, "Choose");

    for (int i = 0; i < 2; ++i) {
        fileDialogs.answer(projects);
        grid.chooseButton()->click();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.tiles()->rowCount() == before + 1; }, 10000));
    // A second entry for the same folder could arrive late, as a chosen folder is added only after
    // a worker has made its picture. The pause leaves it time to show up.
    QTest::qWait(100);
    EXPECT_EQ(grid.tiles()->rowCount(), before + 1);
    EXPECT_TRUE(names(*grid.tiles()).contains("Projects"));
    const auto custom = settingsRepository->getSettings()->customFolders();
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0].path(), projects);
    render(*page, "folders");

    QTest::keyClicks(grid.toolRow()->searchField(), "proj");
    EXPECT_EQ(names(*grid.tiles()), QStringList({"Projects"}));
    auto used = shortcut("projects", 1, 0);
    used->setFolderPath(projects);
    seed({used});
    catalogue().loadData();
    grid.toolRow()->hideUsedSwitch()->click();
    // The search for proj had left one folder, and the shortcut with its path makes that one used,
    // so nothing remains. The text speaks of no match because the search field is not empty.
    EXPECT_EQ(grid.countLabel()->text(), "0 folders");
    EXPECT_EQ(grid.emptyState()->textLabel()->text(), "No matching folders");

    page = showPage<FoldersTabView>();
    EXPECT_FALSE(catalogue().folderDiscoveryService().isLoading()) << "loaded once per model";
    // There is no wait here: the new page shows the list the service already has. Projects counts
    // again, since the search and the switch that hid it went with the old page.
    EXPECT_EQ(page->grid()->tiles()->rowCount(), before + 1);
}

// An icon provider that has no icons and holds the lookup of one path until it is released, so a
// test can act while a worker is inside it.
class HeldIconProvider : public WorkspaceIconProvider {
public:
    explicit HeldIconProvider(QString held)
        : m_held(std::move(held))
    {
    }

    std::optional<QByteArray> applicationIconData(const QString&) const override { return std::nullopt; }
    std::optional<QByteArray> applicationIconDataForPath(const QString&) const override { return std::nullopt; }
    std::optional<QByteArray> iconDataForPath(const QString& path) const override
    {
        if (path == m_held) {
            // This runs on the worker. The wait gives up the mutex while it sleeps, so
            // waitUntilEntered() and release() can take it. The flag is also tested before
            // sleeping, so a release that came first is not lost and the lookup passes straight
            // through.
            std::unique_lock lock(m_mutex);
            m_entered = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
        }
        return std::nullopt;
    }

    bool waitUntilEntered() const
    {
        std::unique_lock lock(m_mutex);
        // Returns false after ten seconds, so a lookup that never begins fails the test instead of
        // hanging it.
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_entered; });
    }
    void release() const
    {
        const std::lock_guard lock(m_mutex);
        // The flag is never set back, so a second call changes nothing and later lookups of the
        // held path pass at once. Holding a lookup again takes a new provider.
        m_released = true;
        m_changed.notify_all();
    }

private:
    const QString m_held;
    // The members below are mutable because the lookup is const in the provider's interface and
    // still has to lock and record its progress.
    mutable std::mutex m_mutex;
    // One condition variable serves both directions, the worker's arrival and its release. Each
    // waiter therefore tests its own flag when it wakes.
    mutable std::condition_variable m_changed;
    mutable bool m_entered = false;
    mutable bool m_released = false;
};

// A chosen folder's picture is made on a worker; the grid, or the whole catalogue with its
// folder service, may be gone by the time it is done.
TEST_F(CataloguePagesTest, AChosenFolderIsAddedOnceItsIconIsMadeAndNothingHappensWhenTheGridWentFirst)
{
    const QString projects = homeFile("Projects");
    ASSERT_TRUE(QDir().mkpath(projects));
    for (const bool goneFirst : {false, true}) {
        SCOPED_TRACE(goneFirst ? "gone first" : "still there");
        auto settings = settingsRepository->getSettings();
        // The first round leaves Projects in the stored settings. Without this reset the second
        // round would find it there and fail its check for an empty list.
        settings->setCustomFolders({});
        ASSERT_TRUE(settingsRepository->saveSettings());
        const auto held = std::make_shared<const HeldIconProvider>(projects);
        // A failing ASSERT returns from the test at once, and the worker would then stay in the
        // lookup without end. The guard frees it on that path too, and its own share keeps the
        // provider alive until then.
        const auto releaseAtEnd = qScopeGuard([held] { held->release(); });
        ConfigViewModel::Desktop heldDesktop = desktop();
        heldDesktop.iconProvider = held;
        // The test makes a model of its own instead of using catalogue(), because it needs the
        // held icons and has to destroy the model while the worker is busy.
        auto model = std::make_unique<ConfigViewModel>(context(), navigation, heldDesktop, iconCache,
                                                       savedFileRepository.get(), savedTerminalCommandRepository.get());
        auto grid = std::make_unique<FolderGridView>(*model, fileDialogs, [this] { return window.get(); });
        grid->resize(656, 560);
        grid->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->folderDiscoveryService().hasLoadedFolders(); }, 10000));

        fileDialogs.answer(projects);
        grid->chooseButton()->click();
        ASSERT_TRUE(held->waitUntilEntered());
        if (goneFirst) {
            // The grid was made with a reference to the model, so it has to go first. The worker
            // is still inside the lookup here, so its result arrives when both are gone.
            grid.reset();
            model.reset();
        }
        held->release();
        // The order matters: the release lets the worker finish, this call waits for it, and
        // processEvents() then delivers what it posted to this thread. Checked any earlier, the
        // list would be empty in both rounds and the second would prove nothing.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();

        const auto custom = settingsRepository->getSettings()->customFolders();
        if (goneFirst) {
            EXPECT_TRUE(custom.empty());
            // The lines below use the grid, which is null in this round.
            continue;
        }
        ASSERT_EQ(custom.size(), 1u);
        EXPECT_EQ(custom[0].path(), projects);
        EXPECT_TRUE(names(*grid->tiles()).contains("Projects"));
    }
}

TEST_F(CataloguePagesTest, ControlsAndTilesCarryTheirNamesForAssistiveTechnology)
{
    const auto page = showAppsLoaded();
    AppGridView& grid = *page->grid();
    struct Case {
        QObject* control;
        QString name;
        QAccessible::Role role;
    };
    const std::vector<Case> cases = {
        {grid.toolRow()->searchField(), "Search", QAccessible::EditableText},
        {grid.toolRow()->hideUsedSwitch(), "Hide used", QAccessible::CheckBox},
        // On Linux a pop-up picker's name is its value; its label comes through the relation below.
        {grid.toolRow()->sortPicker(), "Name", QAccessible::ComboBox},
        {grid.rescanButton(), "Rescan", QAccessible::Button},
        {grid.categorySelector()->button(AppCategory::external), "External", QAccessible::CheckBox},
        {page->iconSizeBar()->slider(), "Icon size", QAccessible::Slider},
        {grid.grid(), "Applications", QAccessible::List},
    };
    for (const Case& c : cases) {
        // Name and role are read through the accessibility interface, which is what a screen
        // reader gets, and not from the widgets' own properties.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(face, nullptr) << c.name.toStdString();
        EXPECT_EQ(face->text(QAccessible::Name), c.name);
        EXPECT_EQ(face->role(), c.role) << c.name.toStdString();
    }
    // Each relation is a pair of the related interface and the kind of relation. The first part is
    // the label in front of the picker, and its name is checked below.
    const auto labels =
        QAccessible::queryAccessibleInterface(grid.toolRow()->sortPicker())->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.at(0).first->text(QAccessible::Name), "Sort:");

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid.grid());
    // The children of the list are its tiles in the order shown, so with five applications child 0
    // is the first name and child 4 the last.
    ASSERT_EQ(list->childCount(), 5);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "Atlas Maps");
    EXPECT_EQ(list->child(4)->text(QAccessible::Name), "Terminal");
}

} // namespace
