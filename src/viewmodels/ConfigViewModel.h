#pragma once

#include "model/Menu.h"
#include "model/Ring.h"
#include "model/SavedTerminalCommand.h"
#include "model/Shortcut.h"
#include "shared/OptionEnumerations.h"
#include "shared/workspace/DiscoveredApp.h"
#include "viewmodels/SortOption.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi::store {
class ModelContext;
}

namespace quorbi::workspace {
class AppResolver;
class DesktopEntries;
class Icons;
} // namespace quorbi::workspace

namespace quorbi {

class AppDiscoveryService;
class DesktopIconProvider;
class DraggableApp;
class FileDiscoveryService;
class FolderDiscoveryService;
class IconDataCacheEvicting;
class MenuRepository;
class RingRepository;
class SavedFileRepositoryProtocol;
class SavedTerminalCommandRepositoryProtocol;
class SettingsNavigationContext;
class SettingsRepository;
class ShortcutRepository;
class TerminalLaunchServiceProtocol;
class WorkspaceIconProvider;

using RingList = std::vector<std::shared_ptr<Ring>>;
using ShortcutList = std::vector<std::shared_ptr<Shortcut>>;
using SavedTerminalCommandList = std::vector<std::shared_ptr<SavedTerminalCommand>>;

// The model behind the catalogue tabs and the Rings tab: the active menu's rings and shortcuts,
// the application catalogue with its filters, filling a slot the ring asked for, ring editing,
// the five catalogue icon scales and the saved terminal commands. It works through repositories
// of its own on the given context, which call nobody back, and announces ring changes itself.
// Every setter announces its change, an equal value included, with the property's own signal
// and then `changed()`. GUI thread only.
class ConfigViewModel : public QObject {
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool hideUsedApps READ hideUsedApps WRITE setHideUsedApps NOTIFY hideUsedAppsChanged)
    Q_PROPERTY(quorbi::SortOption sortOption READ sortOption WRITE setSortOption NOTIFY sortOptionChanged)
    Q_PROPERTY(quorbi::AppCategory selectedCategory READ selectedCategory WRITE setSelectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(qint64 selectedRingIndex READ selectedRingIndex WRITE setSelectedRingIndex NOTIFY selectedRingIndexChanged)
    Q_PROPERTY(quorbi::RingList rings READ rings WRITE setRings NOTIFY ringsChanged)
    Q_PROPERTY(quorbi::ShortcutList shortcuts READ shortcuts WRITE setShortcuts NOTIFY shortcutsChanged)
    Q_PROPERTY(std::shared_ptr<quorbi::Menu> activeMenu READ activeMenu WRITE setActiveMenu NOTIFY activeMenuChanged)
    Q_PROPERTY(double appIconScale READ appIconScale WRITE setAppIconScale NOTIFY appIconScaleChanged)
    Q_PROPERTY(double websiteIconScale READ websiteIconScale WRITE setWebsiteIconScale NOTIFY websiteIconScaleChanged)
    Q_PROPERTY(double folderIconScale READ folderIconScale WRITE setFolderIconScale NOTIFY folderIconScaleChanged)
    Q_PROPERTY(double fileIconScale READ fileIconScale WRITE setFileIconScale NOTIFY fileIconScaleChanged)
    Q_PROPERTY(double terminalCommandIconScale READ terminalCommandIconScale WRITE setTerminalCommandIconScale NOTIFY terminalCommandIconScaleChanged)
    Q_PROPERTY(quorbi::SavedTerminalCommandList savedTerminalCommands READ savedTerminalCommands WRITE setSavedTerminalCommands NOTIFY savedTerminalCommandsChanged)
    // clang-format on

public:
    // The desktop the catalogues read: application entries, their pictures, the icons of files
    // and folders, and the resolver behind the terminals.
    struct Desktop {
        std::shared_ptr<const workspace::DesktopEntries> desktopEntries;
        std::shared_ptr<const workspace::Icons> icons;
        std::shared_ptr<const WorkspaceIconProvider> iconProvider;
        std::shared_ptr<const workspace::AppResolver> resolver;

        // All four from the program's icon provider.
        static Desktop of(const std::shared_ptr<const DesktopIconProvider>& provider);
    };

    // A ring may hold no more than this many user-made rings in one menu.
    static constexpr std::size_t maxUserRings = 5;

    // `savedFileRepository` and `savedTerminalCommandRepository` may be null; the model then
    // makes its own. `iconCache` forgets an application's icon when a shortcut naming it is
    // saved. All must outlive the model.
    ConfigViewModel(store::ModelContext& modelContext, SettingsNavigationContext& navigationContext, Desktop desktop,
                    IconDataCacheEvicting& iconCache, SavedFileRepositoryProtocol* savedFileRepository = nullptr,
                    SavedTerminalCommandRepositoryProtocol* savedTerminalCommandRepository = nullptr,
                    QObject* parent = nullptr);
    ~ConfigViewModel() override;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& value);
    bool hideUsedApps() const { return m_hideUsedApps; }
    void setHideUsedApps(bool value);
    SortOption sortOption() const { return m_sortOption; }
    void setSortOption(SortOption value);
    AppCategory selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(AppCategory value);
    qint64 selectedRingIndex() const { return m_selectedRingIndex; }
    void setSelectedRingIndex(qint64 value);
    RingList rings() const { return m_rings; }
    void setRings(const RingList& value);
    ShortcutList shortcuts() const { return m_shortcuts; }
    void setShortcuts(const ShortcutList& value);
    std::shared_ptr<Menu> activeMenu() const { return m_activeMenu; }
    void setActiveMenu(const std::shared_ptr<Menu>& value);
    double appIconScale() const { return m_appIconScale; }
    void setAppIconScale(double value);
    double websiteIconScale() const { return m_websiteIconScale; }
    void setWebsiteIconScale(double value);
    double folderIconScale() const { return m_folderIconScale; }
    void setFolderIconScale(double value);
    double fileIconScale() const { return m_fileIconScale; }
    void setFileIconScale(double value);
    double terminalCommandIconScale() const { return m_terminalCommandIconScale; }
    void setTerminalCommandIconScale(double value);
    SavedTerminalCommandList savedTerminalCommands() const { return m_savedTerminalCommands; }
    void setSavedTerminalCommands(const SavedTerminalCommandList& value);

