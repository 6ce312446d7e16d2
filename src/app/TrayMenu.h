#pragma once

#include "components/Alert.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace quorbi {

class ConfigurationService;
class FileDialogs;
class SettingsRepositoryProtocol;
class UpdateManaging;
class WindowManaging;

// The menu of the tray icon: "Show Menu" (showing the main hot key's chord, which it never
// fires), "Settings...", "Export Config...", "Import Config...", the update check and "Quit
// Quorbi", in five groups. A StatusNotifierItem host reads the exported menu without asking
// first, so the two items computed from state (the chord, the update item) follow their inputs
// as they change. The export and import run through non-blocking file dialogs; their outcome is
// kept and told to the user in a notice. GUI thread.
class TrayMenu : public QObject {
    Q_OBJECT
public:
    // Every reference must outlive the menu.
    struct Services {
        WindowManaging& windowManager;
        SettingsRepositoryProtocol& settingsRepository;
        ConfigurationService& configurationService;
        UpdateManaging& updateManager;
        FileDialogs& fileDialogs;
    };
    struct Callbacks {
        // Re-register the triggers with the imported settings' texts.
        std::function<void(const QString&)> onRegisterHotkey;
        std::function<void(const QString&)> onRegisterMouseShortcut;
        std::function<void(const QString&)> onRegisterModifierDoubleTap;
        std::function<void(const QString&)> onRegisterTrackpadGesture;
        // Replace every menu's own hot key with the imported menus' keys.
        std::function<void()> onRegisterMenuHotkeys;
        // Brings the settings window forward, or opens it.
        std::function<void()> openSettings;
        // Tells the user something that needs no answer, without blocking anything.
        std::function<void(const Alert&)> showNotice;
        // Empty: QCoreApplication::quit.
        std::function<void()> quit;
    };

    TrayMenu(Services services, Callbacks callbacks, QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* menu() const { return m_menu.get(); }
    QAction* showMenuAction() const { return m_showMenu; }
    QAction* settingsAction() const { return m_settings; }
    QAction* exportAction() const { return m_export; }
    QAction* importAction() const { return m_import; }
    QAction* updateAction() const { return m_update; }
    QAction* quitAction() const { return m_quit; }

    // Reads the main hot key and the update flag again.
    void refresh();

    void exportConfig();
    void importConfig();

    // The outcome of the latest export or import to finish.
    bool showExportSuccess() const { return m_showExportSuccess; }
    bool showImportSuccess() const { return m_showImportSuccess; }
    bool showImportError() const { return m_showImportError; }
    const QString& errorMessage() const { return m_errorMessage; }
    const QString& exportedFilePath() const { return m_exportedFilePath; }

private:
    void showNotice(const Alert& alert) const;
    void recordFailure(const QString& title, const QString& description);

    Services m_services;
    Callbacks m_callbacks;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_showMenu = nullptr;
    QAction* m_settings = nullptr;
    QAction* m_export = nullptr;
    QAction* m_import = nullptr;
    QAction* m_update = nullptr;
    QAction* m_quit = nullptr;

    bool m_showExportSuccess = false;
    bool m_showImportSuccess = false;
    bool m_showImportError = false;
    QString m_errorMessage;
    QString m_exportedFilePath;
};

} // namespace quorbi
