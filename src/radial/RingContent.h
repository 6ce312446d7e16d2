#pragma once

#include "model/AppSettings.h"
#include "radial/MenuContentSelection.h"

#include <QObject>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi {

class MenuRepositoryProtocol;
class RingRepositoryProtocol;
class SettingsRepositoryProtocol;
class ShortcutRepositoryProtocol;

// What the ring has to show: the active menu's rings and shortcuts and the settings as last read,
// and the shortcuts actually shown (the stored ones, or the running-apps filter's). The other
// parts of the ring's model read from here; only loading and the filter write here.
//
// Every write of the shortcuts, the rings, the settings or the shown shortcuts is announced, also
// of an equal value: the views redraw from them.
class RingContent : public QObject {
    Q_OBJECT

public:
    // `menuRepository` may be null: then every ring and shortcut belongs to the ring. The
    // repositories must outlive the content.
    RingContent(ShortcutRepositoryProtocol& shortcutRepository, RingRepositoryProtocol& ringRepository,
                SettingsRepositoryProtocol& settingsRepository, MenuRepositoryProtocol* menuRepository);

    const ShortcutList& shortcuts() const { return m_shortcuts; }
    const RingList& rings() const { return m_rings; }
    const std::shared_ptr<AppSettings>& settings() const { return m_settings; }
    bool isDataLoaded() const { return m_isDataLoaded; }
    const ShortcutList& cachedVisibleShortcuts() const { return m_cachedVisibleShortcuts; }

    // Reads the active menu's rings and shortcuts and the settings. Writes nothing, and leaves
    // the shown shortcuts to the filter.
    void load();
    void setShortcuts(ShortcutList shortcuts);
    void setRings(RingList rings);
    void setCachedVisibleShortcuts(ShortcutList shortcuts);

    // The shown shortcuts of the ring with this `index`, by position.
    ShortcutList visibleShortcuts(std::int64_t ringIndex) const;

signals:
    void shortcutsChanged();
    void ringsChanged();
    void settingsChanged();
    void isDataLoadedChanged();
    void cachedVisibleShortcutsChanged();

private:
    void setSettings(std::shared_ptr<AppSettings> settings);
    void setIsDataLoaded(bool value);

    ShortcutRepositoryProtocol& m_shortcutRepository;
    RingRepositoryProtocol& m_ringRepository;
    SettingsRepositoryProtocol& m_settingsRepository;
    MenuRepositoryProtocol* m_menuRepository;

    ShortcutList m_shortcuts;
    RingList m_rings;
    std::shared_ptr<AppSettings> m_settings;
    bool m_isDataLoaded = false;
    ShortcutList m_cachedVisibleShortcuts;
};

} // namespace quorbi
