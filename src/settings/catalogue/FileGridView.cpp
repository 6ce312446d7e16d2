/*
 * Shows the discovery service's files after filtering and sorting. Changes to the service's list
 * or loading state lead to refresh, which rebuilds the tiles, the count and the visible state from
 * scratch. Choosing a file hands its path to the service rather than to the tiles, so the service
 * remains the source of what the grid shows.
 */
#include "settings/catalogue/FileGridView.h"

#include "services/FileDiscoveryService.h"
#include "settings/catalogue/FileTileModel.h"
#include "settings/catalogue/TileEmptyState.h"
#include "settings/catalogue/TileGridView.h"
#include "viewmodels/ConfigViewModel.h"

#include <QPointer>
#include <QShowEvent>

namespace quorbi {

namespace {

// The style comes from a static function because these parts are built before the base class is
// constructed.
CatalogueGridView::Parts fileGridParts()
{
    CatalogueGridView::Parts parts;
    parts.loadingText = QStringLiteral("Loading files...");
    parts.emptySymbol = QStringLiteral("doc.questionmark");
    parts.accessibleName = QStringLiteral("Files");
    parts.countNoun = QStringLiteral("files");
    parts.itemNoun = QStringLiteral("files");
    parts.style = PathGridView::tileStyle(QStringLiteral("doc"));
    parts.iconScale = &ConfigViewModel::fileIconScale;
    parts.iconScaleChanged = &ConfigViewModel::fileIconScaleChanged;
    return parts;
}

} // namespace

FileGridView::FileGridView(ConfigViewModel& viewModel, FileDialogs& fileDialogs,
                           std::function<QWidget*()> settingsWindow, QWidget* parent)
    : PathGridView(viewModel, fileDialogs, std::move(settingsWindow), fileGridParts(), new FileTileModel,
                   QStringLiteral("Choose File..."), QStringLiteral("doc.badge.plus"), parent)
{
    // The cast relies on the grid still holding the FileTileModel passed to the base above;
    // putting another model or a proxy in between would break it.
    m_tiles = static_cast<FileTileModel*>(grid()->model());
    m_empty->setCaption(QStringLiteral("Click 'Choose File' to add a file from your system"));

    FileDiscoveryService& files = m_viewModel.fileDiscoveryService();
    connect(&files, &FileDiscoveryService::discoveredFilesChanged, this, &FileGridView::refresh);
    connect(&files, &FileDiscoveryService::isLoadingChanged, this, &FileGridView::refresh);
    // The signals report later changes only, so the present state is shown here.
    refresh();
}

void FileGridView::refresh()
{
    const FileDiscoveryService& files = m_viewModel.fileDiscoveryService();
    // Shortcuts that have no file path are skipped. The set holds each path once, however many
    // shortcuts use it.
    QSet<QString> usedPaths;
    for (const auto& shortcut : m_viewModel.shortcuts()) {
        if (shortcut->filePath())
            usedPaths.insert(*shortcut->filePath());
    }
    std::vector<DiscoveredFile> shown = files.filteredFiles(m_searchText, m_hideUsed, usedPaths);
    sortShown(shown);
    // The count and the empty flag have to be read before the move below, which leaves `shown`
    // unspecified.
    showCount(shown.size());
    const bool empty = shown.empty();
    m_tiles->setItems(std::move(shown));
    // Loading takes precedence: the tiles are already replaced, but the indicator covers them
    // until a refresh finds loading finished.
    if (files.isLoading())
        showLoading();
    else
        showResult(empty, !m_searchText.isEmpty());
}

void FileGridView::choose()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::openFile;
    request.title = QStringLiteral("Choose a file to add to the radial menu");
    // The catalogue model outlives the page; the answer may come after the page is gone.
    QPointer<FileDiscoveryService> guard(&m_viewModel.fileDiscoveryService());
    // The callback captures the guard and not `this`, so it does not depend on the view.
    askForPath(request, [guard](const QString& path) {
        if (guard)
            guard->addFile(path);
    });
}

void FileGridView::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and do not trigger a reload.
    QWidget::showEvent(event);
    // Every appearance reads the saved files again.
    if (!event->spontaneous())
        m_viewModel.fileDiscoveryService().loadFiles();
}

} // namespace quorbi
