#pragma once

#include "model/SavedFileRepositoryProtocol.h"
#include "services/EvictingCache.h"
#include "shared/workspace/DiscoveredFile.h"
#include "shared/workspace/WorkspaceIconProvider.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <vector>

namespace quorbi {

// The file catalogue: the saved files that still exist, each with a 128 x 128 icon, sorted by
// name. Records are read on the GUI thread; existence tests and icons run on a worker, and
// only the newest load's result is published.
class FileDiscoveryService : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t iconCountLimit = 200;
    static constexpr std::size_t iconCostLimit = 20 * 1024 * 1024;

    FileDiscoveryService(SavedFileRepositoryProtocol& savedFileRepository,
                         std::shared_ptr<const WorkspaceIconProvider> icons, QObject* parent = nullptr);

    const std::vector<DiscoveredFile>& discoveredFiles() const { return m_discoveredFiles; }
    bool isLoading() const { return m_isLoading; }

    void loadFiles();
    // The file's icon, from this service's cache or rendered and kept. Any thread.
    std::optional<QByteArray> fileIcon(const QString& path) const;
    // Saves and lists the file; a path already listed is ignored, and a file whose save fails
    // is logged and not listed.
    void addFile(const QString& path);
    std::vector<DiscoveredFile> filteredFiles(const QString& searchText, bool hideUsed,
                                              const QSet<QString>& usedPaths) const;

signals:
    void discoveredFilesChanged();
    void isLoadingChanged();

private:
    struct IconState {
        std::shared_ptr<const WorkspaceIconProvider> provider;
        EvictingCache<QString, QByteArray> cache{iconCountLimit, iconCostLimit};
        std::optional<QByteArray> icon(const QString& path);
    };

    void setLoading(bool loading);

    SavedFileRepositoryProtocol& m_savedFileRepository;
    std::shared_ptr<IconState> m_icons;
    std::vector<DiscoveredFile> m_discoveredFiles;
    bool m_isLoading = false;
    quint64 m_newestRequest = 0;
};

} // namespace quorbi
