/*
 * Assembles the sidebar and the detail pane and keeps the selected tab, header and page in
 * agreement. Tab choices, search picks and outside navigation requests lead to setSelectedTab,
 * which rebuilds the page from a fresh pageContext. The settings model exists from construction,
 * while the catalogue and menus models are made when the view first appears, after which the page
 * is built again. The settings model's flags drive the alerts and file dialogs, whose answers are
 * written back to it. The unsaved-hotkeys flag is shared by the pages, the header and the save
 * flow.
 */
#include "settings/window/SettingsView.h"

#include "components/AlertPresenting.h"
#include "components/FileDialogs.h"
#include "components/GeneralButtonStyle.h"
#include "components/Theme.h"
#include "model/MenuRepositoryProtocol.h"
#include "services/AtomicFileWriter.h"
#include "settings/SettingsTabFactory.h"
#include "settings/window/BlankTrimming.h"
#include "settings/window/SettingsSearch.h"
#include "settings/window/SettingsSearchField.h"
#include "settings/window/SettingsSearchResultsView.h"
#include "settings/window/SettingsSidebarList.h"
#include "viewmodels/ConfigViewModel.h"
#include "viewmodels/MenusViewModel.h"
#include "viewmodels/SettingsNavigationContext.h"
#include "viewmodels/SettingsViewModel.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorbi {

namespace {

// Compared with a tab's title to recognise the Hotkeys tab, so the two texts must stay identical
// for the save button and the unsaved flag to work.
const QString hotkeysTitle = QStringLiteral("Hotkeys");

// Builds an alert whose one button, at index 0, is also its cancel button, so the callbacks have
// no need to look at which button was pressed.
Alert okAlert(const QString& title, const QString& message, Alert::Style style)
{
    Alert alert;
    alert.messageText = title;
    alert.informativeText = message;
    alert.style = style;
    alert.buttons = {QStringLiteral("OK")};
    alert.cancelButton = 0;
    return alert;
}

} // namespace

SettingsView::SettingsView(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("settingsView"));
    // Made before any widget, because the page built at the end of the constructor receives a
    // pointer to it.
    m_settings = m_services.makeSettingsViewModel();
    Q_ASSERT(m_settings);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    m_sidebar = buildSidebar();
    columns->addWidget(m_sidebar);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedWidth(1);
    // A plain line frame is drawn in the palette's WindowText colour, so that is the role to
    // change.
    QPalette separatorPalette = separator->palette();
    separatorPalette.setColor(QPalette::WindowText, Theme::withOpacity(Theme::secondary(palette()), 0.3));
    separator->setPalette(separatorPalette);
    columns->addWidget(separator);
    columns->addWidget(buildDetail(), 1);
    // The 1 in the sum is the width of the separator between the two columns.
    setMinimumSize(sidebarWidth + 1 + detailMinimumWidth, 0);

    connect(&m_services.navigationContext, &SettingsNavigationContext::targetTabChanged, this,
            [this] { targetTabChanged(); });
    connect(m_settings.get(), &SettingsViewModel::configurationReplaced, this, [this] { configurationReplaced(); });
    watchSettingsModel();

    // Selecting through the list is silent, so the header and page are brought up to date by hand.
    // The page is built here without catalogue and menus, which appear() makes later.
    m_sidebarList->setSelectedTab(m_selectedTab);
    updateHeader();
    rebuildPage();
}

SettingsView::~SettingsView()
{
    // The pages, the one shown and any still waiting to be deleted, observe the models this view
    // owns: every child goes before them.
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Leaving this to QWidget would be too late: its destructor deletes the children after the
    // members of this class, and so the models, are gone.
    qDeleteAll(children);
    // The settings model is shared and may live on, so it must not keep a pointer to the catalogue
    // about to be destroyed. The comparison leaves alone a catalogue that someone else has set
    // since.
    if (m_settings && m_settings->configViewModel() == m_catalogue.get())
        m_settings->setConfigViewModel(nullptr);
}

