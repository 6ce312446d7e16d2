#pragma once

#include "model/Menu.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

class MenuRepositoryProtocol;
class RingRepositoryProtocol;
class SettingsRepositoryProtocol;
class ShortcutRepositoryProtocol;

using MenuList = std::vector<std::shared_ptr<Menu>>;

// The model behind the settings window's menus: the stored menus, the menu-cycle key, the main
// menu made when there is none, the one-time attaching of records older than menus, and adding,
// renaming and deleting menus and setting their hot keys. Every change is written at once;
// hot-key changes are also handed to the two callbacks so the running hot keys follow. Every
// setter announces its change, an equal value included, with the property's own signal and
// then `changed()`. GUI thread only.
class MenusViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorbi::MenuList menus READ menus WRITE setMenus NOTIFY menusChanged)
    Q_PROPERTY(QString menuCycleHotkey READ menuCycleHotkey WRITE setMenuCycleHotkey NOTIFY menuCycleHotkeyChanged)

public:
    // The user-defaults key that records that the one-time attaching has run.
    static inline const QString legacyMigrationKey = QStringLiteral("didMigrateLegacyMenuIdData_v1");
    // Per-menu hot keys exist for menu indexes up to this one.
    static constexpr std::int64_t highestHotkeyMenuIndex = 99;

    // The repositories must outlive the model.
    MenusViewModel(MenuRepositoryProtocol& menuRepository, RingRepositoryProtocol& ringRepository,
                   ShortcutRepositoryProtocol& shortcutRepository, SettingsRepositoryProtocol& settingsRepository,
                   QObject* parent = nullptr);
    ~MenusViewModel() override;

    MenuList menus() const { return m_menus; }
    void setMenus(const MenuList& value);
    QString menuCycleHotkey() const { return m_menuCycleHotkey; }
    void setMenuCycleHotkey(const QString& value);

    MenuRepositoryProtocol& menuRepository() const { return m_menuRepository; }
    RingRepositoryProtocol& ringRepository() const { return m_ringRepository; }
    ShortcutRepositoryProtocol& shortcutRepository() const { return m_shortcutRepository; }
    SettingsRepositoryProtocol& settingsRepository() const { return m_settingsRepository; }

    // Told the stored menu-cycle key.
    std::function<void(const QString&)> onMenuCycleHotkeyChanged;
    // Told a menu's index and its stored hot key (none: the menu's hot key is gone).
    std::function<void(std::int64_t, const std::optional<QString>&)> onMenuHotkeyChanged;

    void loadMenus();
    void createDefaultMenu();
    void migrateLegacyMenuIds();
    void addMenu();
    void renameMenu(const std::shared_ptr<Menu>& menu, const QString& name);
    void deleteMenu(const std::shared_ptr<Menu>& menu);
    void updateMenuCycleHotkey();
    void updateMenuHotkey(const std::shared_ptr<Menu>& menu, const std::optional<QString>& hotkey);

    // The index a new menu takes: one more than the highest in use, or, when that would pass
    // the last index a per-menu hot key can have, the lowest unused one from 1.
    static std::int64_t nextMenuIndex(const MenuList& menus);

signals:
    void changed();
    void menusChanged();
    void menuCycleHotkeyChanged();

private:
    MenuRepositoryProtocol& m_menuRepository;
    RingRepositoryProtocol& m_ringRepository;
    ShortcutRepositoryProtocol& m_shortcutRepository;
    SettingsRepositoryProtocol& m_settingsRepository;

    MenuList m_menus;
    QString m_menuCycleHotkey = QStringLiteral("Z");
};

} // namespace quorbi
