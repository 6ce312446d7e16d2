#pragma once

#include "app/AppDelegate.h"

#include <QObject>

class QWidget;

#include <memory>

namespace quorbi::store {
class ModelContainer;
}

namespace quorbi::desktop {
class Tray;
}

namespace quorbi {

class AnimationEngine;
class AppCoordinator;
class PlatformServices;
class ReleaseNotesService;
class ServiceContainer;
class SettingsWindowHost;
class TrayMenu;

// The running program from the opened store on: the service container, the trigger
// coordinator, the listeners and start-up data steps, the application delegate, the tray with
// its menu and the settings window. Built once after the store opened, before the event loop;
// destroyed after the event loop returns, while the application object exists, in the reverse
// order of building, the store last, so every way out closes the store cleanly.
class QuorbiApp : public QObject {
    Q_OBJECT
public:
    QuorbiApp(std::unique_ptr<store::ModelContainer> modelContainer, std::unique_ptr<PlatformServices> platform,
              QObject* parent = nullptr);
    ~QuorbiApp() override;

    // The tray item, everything up to handing the window manager to the delegate, then the
    // tray's menu; the rest waits for the event loop's first turn (finishLaunching).
    void start();
    // Once, on the event loop's first turn: the coordinator's one-time set-up, then "launching
    // finished" (the ring shows). A tray menu may never be opened, or there may be no tray, so
    // this does not wait for the menu.
    void finishLaunching();
    // The program was started again while it runs.
    void reopen();

    store::ModelContainer& modelContainer() const { return *m_modelContainer; }
    PlatformServices& platform() const { return *m_platform; }
    ServiceContainer& serviceContainer() const { return *m_serviceContainer; }
    AppCoordinator& appCoordinator() const { return *m_appCoordinator; }
    AppDelegate& appDelegate() { return m_appDelegate; }
    SettingsWindowHost& settingsWindowHost() const { return *m_settingsWindowHost; }
    TrayMenu& trayMenu() const { return *m_trayMenu; }
    desktop::Tray& tray() const { return *m_tray; }

private:
    void runStartupDataSteps();
    // Shows or hides the tray icon as the stored "Menu Bar Icon" setting says.
    void showTrayAsSet();
    // The settings window's content over the container, the coordinator and the platform.
    QWidget* makeSettingsView(QWidget* window);

    // In building order (the tray item aside: built first, destroyed first); destroyed in the
    // reverse one.
    std::unique_ptr<store::ModelContainer> m_modelContainer;
    std::unique_ptr<PlatformServices> m_platform;
    AppDelegate m_appDelegate;
    std::unique_ptr<ServiceContainer> m_serviceContainer;
    std::unique_ptr<AppCoordinator> m_appCoordinator;
    // Drives the settings pages' transitions on the program's clock.
    std::unique_ptr<AnimationEngine> m_settingsAnimations;
    std::unique_ptr<SettingsWindowHost> m_settingsWindowHost;
    // Made with the first settings window; its reads may outlive the window.
    std::unique_ptr<ReleaseNotesService> m_releaseNotes;
    std::unique_ptr<TrayMenu> m_trayMenu;
    std::unique_ptr<desktop::Tray> m_tray;
};

} // namespace quorbi