QWidget* SettingsView::buildSidebar()
{
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("settingsSidebar"));
    sidebar->setFixedWidth(sidebarWidth);
    // Together with the filters on the two list viewports, this lets eventFilter see presses on
    // the sidebar's empty areas.
    sidebar->installEventFilter(this);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* searchBox = new QWidget(sidebar);
    auto* searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setContentsMargins(Theme::px(12), Theme::px(12), Theme::px(12), Theme::px(8));
    m_searchField = new SettingsSearchField(searchBox);
    m_searchField->setAnimationEngine(m_services.page.animations);
    searchLayout->addWidget(m_searchField);
    column->addWidget(searchBox);

    m_sidebarStack = new QStackedWidget(sidebar);
    auto* listBox = new QWidget(m_sidebarStack);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(Theme::px(8), 0, Theme::px(8), Theme::px(8));
    m_sidebarList = new SettingsSidebarList(listBox);
    m_sidebarList->setAnimationEngine(m_services.page.animations);
    listLayout->addWidget(m_sidebarList);
    m_searchResults = new SettingsSearchResultsView(m_sidebarStack);
    // The box with the tab list must be added first, since searchTextChanged returns to it by
    // index 0.
    m_sidebarStack->addWidget(listBox);
    m_sidebarStack->addWidget(m_searchResults);
    column->addWidget(m_sidebarStack, 1);

    m_sidebarList->viewport()->installEventFilter(this);
    m_searchResults->list()->viewport()->installEventFilter(this);
    connect(m_searchField, &SettingsSearchField::textChanged, this,
            [this](const QString& text) { searchTextChanged(text); });
    connect(m_sidebarList, &SettingsSidebarList::tabChosen, this, [this](SettingTab tab) { chooseTab(tab); });
    connect(m_searchResults, &SettingsSearchResultsView::entryChosen, this,
            [this](const SettingsSearchEntry& entry) { pickSearchResult(entry); });
    // Tab goes from the search field to the list the sidebar shows, then on to the page.
    setTabOrder(m_searchField->lineEdit(), m_sidebarList);
    setTabOrder(m_sidebarList, m_searchResults->list());
    return sidebar;
}

// Builds the title row, divider and an empty layout. m_pane stays empty until rebuildPage puts the
// current page in it, and updateHeader decides the title and the state of the save button.
QWidget* SettingsView::buildDetail()
{
    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("settingsDetail"));
    detail->setMinimumWidth(detailMinimumWidth);
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(Theme::px(20), Theme::px(16), Theme::px(20), Theme::px(12));
    m_title = new QLabel(detail);
    m_title->setObjectName(QStringLiteral("settingsTitle"));
    m_title->setFont(Theme::font(detail, 20, QFont::DemiBold));
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    auto* save =
        new GeneralButtonStyle(QStringLiteral("Save to backup"), QStringLiteral("square.and.arrow.up"), detail);
    save->setObjectName(QStringLiteral("saveToBackup"));
    save->animateEnabledChanges(m_services.page.animations, saveButtonTransitionSeconds);
    m_saveButton = save;
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveHotkeysToBackup(); });
    header->addWidget(m_saveButton, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* divider = new QFrame(detail);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::WindowText, Theme::withOpacity(Theme::secondary(palette()), 0.3));
    divider->setPalette(dividerPalette);
    column->addWidget(divider);

    m_pane = new QVBoxLayout;
    m_pane->setContentsMargins(0, 0, 0, 0);
    m_pane->setSpacing(0);
    column->addLayout(m_pane, 1);
    return detail;
}

// Hands a page what it needs as a snapshot: the service bundle plus plain pointers to the models
// as they are now. A page keeps the null catalogue or menus it was given, which is why appear()
// rebuilds the page after making them.
SettingsPageContext SettingsView::pageContext() const
{
    SettingsPageContext context = m_services.page;
    context.settings = m_settings.get();
    context.catalogue = m_catalogue.get();
    context.menus = m_menus.get();
    // The callbacks hold guarded pointers because a page may pass them on and they may be called
    // after the view is gone. They then answer null and false, and a write is ignored.
    const QPointer<const SettingsView> self(this);
    context.settingsWindow = [self]() -> QWidget* { return self ? self->window() : nullptr; };
    context.hasUnsavedHotkeyChanges = [self] { return self && self->m_hasUnsavedHotkeyChanges; };
    // The method is const, but the pages need a way to set the flag, so the const is cast away for
    // this one callback.
    const QPointer<SettingsView> writable(const_cast<SettingsView*>(this));
    context.setHasUnsavedHotkeyChanges = [writable](bool value) {
        if (writable)
            writable->setHasUnsavedHotkeyChanges(value);
    };
    return context;
}

