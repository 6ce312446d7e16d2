#pragma once

#include "settings/SettingsPageContext.h"
#include "viewmodels/SettingTab.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace quorbi {

class ConfigViewModel;
class MenuRepositoryProtocol;
class MenusViewModel;
class SettingsNavigationContext;
class SettingsSearchField;
class SettingsSearchResultsView;
class SettingsSidebarList;
class SettingsViewModel;
struct SettingsSearchEntry;

// The content of the settings window: a sidebar 200 px wide with the search field above either
// the list of tabs or the search results, and a detail pane with the selected tab's title, on
// the Hotkeys tab the "Save to backup" button, a divider and the tab's page. It owns the
// window's passing state (selected tab, search text, the unsaved-launch-keys flag), makes the
// catalogue and menus models the first time it comes on screen, takes the navigation context's
// tab requests, and shows the settings model's three alerts and its save and open dialogs.
// Every setting is edited through the settings model and the pages; this view stores nothing.
// GUI thread.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 200;
    // How long the "Save to backup" button takes to show a change of the unsaved flag.
    static constexpr double saveButtonTransitionSeconds = 0.15;
    static constexpr int detailMinimumWidth = 656;

    // What the host hands the view. References and pointers must outlive it; pointers may be
    // null where the host has none.
    struct Services {
        // Called once, at construction.
        std::function<std::shared_ptr<SettingsViewModel>()> makeSettingsViewModel;
        SettingsNavigationContext& navigationContext;
        // Called on the first appearance with the settings model.
        std::function<std::unique_ptr<ConfigViewModel>(SettingsViewModel&)> makeCatalogue;
        // Without it no menus model is made, and the Shortcuts and Menus tabs keep waiting.
        MenuRepositoryProtocol* menuRepository = nullptr;
        // Told a new menu-cycle key, and a menu's new hot key, by the menus model.
        std::function<void(const QString&)> onMenuCycleHotkeyChanged;
        std::function<void(std::int64_t, const std::optional<QString>&)> onMenuHotkeyChanged;
        // Every page's context except the models and the window's own state, which the view
        // fills in.
        SettingsPageContext page;
    };

    explicit SettingsView(Services services, QWidget* parent = nullptr);
    ~SettingsView() override;

    SettingsViewModel& settingsModel() const { return *m_settings; }
    ConfigViewModel* catalogue() const { return m_catalogue.get(); }
    MenusViewModel* menus() const { return m_menus.get(); }

    SettingTab selectedTab() const { return m_selectedTab; }
    bool hasUnsavedHotkeyChanges() const { return m_hasUnsavedHotkeyChanges; }
    void setHasUnsavedHotkeyChanges(bool value);
    QString searchText() const;
    void setSearchText(const QString& text);
    // The context the pages get now.
    SettingsPageContext pageContext() const;

    // A sidebar row chosen: the tab is shown; any tab other than Hotkeys drops the
    // unsaved-launch-keys flag; the search field loses the focus.
    void chooseTab(SettingTab tab);
    // A search result picked: its tab is shown, the search text cleared and the field loses the
    // focus; the unsaved-launch-keys flag stays.
    void pickSearchResult(const SettingsSearchEntry& entry);
    // "Save to backup".
    void saveHotkeysToBackup();

    SettingsSearchField* searchField() const { return m_searchField; }
    SettingsSidebarList* sidebarList() const { return m_sidebarList; }
    SettingsSearchResultsView* searchResults() const { return m_searchResults; }
    // Whether the sidebar shows the search results instead of the tab list.
    bool showsSearchResults() const;
    QLabel* titleLabel() const { return m_title; }
    QPushButton* saveButton() const { return m_saveButton; }
    QWidget* page() const { return m_page; }

signals:
    void selectedTabChanged(quorbi::SettingTab tab);
    void hasUnsavedHotkeyChangesChanged(bool value);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSidebar();
    QWidget* buildDetail();
    void appear();
    void disappear();
    void targetTabChanged();
    void setSelectedTab(SettingTab tab);
    void rebuildPage();
    void updateHeader();
    void searchTextChanged(const QString& text);
    void configurationReplaced();
    void watchSettingsModel();
    void showExportSuccess();
    void showImportSuccess();
    void showFailure();
    void showExportDialog();
    void showImportDialog();
    void exportOutcomeArrived(bool succeeded);

    Services m_services;
    std::shared_ptr<SettingsViewModel> m_settings;
    std::unique_ptr<ConfigViewModel> m_catalogue;
    std::unique_ptr<MenusViewModel> m_menus;
    SettingTab m_selectedTab = SettingTab::general;
    bool m_hasUnsavedHotkeyChanges = false;
    bool m_isShown = false;
    // A "Save to backup" waits for the export's outcome.
    bool m_hotkeySavePending = false;
    // Each alert and dialog is shown once while its flag stays raised.
    bool m_exportSuccessShown = false;
    bool m_importSuccessShown = false;
    bool m_failureShown = false;
    bool m_exportDialogShown = false;
    bool m_importDialogShown = false;

    SettingsSearchField* m_searchField = nullptr;
    QStackedWidget* m_sidebarStack = nullptr;
    SettingsSidebarList* m_sidebarList = nullptr;
    SettingsSearchResultsView* m_searchResults = nullptr;
    QWidget* m_sidebar = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_saveButton = nullptr;
    QVBoxLayout* m_pane = nullptr;
    QPointer<QWidget> m_page;
};

} // namespace quorbi
