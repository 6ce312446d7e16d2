#pragma once

#include "model/AppSettings.h"
#include "model/Ring.h"
#include "radial/RingWindowPlatform.h"
#include "shared/WindowManaging.h"
#include "triggers/MouseClickPattern.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi::triggers {
class HotkeyManaging;
}
namespace quorbi::x11 {
class RunningAppsSource;
}

namespace quorbi {

class AppLaunchServiceProtocol;
class BadgeMonitoring;
class ChordClickFilter;
class ClickOutsideMonitor;
class MenuRepositoryProtocol;
class RadialMenuViewModel;
class RingPanel;
class RingRepositoryProtocol;
class SettingsNavigationContext;
class SettingsWindowOpening;
class SettingsRepositoryProtocol;
class ShortcutRepositoryProtocol;
class WindowDragMonitor;

// Owns the ring's panel and the ring's model: shows and hides the panel where the settings say,
// sized for the rings from a cache that settings and ring changes mark stale, watches drags of
// the panel and clicks outside it while it is shown, and announces when the keys that act only
// while the ring is shown are wanted and when they go. It listens to its model for the filter's
// rings, the panel's fitting, edit mode and launch-key changes. Lives on the GUI thread for the
// whole run.
class WindowManager : public QObject, public WindowManaging {
    Q_OBJECT
    Q_PROPERTY(bool isMenuVisible READ isMenuVisible NOTIFY isMenuVisibleChanged)
    Q_PROPERTY(bool isDraggingWindow READ isDraggingWindow NOTIFY isDraggingWindowChanged)
    Q_PROPERTY(bool isEditMode READ isEditMode WRITE setEditMode NOTIFY isEditModeChanged)
    Q_PROPERTY(bool isSettingsWindowOpen READ isSettingsWindowOpen WRITE setSettingsWindowOpen NOTIFY
                   isSettingsWindowOpenChanged)
public:
    // Side of the panel at construction and per unit of scale.
    static constexpr double baseWindowSize = 500.0;
    // Pointer travel before a press in the panel moves it.
    static constexpr double dragThreshold = 30.0;
    // After a window drag, clicks outside and taps on the ring's background are ignored this long.
    static constexpr double dragCooldownPeriod = 0.2;

    // The services the window and the ring's model work with. Every one must outlive the window
    // manager; the menu repository, the navigation context, the hot-key manager and the badge
    // monitor may be null.
    struct Services {
        SettingsRepositoryProtocol* settingsRepository = nullptr;
        ShortcutRepositoryProtocol* shortcutRepository = nullptr;
        RingRepositoryProtocol* ringRepository = nullptr;
        AppLaunchServiceProtocol* appLaunchService = nullptr;
        MenuRepositoryProtocol* menuRepository = nullptr;
        SettingsNavigationContext* settingsNavigationContext = nullptr;
        triggers::HotkeyManaging* hotkeyManager = nullptr;
        BadgeMonitoring* badgeMonitor = nullptr;
        // The running applications for the ring's filter; null: none are seen.
        x11::RunningAppsSource* runningApps = nullptr;
        // PNG icons of installed applications by identifier; empty: the shared icon cache.
        std::function<std::optional<QByteArray>(const QString& bundleIdentifier)> iconLookup;
    };

    // Builds the hidden panel and its content, queues the layout warm-up and starts watching
    // the settings and ring notifications.
    WindowManager(Services services, RingWindowPlatform platform, QObject* parent = nullptr);
    ~WindowManager() override;

    // WindowManaging
    bool isMenuVisible() const override { return m_isMenuVisible; }
    bool isSettingsWindowOpen() const override { return m_isSettingsWindowOpen; }
    void setSettingsWindowOpen(bool open) override;
    // Shows the ring as of the server's current time (the tray, launch, a second start).
    void showMenu(MenuShowSource source) override { showMenu(source, 0); }
    // Shows the ring for the input event of X time `eventTime` that asked for it (a trigger
    // manager's lastTriggerTime()), so the window manager's focus-stealing prevention lets the
    // panel take the keyboard; 0 means the server's current time.
    void showMenu(MenuShowSource source, std::uint32_t eventTime);
    void hideMenu() override;
    // Brings an open settings window to the front; never creates one.
    void openSettings() override;

    // The rings the panel is sized for; setting them also marks the cache fresh.
    void setCachedVisibleRings(const QList<std::shared_ptr<Ring>>& rings);
    void setRingsCacheNeedsRefresh(bool needsRefresh);
    void resizeToFitRings();
    void setEditMode(bool editMode);