// An unchanged value returns early, so the signal marks real changes. The header is updated first,
// and listeners thus find the save button already in its new state.
void SettingsView::setHasUnsavedHotkeyChanges(bool value)
{
    if (m_hasUnsavedHotkeyChanges == value)
        return;
    m_hasUnsavedHotkeyChanges = value;
    updateHeader();
    emit hasUnsavedHotkeyChangesChanged(value);
}

QString SettingsView::searchText() const
{
    return m_searchField->text();
}

void SettingsView::setSearchText(const QString& text)
{
    m_searchField->setText(text);
}

bool SettingsView::showsSearchResults() const
{
    return m_sidebarStack->currentWidget() == m_searchResults;
}

// Handles a tab the user picked in the sidebar. Choosing any tab but Hotkeys drops the unsaved
// flag, while choosing Hotkeys again keeps it. Repeated calls with the same tab do no harm, as
// setSelectedTab and the flag's setter both ignore unchanged values.
void SettingsView::chooseTab(SettingTab tab)
{
    setSelectedTab(tab);
    if (rawValue(tab) != hotkeysTitle)
        setHasUnsavedHotkeyChanges(false);
    m_searchField->removeFocus();
}

// The entry is a reference into the results view's own list, and its tab is read before anything
// else happens. Emptying the text then runs searchTextChanged, which brings the tab list back
// without touching the stored results.
void SettingsView::pickSearchResult(const SettingsSearchEntry& entry)
{
    setSelectedTab(entry.tab);
    setSearchText(QString());
    m_searchField->removeFocus();
}

void SettingsView::saveHotkeysToBackup()
{
    // The flag drops only when the file was written, so a failed save can be tried again.
    m_hotkeySavePending = true;
    // The pending mark is set before this call because the outcome may be signalled before it
    // returns, and exportOutcomeArrived ignores outcomes that find no mark.
    m_settings->exportHotkeysPatchToDefaultLocation();
}

// Spontaneous events come from the window system, for example when a window is restored from its
// minimised state, and must not count as a new appearance. m_isShown keeps appear() and
// disappear() strictly in turn.
void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !m_isShown)
        appear();
}

void SettingsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && m_isShown)
        disappear();
}

