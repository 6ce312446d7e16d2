/*
 * Lists discovered files as tiles and lets the user add one through a file dialog. Search, sort
 * and "Hide used" changes, shortcut changes and the discovery service's signals lead to refresh(),
 * which filters and sorts the list afresh, hands it to the tile model and picks the visible page
 * of the stack. chooseFile() doesn't touch the list: it gives the path to the
 * FileDiscoveryService, and the tiles follow when that service signals a change.
 */
#include "settings/FileGridView.h"

#include "components/FileDialogs.h"
#include "components/GeneralButtonStyle.h"
#include "components/LoadingIndicator.h"
#include "components/Theme.h"
#include "services/CatalogueOrder.h"
#include "services/FileDiscoveryService.h"
#include "settings/CatalogueToolRow.h"
#include "settings/FileTileModel.h"
#include "settings/TileDelegate.h"
#include "settings/TileEmptyState.h"
#include "settings/TileGridView.h"
#include "viewmodels/ConfigViewModel.h"

#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorbi {

namespace {

TileDelegate::Style fileTileStyle()
{
    TileDelegate::Style style;
    style.containerScales = false;
    style.marginX = 4;
    style.marginY = 8;
    style.namePoints = 10;
    style.nameScales = false;
    style.placeholderSymbol = QStringLiteral("doc");
    style.placeholderSymbolPoints = 17;
    style.placeholderSymbolScales = false;
    style.dragIconScales = true;
    return style;
}

} // namespace

// The view model and the dialogs are kept as references, so both must outlive this view. The
// settings window is passed as a function, so it is looked up when the chooser opens and not when
// the page is built.
FileGridView::FileGridView(ConfigViewModel& viewModel, FileDialogs& fileDialogs,
                           std::function<QWidget*()> settingsWindow, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_fileDialogs(fileDialogs)
    , m_settingsWindow(std::move(settingsWindow))
{
    m_toolRow = new CatalogueToolRow(this);
    m_choose = new GeneralButtonStyle(QStringLiteral("Choose File..."), QStringLiteral("doc.badge.plus"), this);
    m_choose->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_count = new QLabel(this);
    m_count->setFont(Theme::font(this, 10));
    // Starts from the label's own palette and replaces one role, so its other colours stay as they
    // were.
    QPalette countPalette = m_count->palette();
    countPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_count->setPalette(countPalette);

    m_loading = new LoadingIndicator(QStringLiteral("Loading files..."), this);
    m_empty = new TileEmptyState(QStringLiteral("doc.questionmark"), 48, this);
    m_empty->setCaption(QStringLiteral("Click 'Choose File' to add a file from your system"));
    m_tiles = new FileTileModel(this);
    m_grid = new TileGridView(TileGridKind::catalogue, new TileDelegate(fileTileStyle()), this);
    m_grid->setModel(m_tiles);
    m_grid->setAccessibleName(QStringLiteral("Files"));
    m_content = new QStackedWidget(this);
    // refresh() selects these pages by widget and not by index, so the order of adding them is
    // free.
    m_content->addWidget(m_loading);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_grid);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(12));
    column->addWidget(m_toolRow);
    auto* sideMargins = new QVBoxLayout;
    sideMargins->setContentsMargins(Theme::px(16), 0, Theme::px(16), 0);
    sideMargins->setSpacing(Theme::px(12));
    sideMargins->addWidget(m_choose);
    sideMargins->addWidget(m_count);
    column->addLayout(sideMargins);
    // The stretch of 1 gives spare height to the stack, not to the rows above it.
    column->addWidget(m_content, 1);

    FileDiscoveryService& files = m_viewModel.fileDiscoveryService();
    // The three tool row handlers store their value before calling refresh(), which reads the
    // members and takes no arguments.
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
    connect(m_choose, &QAbstractButton::clicked, this, &FileGridView::chooseFile);
    connect(&files, &FileDiscoveryService::discoveredFilesChanged, this, &FileGridView::refresh);
    connect(&files, &FileDiscoveryService::isLoadingChanged, this, &FileGridView::refresh);
    // Shortcuts supply the used paths, so a change to them can alter what "Hide used" leaves in
    // the grid.
    connect(&m_viewModel, &ConfigViewModel::shortcutsChanged, this, &FileGridView::refresh);
    connect(&m_viewModel, &ConfigViewModel::fileIconScaleChanged, this,
            [this] { m_grid->setIconScale(m_viewModel.fileIconScale()); });

    // The connections above report later changes only, so the present scale and list are applied
    // once by hand.
    m_grid->setIconScale(m_viewModel.fileIconScale());
    refresh();
}