    AppDiscoveryService& appDiscoveryService() const { return *m_appDiscoveryService; }
    FolderDiscoveryService& folderDiscoveryService() const { return *m_folderDiscoveryService; }
    FileDiscoveryService& fileDiscoveryService() const { return *m_fileDiscoveryService; }
    TerminalLaunchServiceProtocol& terminalLaunchService() const { return *m_terminalLaunchService; }
    MenuRepository& menuRepository() const { return *m_menuRepository; }
    SavedTerminalCommandRepositoryProtocol& savedTerminalCommandRepository() const
    {
        return *m_savedTerminalCommandRepository;
    }
    SettingsNavigationContext& navigationContext() const { return m_navigationContext; }

    // Reloads the active menu, its rings and shortcuts, and keeps the selection on a ring that
    // exists.
    void loadData();
    // Reloads everything the model shows from the store: after the store's configuration was
    // replaced wholesale (a reset, an import).
    void reloadConfiguration();

    // The applications that fill a slot of the active menu.
    QSet<QString> usedBundleIdentifiers() const;
    // The discovered applications the filters let through, in the chosen order.
    std::vector<DiscoveredApp> filteredApps() const;

    // Puts the application into the slot the navigation context asks to fill, once.
    void assignApp(const DraggableApp& app);

    void addRing();
    void deleteRing(const std::shared_ptr<Ring>& ring);
    void updateRingCapacity(const std::shared_ptr<Ring>& ring, std::int64_t capacity);
    void updateRingStartAngle(const std::shared_ptr<Ring>& ring, double startAngle);
    void updateRingSpacing(const std::shared_ptr<Ring>& ring, double spacing);
    void updateRingScale(const std::shared_ptr<Ring>& ring, double scale);
    // Copies ring 1's geometry into the settings record; other rings are left alone.
    void syncRing1Settings(const Ring& ring);