    bool isDraggingWindow() const { return m_isDraggingWindow; }
    bool isEditMode() const { return m_isEditMode; }

    // Builds a new ring model and content for the panel, replacing the earlier ones. False
    // (logged) when there is no panel.
    bool setupContentView();
    RadialMenuViewModel* radialMenuViewModel() const;
    RingPanel* menuWindow() const;
    SettingsNavigationContext* settingsNavigationContext() const { return m_services.settingsNavigationContext; }

    // True within the cooldown after a window drag; the first answer after it clears the end time.
    bool isInDragCooldown();
    // Called when a window drag ends: starts the cooldown and clears isDraggingWindow.
    void noteWindowDragEnded();
    void setDraggingWindow(bool dragging);

    // The settings record and the rings the panel is sized for, read again only when stale.
    std::pair<std::shared_ptr<AppSettings>, std::vector<std::shared_ptr<Ring>>> currentSettingsAndRings();
    bool settingsCacheNeedsRefresh() const { return m_settingsCacheNeedsRefresh; }
    bool ringsCacheNeedsRefresh() const { return m_ringsCacheNeedsRefresh; }
    void invalidateCaches();

    // The shell's settings window, which sits above the ring (not owned; null: none). Whoever sets
    // it sets null again before it goes away.
    void setSettingsWindowOpening(SettingsWindowOpening* opening) { m_settingsWindowOpening = opening; }
    SettingsWindowOpening* settingsWindowOpening() const { return m_settingsWindowOpening; }
    // What the ring's views do to show the settings window: openSettings(), then the shell shows,
    // raises and focuses its window, making it when there is none.
    void openSettingsWindow();

    // The mouse chord in force (none: nothing swallowed), asked at every press: the press that
    // completes it is swallowed inside our windows before the ring's own mouse handling sees it.
    void setChordClickPattern(std::function<std::optional<triggers::MouseClickPattern>()> pattern);

    // Whether the drag and click-outside monitors are installed (they are while the ring is shown).
    bool hasDragMonitor() const;
    bool hasClickOutsideMonitor() const;

signals:
    void isMenuVisibleChanged(bool visible);
    void isDraggingWindowChanged(bool dragging);
    void isEditModeChanged(bool editMode);
    void isSettingsWindowOpenChanged(bool open);
    // Every showMenu, once the panel is up and before isMenuVisibleChanged: the keys that act
    // only while the ring is shown (filter, menu cycle, launch keys) are wanted now.
    void menuShowing();
    // Every hideMenu, the ring shown or not, before the panel goes: those keys are not wanted.
    void menuHiding();
    // The model stored or removed a slot's launch key: the launch keys in force are stale.
    void launchKeysChanged();

private:
    void setMenuVisible(bool visible);
    // What the model announces for the window: the filter's rings, fitting the panel to them,
    // edit mode and changed launch keys.
    void listenTo(RadialMenuViewModel* model);
    void refreshContentLayout();
    void removeDragMonitor();
    void removeClickOutsideMonitor();
    void handleClickOutside();
    // The toolkit asks the filter installed last first: the chord filter goes in front again
    // whenever another filter of the ring's has been installed.
    void keepChordClickFilterFirst();

    Services m_services;
    RingWindowPlatform m_platform;
    bool m_isMenuVisible = false;
    bool m_isDraggingWindow = false;
    bool m_isEditMode = false;
    bool m_isSettingsWindowOpen = false;
    // A child of this object; replaced (and the old one deleted) by each setupContentView.
    QPointer<RadialMenuViewModel> m_radialMenuViewModel;
    std::unique_ptr<RingPanel> m_menuWindow;
    bool m_contentViewSetupCompleted = false;
    std::unique_ptr<WindowDragMonitor> m_dragMonitor;
    std::unique_ptr<ClickOutsideMonitor> m_clickOutsideMonitor;
    std::unique_ptr<ChordClickFilter> m_chordClickFilter;
    std::optional<double> m_dragEndTime;
    std::shared_ptr<AppSettings> m_cachedSettings;
    std::optional<std::vector<std::shared_ptr<Ring>>> m_cachedVisibleRings;
    bool m_settingsCacheNeedsRefresh = true;
    bool m_ringsCacheNeedsRefresh = true;
    SettingsWindowOpening* m_settingsWindowOpening = nullptr;
};

} // namespace quorbi
