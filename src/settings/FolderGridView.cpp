/*
 * Shows discovered folders as tiles that can be searched and sorted, and takes in custom folders
 * from a dialog. Tool row, service and shortcut signals lead to refresh(), which rebuilds the list
 * and picks the loading, empty or grid page. A chosen path takes a longer way: the dialog's
 * callback derives a name, a worker thread makes the icon, and a continuation in the
 * FolderDiscoveryService's thread adds the folder there. The tiles then follow that service's
 * signals.
 */
#include "settings/FolderGridView.h"

#include "components/FileDialogs.h"
#include "components/GeneralButtonStyle.h"
#include "components/LoadingIndicator.h"
#include "components/Theme.h"
#include "services/CatalogueOrder.h"
#include "services/FolderDiscoveryService.h"
#include "settings/CatalogueToolRow.h"
#include "settings/FolderTileModel.h"
#include "settings/TileDelegate.h"
#include "settings/TileEmptyState.h"
#include "settings/TileGridView.h"
#include "viewmodels/ConfigViewModel.h"

#include <QFileInfo>
#include <QFuture>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace quorbi {

namespace {

TileDelegate::Style folderTileStyle()
{
    TileDelegate::Style style;
    style.containerScales = false;
    style.marginX = 4;
    style.marginY = 8;
    style.namePoints = 10;
    style.nameScales = false;
    style.placeholderSymbol = QStringLiteral("folder");
    style.placeholderSymbolPoints = 17;
    style.placeholderSymbolScales = false;
    style.dragIconScales = true;
    return style;
}

} // namespace

// Keeps references to the view model and the dialogs, which must therefore live longer than this
// view. The window function is stored and not called until the chooser is opened.
FolderGridView::FolderGridView(ConfigViewModel& viewModel, FileDialogs& fileDialogs,
                               std::function<QWidget*()> settingsWindow, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_fileDialogs(fileDialogs)
    , m_settingsWindow(std::move(settingsWindow))
{
    m_toolRow = new CatalogueToolRow(this);
    m_choose =
        new GeneralButtonStyle(QStringLiteral("Choose Custom Folder..."), QStringLiteral("folder.badge.plus"), this);
    m_choose->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_count = new QLabel(this);
    m_count->setFont(Theme::font(this, 10));
    QPalette countPalette = m_count->palette();
    countPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_count->setPalette(countPalette);

    m_loading = new LoadingIndicator(QStringLiteral("Loading folders..."), this);
    m_empty = new TileEmptyState(QStringLiteral("folder.badge.questionmark"), 48, this);
    m_empty->setCaption(QStringLiteral("Click 'Choose Custom Folder' to add a folder"));
    m_tiles = new FolderTileModel(this);
    m_grid = new TileGridView(TileGridKind::catalogue, new TileDelegate(folderTileStyle()), this);
    m_grid->setModel(m_tiles);
    m_grid->setAccessibleName(QStringLiteral("Folders"));
    // The stack shows one of its three pages at a time; refresh() makes the choice, so the page
    // current after these calls is provisional.
    m_content = new QStackedWidget(this);
    m_content->addWidget(m_loading);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_grid);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(12));
    // The tool row and the stack span the full width, while the button and the count sit in an
    // inner layout with side margins.
    column->addWidget(m_toolRow);
    auto* sideMargins = new QVBoxLayout;
    sideMargins->setContentsMargins(Theme::px(16), 0, Theme::px(16), 0);
    sideMargins->setSpacing(Theme::px(12));
    sideMargins->addWidget(m_choose);
    sideMargins->addWidget(m_count);
    column->addLayout(sideMargins);
    column->addWidget(m_content, 1);

    FolderDiscoveryService& folders = m_viewModel.folderDiscoveryService();
    // The member is updated first because refresh() reads the search text from there; the two
    // handlers below keep the same order.
    connect(m_toolRow, &CatalogueToolRow::searchTextChanged, this, [this](const QString& text) {
        m_searchText = text;
        refresh();
    });
    connect(m_toolRow, &CatalogueToolRow::hideUsedChanged, this, [this](bool hide) {
        m_hideUsed = hide;
        refresh();
    });
    connect(m_toolRow, &CatalogueToolRow::sortOptionChanged, this, [this](SortOption option) {
        m_sortOption = option;
        refresh();
    });
    connect(m_choose, &QAbstractButton::clicked, this, &FolderGridView::chooseFolder);
    // With this view as the receiver, Qt removes the connections when it is destroyed, even if the
    // service lives on.
    connect(&folders, &FolderDiscoveryService::discoveredFoldersChanged, this, &FolderGridView::refresh);
    connect(&folders, &FolderDiscoveryService::isLoadingChanged, this, &FolderGridView::refresh);
    connect(&m_viewModel, &ConfigViewModel::shortcutsChanged, this, &FolderGridView::refresh);
    connect(&m_viewModel, &ConfigViewModel::folderIconScaleChanged, this,
            [this] { m_grid->setIconScale(m_viewModel.folderIconScale()); });

    // Icon scale and contents are pulled once here, as no signal need arrive for values that were
    // set before the view existed.
    m_grid->setIconScale(m_viewModel.folderIconScale());
    refresh();
}

