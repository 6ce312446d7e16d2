/*
 * Shows the discovery service's folders after filtering and sorting, rebuilding everything in
 * refresh when the service reports a change. Adding a folder takes a longer path: the dialog's
 * answer starts a worker that makes the icon, and its result is then handed to the service. Until
 * that last step the grid knows nothing of the new folder.
 */
#include "settings/catalogue/FolderGridView.h"

#include "base/WorkerTask.h"
#include "services/FolderDiscoveryService.h"
#include "settings/catalogue/FolderTileModel.h"
#include "settings/catalogue/TileEmptyState.h"
#include "settings/catalogue/TileGridView.h"
#include "viewmodels/ConfigViewModel.h"

#include <QFileInfo>
#include <QPointer>
#include <QShowEvent>

namespace quorbi {

namespace {

CatalogueGridView::Parts folderGridParts()
{
    CatalogueGridView::Parts parts;
    parts.loadingText = QStringLiteral("Loading folders...");
    parts.emptySymbol = QStringLiteral("folder.badge.questionmark");
    parts.accessibleName = QStringLiteral("Folders");
    parts.countNoun = QStringLiteral("folders");
    parts.itemNoun = QStringLiteral("folders");
    parts.style = PathGridView::tileStyle(QStringLiteral("folder"));
    parts.iconScale = &ConfigViewModel::folderIconScale;
    parts.iconScaleChanged = &ConfigViewModel::folderIconScaleChanged;
    return parts;
}

} // namespace

FolderGridView::FolderGridView(ConfigViewModel& viewModel, FileDialogs& fileDialogs,
                               std::function<QWidget*()> settingsWindow, QWidget* parent)
    : PathGridView(viewModel, fileDialogs, std::move(settingsWindow), folderGridParts(), new FolderTileModel,
                   QStringLiteral("Choose Custom Folder..."), QStringLiteral("folder.badge.plus"), parent)
{
    // The model made in the initializer list above is the one the grid holds, which is what makes
    // this cast valid.
    m_tiles = static_cast<FolderTileModel*>(grid()->model());
    m_empty->setCaption(QStringLiteral("Click 'Choose Custom Folder' to add a folder"));

    FolderDiscoveryService& folders = m_viewModel.folderDiscoveryService();
    connect(&folders, &FolderDiscoveryService::discoveredFoldersChanged, this, &FolderGridView::refresh);
    connect(&folders, &FolderDiscoveryService::isLoadingChanged, this, &FolderGridView::refresh);
    // Without this call the view would stay unfilled until the service's next signal.
    refresh();
}

void FolderGridView::refresh()
{
    const FolderDiscoveryService& folders = m_viewModel.folderDiscoveryService();
    // Only shortcuts that have a folder path count as using one; the others are passed over.
    QSet<QString> usedPaths;
    for (const auto& shortcut : m_viewModel.shortcuts()) {
        if (shortcut->folderPath())
            usedPaths.insert(*shortcut->folderPath());
    }
    std::vector<DiscoveredFolder> shown = folders.filteredFolders(m_searchText, m_hideUsed, usedPaths);
    sortShown(shown);
    showCount(shown.size());
    // Taken before the move, because `shown` must not be relied on after setItems.
    const bool empty = shown.empty();
    m_tiles->setItems(std::move(shown));
    // While folders load, the indicator hides even a list that already has entries; the refresh
    // that follows isLoadingChanged can then bring up the grid or the empty state.
    if (folders.isLoading())
        showLoading();
    else
        showResult(empty, !m_searchText.isEmpty());
}

void FolderGridView::choose()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::openFolder;
    request.title = QStringLiteral("Choose a folder to add to the radial menu");
    // The dialog may answer after the service has been destroyed; the guard then reads as null and
    // the answer is dropped.
    QPointer<FolderDiscoveryService> guard(&m_viewModel.folderDiscoveryService());
    askForPath(request, [guard](const QString& chosen) {
        if (!guard)
            return;
        // The last path component becomes the name, so "/data/Music" gives "Music". A root such as
        // "/" has no last component, and the whole path is used instead.
        QString name = QFileInfo(chosen).fileName();
        if (name.isEmpty())
            name = chosen;
        // Only the picture is made off the GUI thread; the folder is listed and stored on it,
        // and not at all once the service is gone.
        FolderDiscoveryService* service = guard.data();
        // The icon maker is fetched here, on the calling thread, and the worker's function
        // captures just that and the path. It must not capture the service, which belongs to the
        // GUI thread.
        base::runOnWorker(
            service, [makeIcon = service->folderIconMaker(), chosen] { return makeIcon(chosen); },
            [service, name, chosen](const std::optional<QByteArray>& icon) {
                // The icon is optional: when none could be made, the folder is still added,
                // without a picture.
                service->addCustomFolder(DiscoveredFolder(name, chosen, icon, false));
            });
    });
}

void FolderGridView::showEvent(QShowEvent* event)
{
    // Unlike the file grid, which reloads on each non-spontaneous show, this one asks for a load
    // only while the service reports that none has been done. Returning to the page therefore
    // reuses the folders already found.
    QWidget::showEvent(event);
    FolderDiscoveryService& folders = m_viewModel.folderDiscoveryService();
    if (!event->spontaneous() && !folders.hasLoadedFolders())
        folders.loadFolders();
}

} // namespace quorbi
