/*
 * Opens a store file, builds the repositories on its main context and writes test records through
 * that same context. The builders fill in a values struct with a fresh UUID, create the record and
 * pass it to seed, which inserts and saves it before the builder returns.
 */
#include "support/RingStore.h"

#include "model/AppMigrationPlan.h"

#include <gtest/gtest.h>

using namespace quorbi;

RingStore::RingStore()
{
    auto opened = store::ModelContainer::open(file.path(), AppMigrationPlan::plan());
    if (!opened.ok()) {
        // A constructor cannot use the fatal ASSERT macros, so the failure is recorded and the
        // container and repositories stay null.
        ADD_FAILURE() << opened.error().description.toStdString();
        return;
    }
    container = std::move(opened).value();
    store::ModelContext& main = container->mainContext();
    // The settings repository comes first because the ring repository keeps working with a raw
    // pointer to it.
    settingsRepository = std::make_unique<SettingsRepository>(main);
    shortcutRepository = std::make_unique<ShortcutRepository>(main, iconCache);
    ringRepository = std::make_unique<RingRepository>(main, settingsRepository.get());
    menuRepository = std::make_unique<MenuRepository>(main);
}

// A failed ASSERT returns from this function only, so the calling builder still hands back its
// record while the test is marked failed.
void RingStore::seed(const std::shared_ptr<store::ModelObject>& record)
{
    ASSERT_TRUE(container->mainContext().insert(record));
    const auto saved = container->mainContext().save();
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
}

std::shared_ptr<Menu> RingStore::addMenu(const QString& name, std::int64_t index, bool active)
{
    auto menu = Menu::create(Menu::Values{QUuid::createUuid(), name, index, active, std::nullopt});
    seed(menu);
    return menu;
}

std::shared_ptr<Ring> RingStore::addRing(const RingSeed& ringSeed)
{
    Ring::Values values;
    values.id = QUuid::createUuid();
    values.index = ringSeed.index;
    // Index 0 gives a radius of 100, index 1 gives 170 and index 2 gives 240.
    values.radius = 100.0 + 70.0 * static_cast<double>(ringSeed.index);
    values.maxCapacity = ringSeed.capacity;
    values.isVisible = ringSeed.visible;
    values.startAngle = ringSeed.startAngle;
    values.isAutoCreated = ringSeed.autoCreated;
    values.menuId = ringSeed.menuId;
    values.spacing = ringSeed.spacing;
    values.scale = 1.0;
    auto ring = Ring::create(values);
    seed(ring);
    return ring;
}

std::shared_ptr<Shortcut> RingStore::addShortcut(const QString& name, std::int64_t ring, std::int64_t position,
                                                 std::optional<QString> bundleIdentifier, std::optional<QUuid> menuId,
                                                 std::optional<QString> hotkey)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = name;
    values.bundleIdentifier = bundleIdentifier;
    values.ringIndex = ring;
    values.positionInRing = position;
    values.menuId = menuId;
    values.hotkey = hotkey;
    auto shortcut = Shortcut::create(values);
    seed(shortcut);
    return shortcut;
}

// The change must edit the object in place, since saveSettings is given no record. An empty
// function would throw when called.
void RingStore::changeSettings(const std::function<void(AppSettings&)>& change)
{
    auto settings = settingsRepository->getSettings();
    change(*settings);
    ASSERT_TRUE(settingsRepository->saveSettings());
}