// Recomputes the whole list on each call, so a caller just changes a filter member and calls it;
// there is no partial update to keep in step.
void FolderGridView::refresh()
{
    const FolderDiscoveryService& folders = m_viewModel.folderDiscoveryService();
    QSet<QString> usedPaths;
    for (const auto& shortcut : m_viewModel.shortcuts()) {
        // Shortcuts that hold no folder path are skipped, so the set contains folder paths only,
        // each once.
        if (shortcut->folderPath())
            usedPaths.insert(*shortcut->folderPath());
    }
    std::vector<DiscoveredFolder> shown = folders.filteredFolders(m_searchText, m_hideUsed, usedPaths);
    if (m_sortOption == SortOption::nameReversed) {
        const QCollator order = CatalogueOrder::collator();
        // The comparison is turned round instead of reversing a sorted list, so folders with equal
        // names keep their incoming order. For names A, C, B the result is C, B, A.
        std::stable_sort(shown.begin(), shown.end(), [&](const DiscoveredFolder& a, const DiscoveredFolder& b) {
            return order.compare(a.name(), b.name()) > 0;
        });
    } else {
        CatalogueOrder::sortByName(shown);
    }
    m_count->setText(QString::number(shown.size()) + QStringLiteral(" folders"));
    // Emptiness is noted now because the next line gives the vector away.
    const bool empty = shown.empty();
    m_tiles->setItems(std::move(shown));
    // Checked first, so a load in progress hides both the tiles and the empty message, whatever
    // the list holds.
    if (folders.isLoading()) {
        m_content->setCurrentWidget(m_loading);
    } else if (empty) {
        m_empty->setText(m_searchText.isEmpty() ? QStringLiteral("No folders found")
                                                : QStringLiteral("No matching folders"));
        m_content->setCurrentWidget(m_empty);
    } else {
        m_content->setCurrentWidget(m_grid);
    }
}

void FolderGridView::chooseFolder()
{
    // The window function may be unset or may return null; in both cases no dialog opens.
    QWidget* window = m_settingsWindow ? m_settingsWindow() : nullptr;
    if (!window)
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::openFolder;
    request.title = QStringLiteral("Choose a folder to add to the radial menu");
    request.acceptLabel = QStringLiteral("Choose");
    request.canCreateFolders = false;
    request.parent = window;
    // The dialog's answer may outlast the service, so the callback holds a QPointer that turns
    // null with it, and captures nothing of this view.
    QPointer<FolderDiscoveryService> guard(&m_viewModel.folderDiscoveryService());
    m_fileDialogs.show(request, [guard](std::optional<QString> path) {
        if (!guard || !path || path->isEmpty())
            return;
        const QString chosen = *path;
        // fileName() returns the part after the last slash: "/home/docs" gives "docs", while the
        // root "/" gives an empty name and is then listed by its full path.
        QString name = QFileInfo(chosen).fileName();
        if (name.isEmpty())
            name = chosen;
        // Only the picture is made off the GUI thread; the folder is listed and stored on it,
        // and not at all once the service is gone.
        FolderDiscoveryService* service = guard.data();
        // The capture calls folderIconMaker() on the current thread, so the worker gets only the
        // maker and a copy of the path and never touches the service. Passing the service as
        // context to then() runs the continuation in its thread and cancels it if the service is
        // destroyed first, which is why the raw pointer can be captured there.
        QtConcurrent::run([makeIcon = service->folderIconMaker(), chosen] {
            return makeIcon(chosen);
        }).then(service, [service, name, chosen](const std::optional<QByteArray>& icon) {
            // The icon is optional and passed on as it is, so a folder is added even when no
            // picture could be made.
            service->addCustomFolder(DiscoveredFolder(name, chosen, icon, false));
        });
    });
}

// Loads on the first application-made show only: once the service reports its folders as loaded,
// showing the page again reuses them. Shows sent by the window system are ignored.
void FolderGridView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FolderDiscoveryService& folders = m_viewModel.folderDiscoveryService();
    if (!event->spontaneous() && !folders.hasLoadedFolders())
        folders.loadFolders();
}

} // namespace quorbi