// Works from the service, the shortcuts and the three filter members alone and keeps nothing
// between calls, so the signals may trigger it in any order. It needs the widgets the constructor
// makes.
void FileGridView::refresh()
{
    const FileDiscoveryService& files = m_viewModel.fileDiscoveryService();
    QSet<QString> usedPaths;
    for (const auto& shortcut : m_viewModel.shortcuts()) {
        // The path is optional: a shortcut without one adds nothing, and two shortcuts to the same
        // file give one entry in the set.
        if (shortcut->filePath())
            usedPaths.insert(*shortcut->filePath());
    }
    std::vector<DiscoveredFile> shown = files.filteredFiles(m_searchText, m_hideUsed, usedPaths);
    if (m_sortOption == SortOption::nameReversed) {
        const QCollator order = CatalogueOrder::collator();
        // Testing for > 0 sorts in descending order while equal names keep the order they came in;
        // reversing an ascending list would flip those too. With a1 and a2 comparing equal, a1, b,
        // a2 becomes b, a1, a2.
        std::stable_sort(shown.begin(), shown.end(), [&](const DiscoveredFile& a, const DiscoveredFile& b) {
            return order.compare(a.name(), b.name()) > 0;
        });
    } else {
        CatalogueOrder::sortByName(shown);
    }
    m_count->setText(QString::number(shown.size()) + QStringLiteral(" files"));
    // Read before the vector is moved into the model, since its contents can't be relied on
    // afterwards.
    const bool empty = shown.empty();
    m_tiles->setItems(std::move(shown));
    // Loading wins over the other two states: the count and the model are already up to date here,
    // but the tiles stay hidden until isLoading() turns false.
    if (files.isLoading()) {
        m_content->setCurrentWidget(m_loading);
    } else if (empty) {
        m_empty->setText(m_searchText.isEmpty() ? QStringLiteral("No files found")
                                                : QStringLiteral("No matching files"));
        m_content->setCurrentWidget(m_empty);
    } else {
        m_content->setCurrentWidget(m_grid);
    }
}

void FileGridView::chooseFile()
{
    // Calling an empty std::function throws, so it is tested before the call.
    QWidget* window = m_settingsWindow ? m_settingsWindow() : nullptr;
    if (!window)
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::openFile;
    request.title = QStringLiteral("Choose a file to add to the radial menu");
    request.acceptLabel = QStringLiteral("Choose");
    request.canCreateFolders = false;
    request.parent = window;
    // The catalogue model outlives the page; the answer may come after the page is gone.
    FileDiscoveryService* files = &m_viewModel.fileDiscoveryService();
    // The guard turns null when the service is destroyed, and the callback captures nothing else,
    // so a late answer touches neither this view nor a dead service. A missing or empty path adds
    // nothing.
    QPointer<FileDiscoveryService> guard(files);
    m_fileDialogs.show(request, [guard](std::optional<QString> path) {
        if (guard && path && !path->isEmpty())
            guard->addFile(*path);
    });
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored, and don't trigger a load.
void FileGridView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every appearance reads the saved files again.
    if (!event->spontaneous())
        m_viewModel.fileDiscoveryService().loadFiles();
}

} // namespace quorbi
