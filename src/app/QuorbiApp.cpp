#include "app/QuorbiApp.h"

#include "app/AppCoordinator.h"
#include "app/PlatformServices.h"
#include "app/ServiceContainer.h"
#include "app/SettingsWindowHost.h"
#include "app/StartupDataSteps.h"
#include "app/TrayMenu.h"
#include "model/MenuRepository.h"
#include "model/RingRepository.h"
#include "model/SavedFileRepository.h"
#include "model/SettingsRepository.h"
#include "model/ShortcutRepository.h"
#include "platform/desktop/Tray.h"
#include "platform/store/ModelContainer.h"
#include "radial/WindowManager.h"
#include "services/ActivationPolicy.h"
#include "services/DefaultConfigurationService.h"
#include "services/ShortcutIntegrityService.h"
#include "shared/WindowManaging.h"
#include "triggers/HotkeyManaging.h"
#include "triggers/ModifierDoubleTapManaging.h"
#include "triggers/MouseShortcutManaging.h"
#include "triggers/TrackpadGestureManaging.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace quorbi {

namespace {

// The tray icon drawn from our own SVG at the sizes trays ask for, so no image plugin is
// needed to read it.
QIcon trayIcon()
{
    QSvgRenderer renderer(QStringLiteral(":/quorbi/app/MenuBarIcon.svg"));
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QuorbiApp::QuorbiApp(std::unique_ptr<store::ModelContainer> modelContainer, std::unique_ptr<PlatformServices> platform,
                     QObject* parent)
    : QObject(parent)
    , m_modelContainer(std::move(modelContainer))
    , m_platform(std::move(platform))
{
}

QuorbiApp::~QuorbiApp()
{
    m_appDelegate.setWindowManager(nullptr);
    m_tray.reset();
    m_trayMenu.reset();
    if (m_serviceContainer)
        m_serviceContainer->ringWindow().setSettingsWindowOpening(nullptr);
    m_settingsWindowHost.reset();
    m_appCoordinator.reset();
    m_serviceContainer.reset();
    m_platform.reset();
    m_modelContainer.reset();
}

void QuorbiApp::start()
{
    m_serviceContainer = std::make_unique<ServiceContainer>(*m_modelContainer, *m_platform);
    ServiceContainer& container = *m_serviceContainer;

    m_appCoordinator = std::make_unique<AppCoordinator>(container);
    m_appCoordinator->setupManagers();
    m_appCoordinator->registerAllTriggers();

    // The two taps wait for working global input; the touchpads do not need it.
    container.mouseClickManager().setupEventTap();
    container.modifierDoubleTapManager().setupEventTap();
    container.trackpadGestureManager().startListening();

    runStartupDataSteps();

    // Set once from the setting alone; later changes also count the settings window.
    container.activationPolicy().setPolicy(container.settingsRepository().getSettings()->showDockIcon()
                                               ? ActivationPolicy::Policy::regular
                                               : ActivationPolicy::Policy::accessory);
    m_appDelegate.setWindowManager(&container.windowManager());

    m_settingsWindowHost = std::make_unique<SettingsWindowHost>(container.windowManager());
    container.ringWindow().setSettingsWindowOpening(m_settingsWindowHost.get());

    AppCoordinator& coordinator = *m_appCoordinator;
    TrayMenu::Callbacks callbacks;
    callbacks.onRegisterHotkey = [&coordinator](const QString& text) { coordinator.updateHotkey(text); };
    callbacks.onRegisterMouseShortcut = [&coordinator](const QString& text) { coordinator.updateMouseShortcut(text); };
    callbacks.onRegisterModifierDoubleTap = [&coordinator](const QString& text) {
        coordinator.updateModifierDoubleTap(text);
    };
    callbacks.onRegisterTrackpadGesture = [&coordinator](const QString& text) {
        coordinator.updateTrackpadGesture(text);
    };
    callbacks.onRegisterMenuHotkeys = [&coordinator, &container] {
        container.hotkeyManager().unregisterAllMenuHotkeys();
        coordinator.registerMenuHotkeys();
    };
    callbacks.openSettings = [this] { m_settingsWindowHost->showSettings(); };
    callbacks.showNotice = m_platform->notices();
    m_trayMenu = std::make_unique<TrayMenu>(
        TrayMenu::Services{container.windowManager(), container.settingsRepository(), container.configurationService(),
                           container.updateManager(), m_platform->fileDialogs()},
        std::move(callbacks));

    m_tray = std::make_unique<desktop::Tray>(trayIcon(), QStringLiteral("Quorbi"));
    m_tray->setMenu(m_trayMenu->menu());
    m_tray->show();
}

void QuorbiApp::runStartupDataSteps()
{
    ServiceContainer& container = *m_serviceContainer;
    StartupDataSteps::run(container.dataSeeder(), m_modelContainer->mainContext(), container.settingsRepository(),
                          container.ringRepository(), &container.menuRepository(), container.savedFileRepository(),
                          container.shortcutRepository(), container.shortcutIntegrityService());
}

void QuorbiApp::finishLaunching()
{
    AppCoordinator& coordinator = *m_appCoordinator;
    if (!coordinator.isInitialized()) {
        coordinator.setupManagers();
        coordinator.setupWindowContent();
        coordinator.registerAllTriggers();
        coordinator.syncLaunchAtLogin();
        coordinator.setInitialized(true);
    }
    m_appDelegate.applicationDidFinishLaunching();
}

void QuorbiApp::reopen()
{
    m_appDelegate.applicationShouldHandleReopen(false);
}

} // namespace quorbi
