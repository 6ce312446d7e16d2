#include "WindowManagerFixture.h"

#include "model/AppMigrationPlan.h"

#include <QCursor>

#include <gtest/gtest.h>

using namespace quorbi;

WindowManagerFixture::WindowManagerFixture()
{
    auto opened = store::ModelContainer::open(file.path(), AppMigrationPlan::plan());
    if (!opened.ok()) {
        ADD_FAILURE() << opened.error().description.toStdString();
        return;
    }
    container = std::move(opened).value();
    store::ModelContext& main = container->mainContext();
    settingsRepository = std::make_unique<SettingsRepository>(main);
    shortcutRepository = std::make_unique<ShortcutRepository>(main, iconCache);
    ringRepository = std::make_unique<RingRepository>(main, settingsRepository.get());
    menuRepository = std::make_unique<MenuRepository>(main);
}

WindowManagerFixture::~WindowManagerFixture()
{
    m_windowManager.reset();
}

void WindowManagerFixture::seed(const std::shared_ptr<store::ModelObject>& record)
{
    ASSERT_TRUE(container->mainContext().insert(record));
    const auto saved = container->mainContext().save();
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
}

std::shared_ptr<Menu> WindowManagerFixture::addMenu(const QString& name, std::int64_t index, bool active)
{
    auto menu = Menu::create(Menu::Values{QUuid::createUuid(), name, index, active, std::nullopt});
    seed(menu);
    return menu;
}

std::shared_ptr<Ring> WindowManagerFixture::addRing(std::int64_t index, std::int64_t capacity,
                                                    std::optional<QUuid> menuId, std::optional<double> spacing)
{
    Ring::Values values;
    values.id = QUuid::createUuid();
    values.index = index;
    values.radius = 100.0 + 70.0 * static_cast<double>(index);
    values.maxCapacity = capacity;
    values.isVisible = true;
    values.startAngle = 0.0;
    values.menuId = menuId;
    values.spacing = spacing;
    auto ring = Ring::create(values);
    seed(ring);
    return ring;
}

std::shared_ptr<Shortcut> WindowManagerFixture::addShortcut(const QString& name, std::int64_t ring,
                                                            std::int64_t position)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = name;
    values.bundleIdentifier = name;
    values.ringIndex = ring;
    values.positionInRing = position;
    auto shortcut = Shortcut::create(values);
    seed(shortcut);
    return shortcut;
}

void WindowManagerFixture::changeSettings(const std::function<void(AppSettings&)>& change)
{
    auto settings = settingsRepository->getSettings();
    change(*settings);
    ASSERT_TRUE(settingsRepository->saveSettings());
}

WindowManager& WindowManagerFixture::makeWindowManager(x11::XConnection* connection, x11::RawInputSource* rawInput)
{
    if (!m_windowManager) {
        WindowManager::Services services;
        services.settingsRepository = settingsRepository.get();
        services.shortcutRepository = shortcutRepository.get();
        services.ringRepository = ringRepository.get();
        services.appLaunchService = &launcher;
        services.menuRepository = menuRepository.get();
        services.badgeMonitor = &badgeMonitor;
        services.runningApps = &runningApps;
        services.iconLookup = [](const QString&) { return std::optional<QByteArray>(); };
        RingWindowPlatform platform;
        platform.connection = connection;
        platform.rawInput = rawInput;
        platform.scheduler = &scheduler;
        platform.clock = &clock;
        platform.cursorPosition = [this] { return pointer ? *pointer : QCursor::pos(); };
        m_windowManager = std::make_unique<WindowManager>(services, platform);
        m_windowManager->setAppCoordinator(&coordinator);
    }
    return *m_windowManager;
}