bool SettingsView::eventFilter(QObject* watched, QEvent* event)
{
    // A click in the sidebar that no control takes ends the search field's editing.
    if (event->type() == QEvent::MouseButtonPress) {
        // The pointers compared here are looked at only for mouse presses. Other events, such as
        // those sent while the sidebar is still being built, reach the base class before any
        // member is dereferenced.
        if (watched == m_sidebar) {
            m_searchField->removeFocus();
        } else if (watched == m_sidebarList->viewport() || watched == m_searchResults->list()->viewport()) {
            // The conditional needs one common type, so the first list is cast to the base class
            // that both share.
            auto* view = watched == m_sidebarList->viewport() ? static_cast<QAbstractItemView*>(m_sidebarList)
                                                              : m_searchResults->list();
            const auto* press = static_cast<QMouseEvent*>(event);
            // A press on a row is left to the list; one on the space without rows ends the
            // editing. The event is not consumed in either case.
            if (!view->indexAt(press->position().toPoint()).isValid())
                m_searchField->removeFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Brings the view up to date each time it is shown and makes the missing models on the first
// occasion. The page is rebuilt at most once, at the end, after both the tab and the models are
// settled. A later showing without a navigation request finds the same tab and no new models, so
// it keeps its page.
void SettingsView::appear()
{
    m_isShown = true;
    m_settings->loadSettings();
    // Remembered to find out at the end whether a request has changed the tab.
    const SettingTab shownTab = m_selectedTab;
    bool modelsMade = false;

    SettingsNavigationContext& navigation = m_services.navigationContext;
    // Takes up a request made while the view was hidden. Clearing it may call targetTabChanged
    // again, which returns at once because no target is left.
    if (const auto requested = navigation.targetTab()) {
        m_selectedTab = *requested;
        navigation.setTargetTab(std::nullopt);
    }
    if (!m_catalogue && m_services.makeCatalogue) {
        m_catalogue = m_services.makeCatalogue(*m_settings);
        // The settings model reloads the catalogue through it after a reset or an import.
        m_settings->setConfigViewModel(m_catalogue.get());
        modelsMade = true;
    }
    // Uses the repositories held by the settings model, so both models work on the same data.
    // Without a menu repository m_menus stays null, and code that uses it has to test for that.
    if (!m_menus && m_services.menuRepository) {
        m_menus = std::make_unique<MenusViewModel>(*m_services.menuRepository, m_settings->ringRepository(),
                                                   m_settings->shortcutRepository(), m_settings->settingsRepository());
        m_menus->onMenuCycleHotkeyChanged = m_services.onMenuCycleHotkeyChanged;
        m_menus->onMenuHotkeyChanged = m_services.onMenuHotkeyChanged;
        modelsMade = true;
    }
    // Done by hand instead of through setSelectedTab, which would see no difference now that
    // m_selectedTab is already changed.
    if (m_selectedTab != shownTab) {
        m_sidebarList->setSelectedTab(m_selectedTab);
        updateHeader();
        emit selectedTabChanged(m_selectedTab);
    }
    if (m_selectedTab != shownTab || modelsMade)
        rebuildPage();
}

void SettingsView::disappear()
{
    m_isShown = false;
    // A slot assignment never outlives the window.
    SettingsNavigationContext& navigation = m_services.navigationContext;
    // An unanswered request is dropped too, so the next showing keeps the tab that was last
    // selected. m_isShown is already false at this point, so the resulting signal is ignored here.
    navigation.setTargetTab(std::nullopt);
    navigation.setPendingSlotAssignment(std::nullopt);
}

// Serves requests made while the view is shown. One that arrives while it is hidden stays in the
// navigation context until appear() collects it.
void SettingsView::targetTabChanged()
{
    if (!m_isShown)
        return;
    const auto requested = m_services.navigationContext.targetTab();
    if (!requested)
        return;
    setSelectedTab(*requested);
    // Reloads even if the requested tab is the one already shown, a case in which setSelectedTab
    // does nothing.
    if (m_catalogue)
        m_catalogue->loadData();
    // After the update that showed the tab, so its listeners all see the request first.
    const QPointer<SettingsView> self(this);
    // Clearing the target signals again, and that second run ends at the empty check above.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_services.navigationContext.setTargetTab(std::nullopt);
        },
        Qt::QueuedConnection);
}

// The common path for a change of tab while the view is running. Marking the row does not come
// back as a choice, since the list stays silent for setSelectedTab, and the signal goes out last,
// when the header and the new page are in place.
void SettingsView::setSelectedTab(SettingTab tab)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    m_sidebarList->setSelectedTab(tab);
    updateHeader();
    rebuildPage();
    emit selectedTabChanged(tab);
}

// Replaces the page with a new one for the selected tab, built from the models as they stand now.
// Any state held only in the old page's widgets is lost, so callers use this when the tab or the
// models have changed.
void SettingsView::rebuildPage()
{
    if (m_page) {
        // Deletion waits for the event loop, so the old page is taken out of the layout and hidden
        // now; otherwise both pages would share the pane for a while.
        m_pane->removeWidget(m_page);
        m_page->hide();
        // The old page may be the sender of what led here.
        m_page->deleteLater();
    }
    QWidget* page = SettingsTabFactory::makePage(m_selectedTab, pageContext(), this);
    // A name given by the factory is kept, and the general one is used only when there is none.
    page->setObjectName(page->objectName().isEmpty() ? QStringLiteral("settingsPage") : page->objectName());
    m_page = page;
    m_pane->addWidget(page, 1);
    page->show();
}