    void loadAppIconScale();
    void loadWebsiteIconScale();
    void loadFolderIconScale();
    void loadFileIconScale();
    void loadTerminalCommandIconScale();
    // Stores the scale unchanged in the settings record and shows it.
    void updateAppIconScale(double scale);
    void updateWebsiteIconScale(double scale);
    void updateFolderIconScale(double scale);
    void updateFileIconScale(double scale);
    void updateTerminalCommandIconScale(double scale);

    void addSavedTerminalCommand(const QString& name, const QString& command, const std::optional<QString>& terminalApp,
                                 const std::optional<QByteArray>& iconData);
    void deleteSavedTerminalCommand(const std::shared_ptr<SavedTerminalCommand>& command);

signals:
    void changed();
    void searchTextChanged();
    void hideUsedAppsChanged();
    void sortOptionChanged();
    void selectedCategoryChanged();
    void selectedRingIndexChanged();
    void ringsChanged();
    void shortcutsChanged();
    void activeMenuChanged();
    void appIconScaleChanged();
    void websiteIconScaleChanged();
    void folderIconScaleChanged();
    void fileIconScaleChanged();
    void terminalCommandIconScaleChanged();
    void savedTerminalCommandsChanged();

private:
    // The active menu's id as last loaded.
    std::optional<QUuid> activeMenuId() const;
    // The shortcuts of the ring's own menu at its index, by position.
    ShortcutList shortcutsOfRing(const Ring& ring);
    std::shared_ptr<Shortcut> makePlaceholder(std::int64_t ringIndex, std::int64_t position,
                                              const std::optional<QUuid>& menuId) const;
    // Reload, then announce the ring change to the program.
    void announceRingChange();
    // Applies `change` to a stored ring, saves it, mirrors ring 1 into the settings, reloads and
    // announces; nothing for a null ring.
    void storeRingChange(const std::shared_ptr<Ring>& ring, const std::function<void(Ring&)>& change);
    void fetchSavedTerminalCommands();

    SettingsNavigationContext& m_navigationContext;
    std::unique_ptr<AppDiscoveryService> m_appDiscoveryService;
    std::unique_ptr<SettingsRepository> m_settingsRepository;
    std::unique_ptr<FolderDiscoveryService> m_folderDiscoveryService;
    std::unique_ptr<ShortcutRepository> m_ownShortcutRepositoryForFiles;
    std::unique_ptr<SavedFileRepositoryProtocol> m_ownSavedFileRepository;
    std::unique_ptr<FileDiscoveryService> m_fileDiscoveryService;
    std::unique_ptr<TerminalLaunchServiceProtocol> m_terminalLaunchService;
    std::unique_ptr<SavedTerminalCommandRepositoryProtocol> m_ownSavedTerminalCommandRepository;
    SavedTerminalCommandRepositoryProtocol* m_savedTerminalCommandRepository = nullptr;
    std::unique_ptr<ShortcutRepository> m_shortcutRepository;
    std::unique_ptr<RingRepository> m_ringRepository;
    std::unique_ptr<MenuRepository> m_menuRepository;

    QString m_searchText;
    bool m_hideUsedApps = false;
    SortOption m_sortOption = SortOption::name;
    AppCategory m_selectedCategory = AppCategory::all;
    qint64 m_selectedRingIndex = 1;
    RingList m_rings;
    ShortcutList m_shortcuts;
    std::shared_ptr<Menu> m_activeMenu;
    double m_appIconScale = 1.0;
    double m_websiteIconScale = 1.0;
    double m_folderIconScale = 1.0;
    double m_fileIconScale = 1.0;
    double m_terminalCommandIconScale = 1.0;
    SavedTerminalCommandList m_savedTerminalCommands;
};

} // namespace quorbi
