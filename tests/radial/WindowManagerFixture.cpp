/*
 * Builds one window manager over the fixture's repositories and fakes, and puts rings and
 * shortcuts into the store behind it. The services and platform structs carry raw pointers to the
 * fixture's members, so those must outlive the window manager. Its signals are forwarded to the
 * fake coordinator, which lets a test see when hotkeys are registered, refreshed or dropped.
 */
#include "WindowManagerFixture.h"

#include <QCursor>

#include <gtest/gtest.h>

using namespace quorbi;

WindowManagerFixture::WindowManagerFixture() = default;

// Ends the window manager before the scheduler, clock and fakes it points to.
WindowManagerFixture::~WindowManagerFixture()
{
    m_windowManager.reset();
}

std::shared_ptr<Ring> WindowManagerFixture::addRing(std::int64_t index, std::int64_t capacity,
                                                    std::optional<QUuid> menuId, std::optional<double> spacing)
{
    RingSeed ringSeed = RingSeed::of(index, capacity, menuId);
    ringSeed.spacing = spacing;
    return RingStore::addRing(ringSeed);
}

std::shared_ptr<Shortcut> WindowManagerFixture::addShortcut(const QString& name, std::int64_t ring,
                                                            std::int64_t position)
{
    return RingStore::addShortcut(name, ring, position, name);
}

WindowManager& WindowManagerFixture::makeWindowManager(x11::XConnection* connection, x11::RawInputSource* rawInput)
{
    // Later calls return the existing one and ignore their arguments, so the X parts must come
    // with the first call.
    if (!m_windowManager) {
        WindowManager::Services services;
        services.settingsRepository = settingsRepository.get();
        services.shortcutRepository = shortcutRepository.get();
        services.ringRepository = ringRepository.get();
        services.appLaunchService = &launcher;
        services.menuRepository = menuRepository.get();
        services.settingsNavigationContext = &navigation;
        services.badgeMonitor = &badgeMonitor;
        services.runningApps = &runningApps;
        // Finds no icon for any name.
        services.iconLookup = [](const QString&) { return std::optional<QByteArray>(); };
        RingWindowPlatform platform;
        platform.connection = connection;
        platform.rawInput = rawInput;
        platform.scheduler = &scheduler;
        platform.clock = &clock;
        // Reads the pointer at each call, so a test can move it at any time.
        platform.cursorPosition = [this] { return pointer ? *pointer : QCursor::pos(); };
        m_windowManager = std::make_unique<WindowManager>(services, platform);
        // As the coordinator listens to the window.
        WindowManager* window = m_windowManager.get();
        // The window is also the context object, so these connections end with it.
        QObject::connect(window, &WindowManager::menuShowing, window, [this] { coordinator.registerInMenuHotkeys(); });
        QObject::connect(window, &WindowManager::menuHiding, window, [this] { coordinator.unregisterInMenuHotkeys(); });
        QObject::connect(window, &WindowManager::launchKeysChanged, window,
                         [this] { coordinator.refreshItemHotkeys(); });
    }
    return *m_windowManager;
}