// Has to run after each change of the tab or of the unsaved flag. The button is shown on the
// Hotkeys tab alone, and there it can be pressed only while there is something to save.
void SettingsView::updateHeader()
{
    const QString title = rawValue(m_selectedTab);
    m_title->setText(title);
    const bool onHotkeys = title == hotkeysTitle;
    m_saveButton->setVisible(onHotkeys);
    m_saveButton->setEnabled(m_hasUnsavedHotkeyChanges);
}

// A text of blanks and tabs counts as no search and shows the tab list. Any other text shows the
// results page, even with nothing found, so that the user sees the notice.
void SettingsView::searchTextChanged(const QString& text)
{
    if (trimBlanksAndTabs(text).isEmpty()) {
        m_sidebarStack->setCurrentIndex(0);
        return;
    }
    // The results are filled in before the page is switched, so rows from an earlier search are
    // not shown.
    m_searchResults->setResults(filterSettingsSearch(text));
    m_sidebarStack->setCurrentWidget(m_searchResults);
}

void SettingsView::configurationReplaced()
{
    // The menus were replaced wholesale: a menu deleted by the import must not linger here.
    if (m_menus)
        m_menus->loadMenus();
}

// Connects the model's flags to the alerts and dialogs. For an alert, a raised flag opens it, its
// answer lowers the flag, and the lowered flag resets the matching guard so that the next outcome
// can be shown. Having `this` as receiver ends the connections with the view.
void SettingsView::watchSettingsModel()
{
    SettingsViewModel* model = m_settings.get();
    connect(model, &SettingsViewModel::showExportSuccessChanged, this, [this] {
        if (!m_settings->showExportSuccess()) {
            m_exportSuccessShown = false;
            return;
        }
        // Settled before the alert opens, so the unsaved flag is already down while the message is
        // on screen.
        exportOutcomeArrived(true);
        showExportSuccess();
    });
    connect(model, &SettingsViewModel::showImportSuccessChanged, this, [this] {
        if (!m_settings->showImportSuccess()) {
            m_importSuccessShown = false;
            return;
        }
        showImportSuccess();
    });
    connect(model, &SettingsViewModel::showImportErrorChanged, this, [this] {
        if (!m_settings->showImportError()) {
            m_failureShown = false;
            return;
        }
        // A failed import says nothing about a running hotkey save, so only failures of the export
        // flow settle it.
        if (m_settings->failureSource() == SettingsViewModel::FailureSource::exportFlow)
            exportOutcomeArrived(false);
        showFailure();
    });
    connect(model, &SettingsViewModel::showExportDialogChanged, this, [this] {
        if (m_settings->showExportDialog())
            showExportDialog();
    });
    connect(model, &SettingsViewModel::showImportDialogChanged, this, [this] {
        if (m_settings->showImportDialog())
            showImportDialog();
    });
}

// Exports started elsewhere arrive here as well; without the pending mark they leave the unsaved
// flag alone. A failure removes the mark but keeps the flag, so the save button stays enabled.
void SettingsView::exportOutcomeArrived(bool succeeded)
{
    if (!m_hotkeySavePending)
        return;
    m_hotkeySavePending = false;
    if (succeeded)
        setHasUnsavedHotkeyChanges(false);
}

void SettingsView::showExportSuccess()
{
    // The guard prevents a second alert if the model signals again while the first is still open.
    if (m_exportSuccessShown)
        return;
    m_exportSuccessShown = true;
    // The alert holds the model weakly, so an open alert does not keep it alive, and an answer
    // that comes after its end does nothing.
    const std::weak_ptr<SettingsViewModel> model = m_settings;
    m_services.page.alerts->open(
        okAlert(QStringLiteral("Config Exported"),
                QStringLiteral("Configuration successfully exported to:\n") + m_settings->exportedFilePath(),
                Alert::Style::informational),
        window(), [model](int) {
            if (const auto settings = model.lock())
                settings->setShowExportSuccess(false);
        });
}

