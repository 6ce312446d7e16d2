#pragma once

// A real store file in a temporary folder with the repositories the ring reads, and builders
// that write menus, rings and shortcuts to it at once: the common ground of the ring's model
// and window tests.
#include "model/AppSettings.h"
#include "model/Menu.h"
#include "model/MenuRepository.h"
#include "model/Ring.h"
#include "model/RingRepository.h"
#include "model/SettingsRepository.h"
#include "model/Shortcut.h"
#include "model/ShortcutRepository.h"
#include "platform/store/ModelContainer.h"
#include "services/IconCache.h"

#include "support/StoreFile.h"

#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// A ring made by the store's builder: index, capacity and menu, the rest by the named changes.
struct RingSeed {
    std::int64_t index = 1;
    std::int64_t capacity = 8;
    std::optional<QUuid> menuId;
    bool visible = true;
    std::optional<bool> autoCreated;
    double startAngle = 0.0;
    std::optional<double> spacing = 1.0;

    static RingSeed of(std::int64_t index, std::int64_t capacity, std::optional<QUuid> menuId = std::nullopt)
    {
        RingSeed seed;
        seed.index = index;
        seed.capacity = capacity;
        seed.menuId = menuId;
        return seed;
    }
    RingSeed& hidden()
    {
        visible = false;
        return *this;
    }
    RingSeed& autoCreatedRing()
    {
        autoCreated = true;
        return *this;
    }
};

class RingStore {
public:
    RingStore();

    // Records are written to the store at once; a failed write fails the test.
    std::shared_ptr<quorbi::Menu> addMenu(const QString& name, std::int64_t index, bool active);
    std::shared_ptr<quorbi::Ring> addRing(const RingSeed& ringSeed);
    std::shared_ptr<quorbi::Shortcut> addShortcut(const QString& name, std::int64_t ring, std::int64_t position,
                                                  std::optional<QString> bundleIdentifier = std::nullopt,
                                                  std::optional<QUuid> menuId = std::nullopt,
                                                  std::optional<QString> hotkey = std::nullopt);
    // Changes the settings record and saves it.
    void changeSettings(const std::function<void(quorbi::AppSettings&)>& change);

    StoreFile file;
    std::unique_ptr<quorbi::store::ModelContainer> container;
    quorbi::IconCache iconCache;
    std::unique_ptr<quorbi::SettingsRepository> settingsRepository;
    std::unique_ptr<quorbi::ShortcutRepository> shortcutRepository;
    std::unique_ptr<quorbi::RingRepository> ringRepository;
    std::unique_ptr<quorbi::MenuRepository> menuRepository;

private:
    void seed(const std::shared_ptr<quorbi::store::ModelObject>& record);
};
