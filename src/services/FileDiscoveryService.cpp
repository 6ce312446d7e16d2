/*
 * Builds the file list in three steps: the saved records are copied on the main thread, a worker
 * drops paths that no longer exist and fills in icons, and a callback stores the result in
 * m_discoveredFiles unless a newer load has begun. addFile extends that list directly, or starts a
 * new load when one is under way. Icons come from an IconState held by shared pointer, which the
 * worker shares with the service.
 */
#include "services/FileDiscoveryService.h"

#include "base/WorkerTask.h"

#include "model/MainThread.h"
#include "services/CatalogueOrder.h"
#include "shared/AppLogger.h"

#include <QFileInfo>
#include <QUrl>
#include <QUuid>

namespace quorbi {

namespace {

// Plain copies of the fields the worker needs, so that it does not touch the repository's records
// off the main thread.
struct SavedEntry {
    QString name;
    QString path;
    std::optional<QByteArray> iconData;
};

} // namespace

std::optional<QByteArray> FileDiscoveryService::IconState::icon(const QString& path)
{
    if (auto cached = cache.object(path))
        return cached;
    auto rendered = provider->iconDataForPath(path);
    // A failed rendering is not cached, so the next request asks the provider again. The size in
    // bytes is the entry's cost against iconCostLimit.
    if (rendered)
        cache.insert(path, *rendered, static_cast<std::size_t>(rendered->size()));
    return rendered;
}

FileDiscoveryService::FileDiscoveryService(SavedFileRepositoryProtocol& savedFileRepository,
                                           std::shared_ptr<const WorkspaceIconProvider> icons, QObject* parent)
    : QObject(parent)
    , m_savedFileRepository(savedFileRepository)
    , m_icons(std::make_shared<IconState>())
{
    m_icons->provider = std::move(icons);
}

void FileDiscoveryService::loadFiles()
{
    assertMainThread();
    // If loads 4 and 5 overlap, the result of 4 finds m_newestRequest at 5 and is dropped, and
    // isLoading stays true until 5 arrives.
    const quint64 request = ++m_newestRequest;
    setLoading(true);
    std::vector<SavedEntry> saved;
    for (const auto& record : m_savedFileRepository.fetchSavedFiles())
        saved.push_back({record->name(), record->path(), record->iconData()});

    // The worker captures the shared icon state and not the service, so the cache and provider
    // stay alive while it runs.
    base::runOnWorker(
        this,
        [saved = std::move(saved), icons = m_icons] {
            std::vector<DiscoveredFile> files;
            for (const SavedEntry& entry : saved) {
                if (!QFileInfo::exists(entry.path))
                    continue;
                // An icon stored with the record wins; the cache and provider are asked only when
                // it has none.
                auto iconData = entry.iconData ? entry.iconData : icons->icon(entry.path);
                files.emplace_back(entry.name, entry.path, std::move(iconData), false);
            }
            CatalogueOrder::sortByName(files);
            return files;
        },
        [this, request](std::vector<DiscoveredFile> files) {
            if (request != m_newestRequest)
                return;
            m_discoveredFiles = std::move(files);
            emit discoveredFilesChanged();
            setLoading(false);
        });
}

std::optional<QByteArray> FileDiscoveryService::fileIcon(const QString& path) const
{
    return m_icons->icon(path);
}

void FileDiscoveryService::addFile(const QString& path)
{
    assertMainThread();
    for (const DiscoveredFile& listed : m_discoveredFiles) {
        if (CatalogueOrder::samePath(listed.path(), path))
            return;
    }
    if (m_isLoading) {
        // The list is not read yet: the records tell whether the file is already saved.
        for (const auto& record : m_savedFileRepository.fetchSavedFiles()) {
            if (CatalogueOrder::samePath(record->path(), path))
                return;
        }
    }
    const QString name = QUrl::fromLocalFile(path).fileName();
    const auto iconData = fileIcon(path);
    const auto saved = m_savedFileRepository.save(SavedFile::create({QUuid::createUuid(), name, path, iconData}));
    if (!saved) {
        AppLogger::database().error("⚠️ Error saving file: %s", saved.error().localizedDescription());
        return;
    }
    if (m_isLoading) {
        // The load under way read the records before this one and would publish a list without
        // it; a new load reads them all and supersedes it.
        loadFiles();
        return;
    }
    m_discoveredFiles.emplace_back(name, path, iconData, false);
    emit discoveredFilesChanged();
    CatalogueOrder::sortByName(m_discoveredFiles);
    emit discoveredFilesChanged();
}

std::vector<DiscoveredFile> FileDiscoveryService::filteredFiles(const QString& searchText, bool hideUsed,
                                                                const QSet<QString>& usedPaths) const
{
    // The used paths are turned into the same key form as the listed ones, so that differently
    // written paths compare by pathKey.
    QSet<QString> used;
    for (const QString& path : usedPaths)
        used.insert(CatalogueOrder::pathKey(path));
    return CatalogueOrder::filtered(m_discoveredFiles, searchText, hideUsed, used,
                                    [](const DiscoveredFile& file) { return CatalogueOrder::pathKey(file.path()); });
}

void FileDiscoveryService::setLoading(bool loading)
{
    m_isLoading = loading;
    emit isLoadingChanged();
}

} // namespace quorbi
