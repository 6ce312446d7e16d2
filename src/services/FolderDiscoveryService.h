#pragma once

#include "model/SettingsRepositoryProtocol.h"
#include "services/EvictingCache.h"
#include "shared/workspace/DiscoveredFolder.h"
#include "shared/workspace/WorkspaceIconProvider.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSet>

#include <functional>

#include <memory>
#include <mutex>
#include <vector>

namespace quorbi {

// The folder catalogue: the user's standard folders, the home folder and the custom folders
// of the settings, each with a 128 x 128 icon, sorted by name. The listing runs on a worker and
// only the newest load's result is published.
class FolderDiscoveryService : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t iconCountLimit = 100;
    static constexpr std::size_t iconCostLimit = 10 * 1024 * 1024;
    // The folder's custom icon as the desktop stores it: a JSON object with "emoji" or "sym".
    static constexpr const char* iconAttribute = "user.com.apple.icon.folder#S";

    // Reads the text colour for emoji icons here, on the GUI thread.
    FolderDiscoveryService(SettingsRepositoryProtocol& settingsRepository,
                           std::shared_ptr<const WorkspaceIconProvider> icons, QObject* parent = nullptr);

    const std::vector<DiscoveredFolder>& discoveredFolders() const { return m_discoveredFolders; }
    bool isLoading() const { return m_isLoading; }
    bool hasLoadedFolders() const { return m_hasLoadedFolders; }

    void loadFolders();
    // Desktop, Documents, Downloads, Movies, Music, Pictures and the home folder, with icons
    // computed in parallel, sorted by name. Any thread; blocks until every icon is made.
    std::vector<DiscoveredFolder> standardFolders() const;
    // Any thread, also from several at once.
    std::optional<QByteArray> folderIcon(const QString& path) const;
    // folderIcon as a function that stays usable on a worker after the service is gone.
    std::function<std::optional<QByteArray>(const QString&)> folderIconMaker() const;
    // Lists the folder once the settings hold it; a path already listed is ignored.
    void addCustomFolder(const DiscoveredFolder& folder);
    std::vector<DiscoveredFolder> filteredFolders(const QString& searchText, bool hideUsed,
                                                  const QSet<QString>& usedPaths) const;

    // Whether the path is remembered as having no usable custom icon.
    bool isKnownWithoutCustomIcon(const QString& path) const;

    // The attribute's value as UTF-8 text; nothing when it is missing, empty or not UTF-8.
    static std::optional<QString> folderIconAttribute(const QString& path);
    // The picture the attribute names: its emoji drawn in `textColor`, else its symbol from
    // the program's symbol set; nothing for anything else.
    static std::optional<QImage> customFolderIconImage(const QString& attribute, const QColor& textColor);
    static QImage emojiIconImage(const QString& emoji, const QColor& textColor);

signals:
    void discoveredFoldersChanged();
    void isLoadingChanged();

private:
    struct IconState {
        std::shared_ptr<const WorkspaceIconProvider> provider;
        QColor textColor;
        EvictingCache<QString, QByteArray> cache{iconCountLimit, iconCostLimit};
        mutable std::mutex noCustomIconLock;
        QSet<QString> noCustomIconCache;
        std::optional<QByteArray> icon(const QString& path);
    };
    static std::vector<DiscoveredFolder> standardFolders(const std::shared_ptr<IconState>& icons);

    void setLoading(bool loading);

    SettingsRepositoryProtocol& m_settingsRepository;
    std::shared_ptr<IconState> m_icons;
    std::vector<DiscoveredFolder> m_discoveredFolders;
    bool m_isLoading = false;
    bool m_hasLoadedFolders = false;
    quint64 m_newestRequest = 0;
};

} // namespace quorbi