void SettingsView::showImportSuccess()
{
    if (m_importSuccessShown)
        return;
    m_importSuccessShown = true;
    const std::weak_ptr<SettingsViewModel> model = m_settings;
    m_services.page.alerts->open(okAlert(QStringLiteral("Config Imported"),
                                         QStringLiteral("Configuration successfully imported and applied."),
                                         Alert::Style::informational),
                                 window(), [model](int) {
                                     if (const auto settings = model.lock())
                                         settings->setShowImportSuccess(false);
                                 });
}

void SettingsView::showFailure()
{
    if (m_failureShown)
        return;
    // Stays set until the alert's answer lowers showImportError, which both flows use to report a
    // failure.
    m_failureShown = true;
    // One alert serves both flows; its title names the one that failed.
    const bool exporting = m_settings->failureSource() == SettingsViewModel::FailureSource::exportFlow;
    const QString title = exporting ? QStringLiteral("Export Failed") : QStringLiteral("Import Failed");
    const std::weak_ptr<SettingsViewModel> model = m_settings;
    m_services.page.alerts->open(okAlert(title, m_settings->errorMessage(), Alert::Style::warning), window(),
                                 [model](int) {
                                     if (const auto settings = model.lock())
                                         settings->setShowImportError(false);
                                 });
}

// Asks for a file and writes the exported document to it. The answer is handled through the model
// alone, so the export can be completed even if this view has been destroyed while the dialog was
// open.
void SettingsView::showExportDialog()
{
    if (m_exportDialogShown)
        return;
    m_exportDialogShown = true;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::save;
    request.suggestedName = QStringLiteral("quorbirc");
    request.folder = QDir::homePath();
    request.nameFilters = {QStringLiteral("JSON (*.json)")};
    request.parent = window();
    const QPointer<SettingsView> self(this);
    const std::weak_ptr<SettingsViewModel> model = m_settings;
    m_services.page.fileDialogs->show(request, [self, model](std::optional<QString> chosen) {
        // Unlike the alerts, a dialog resets its guard directly when it is answered, before the
        // model's flag is lowered.
        if (self)
            self->m_exportDialogShown = false;
        const auto settings = model.lock();
        if (!settings)
            return;
        // Fetched while the model still has its dialog flag set; lowering the flag first would let
        // its listeners act before the document is read.
        const auto document = settings->exportDocument();
        settings->setShowExportDialog(false);
        // A cancelled dialog ends here, with no result reported and so no alert.
        if (!chosen || chosen->isEmpty())
            return;
        QString path = *chosen;
        // The dialog's type adds its extension when the name has none.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".json");
        if (!document) {
            settings->handleExportResult(SettingsViewModel::DialogFailure{QStringLiteral("No document to export")});
            return;
        }
        // write returns a value only on failure, and that value is the message passed on to the
        // model.
        if (const auto failure = AtomicFileWriter::write(path, document->fileContents())) {
            settings->handleExportResult(SettingsViewModel::DialogFailure{*failure});
            return;
        }
        // Success is reported with the final path, including an extension added above, so the user
        // can be told the real file name.
        settings->handleExportResult(path);
    });
}

// Works like the export dialog, but leaves reading the chosen file to the model.
void SettingsView::showImportDialog()
{
    if (m_importDialogShown)
        return;
    m_importDialogShown = true;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::openFile;
    request.folder = QDir::homePath();
    request.nameFilters = {QStringLiteral("JSON (*.json)"), QStringLiteral("Plain text (*.txt)"),
                           QStringLiteral("All files (*)")};
    request.parent = window();
    const QPointer<SettingsView> self(this);
    const std::weak_ptr<SettingsViewModel> model = m_settings;
    m_services.page.fileDialogs->show(request, [self, model](std::optional<QString> chosen) {
        if (self)
            self->m_importDialogShown = false;
        const auto settings = model.lock();
        if (!settings)
            return;
        // Lowered before the file is handled and also after a cancel, so the model can ask for the
        // dialog again.
        settings->setShowImportDialog(false);
        if (!chosen || chosen->isEmpty())
            return;
        // The model takes a list of paths; this dialog always supplies exactly one.
        settings->handleImportResult(QStringList{*chosen});
    });
}

} // namespace quorbi
