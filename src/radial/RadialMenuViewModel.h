#pragma once

#include "model/AppSettings.h"
#include "model/Ring.h"
#include "model/Shortcut.h"
#include "platform/log/Logger.h"
#include "platform/x11/RunningApplication.h"
#include "radial/ArrowKeyDirection.h"
#include "radial/MenuContentSelection.h"
#include "radial/SlotAddress.h"
#include "services/BadgeMonitorDelegate.h"
#include "shared/workspace/BadgeInfo.h"
#include "shared/workspace/RunningApp.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quorbi {

namespace base {
class Scheduler;
}
namespace triggers {
class HotkeyManaging;
}
namespace x11 {
class RunningAppsSource;
}

class AppLaunchServiceProtocol;
class BadgeMonitoring;
class DraggableApp;
class DraggableFile;
class DraggableFolder;
class DraggableKey;
class DraggableShortcut;
class DraggableTerminalCommand;
class DraggableWebsite;
class MenuRepositoryProtocol;
class RingRepositoryProtocol;
class RingWindowHost;
class SettingsRepositoryProtocol;
class ShortcutRepositoryProtocol;

using BadgeMap = QHash<QString, BadgeInfo>;
using RunningAppList = QList<RunningApp>;
using OptionalUuid = std::optional<QUuid>;
using OptionalSlotAddress = std::optional<SlotAddress>;
using OptionalText = std::optional<QString>;
using SettingsPointer = std::shared_ptr<AppSettings>;
using ShortcutPointer = std::shared_ptr<Shortcut>;

// The state behind the ring: the active menu's rings and slots, the selection and its
// navigation, the running applications and their badges, the launch marker, the running-apps
// filter, edit mode with its drops and slot drags. Views observe the properties (each change
// signal is emitted on the GUI thread, after the value changed) and call the operations; every
// edit is written through the repositories at once and followed by a full loadData.
//
// Everything runs on the GUI thread. Every delay goes through the injected scheduler.
class RadialMenuViewModel : public QObject, public BadgeMonitorDelegate {
    Q_OBJECT
    Q_PROPERTY(quorbi::ShortcutList shortcuts READ shortcuts NOTIFY shortcutsChanged)
    Q_PROPERTY(quorbi::RingList rings READ rings NOTIFY ringsChanged)
    Q_PROPERTY(quorbi::SettingsPointer settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY isAnimatingChanged)
    Q_PROPERTY(std::int64_t activeIndex READ activeIndex NOTIFY activeIndexChanged)
    Q_PROPERTY(std::int64_t activeRingIndex READ activeRingIndex NOTIFY activeRingIndexChanged)
    Q_PROPERTY(bool isDataLoaded READ isDataLoaded NOTIFY isDataLoadedChanged)
    Q_PROPERTY(bool showOnlyRunningApps READ showOnlyRunningApps NOTIFY showOnlyRunningAppsChanged)
    Q_PROPERTY(bool acceptsSlotEdits READ acceptsSlotEdits NOTIFY showOnlyRunningAppsChanged)
    Q_PROPERTY(
        quorbi::ShortcutList cachedVisibleShortcuts READ cachedVisibleShortcuts NOTIFY cachedVisibleShortcutsChanged)
    Q_PROPERTY(QSet<QString> runningAppBundleIds READ runningAppBundleIds NOTIFY runningAppBundleIdsChanged)
    Q_PROPERTY(bool isTogglingFilter READ isTogglingFilter NOTIFY isTogglingFilterChanged)
    Q_PROPERTY(quorbi::BadgeMap badges READ badges NOTIFY badgesChanged)
    Q_PROPERTY(
        quorbi::RunningAppList runningAppsWithBadges READ runningAppsWithBadges NOTIFY runningAppsWithBadgesChanged)
    Q_PROPERTY(quorbi::OptionalUuid launchingShortcutId READ launchingShortcutId NOTIFY launchingShortcutIdChanged)
    Q_PROPERTY(bool isEditMode READ isEditMode NOTIFY isEditModeChanged)
    Q_PROPERTY(
        double longPressProgress READ longPressProgress WRITE setLongPressProgress NOTIFY longPressProgressChanged)
    Q_PROPERTY(quorbi::OptionalUuid longPressShortcutId READ longPressShortcutId WRITE setLongPressShortcutId NOTIFY
                   longPressShortcutIdChanged)
    Q_PROPERTY(quorbi::ShortcutPointer draggedShortcut READ draggedShortcut NOTIFY draggedShortcutChanged)
    Q_PROPERTY(quorbi::OptionalSlotAddress dragHoverPosition READ dragHoverPosition NOTIFY dragHoverPositionChanged)
    Q_PROPERTY(quorbi::TemporaryPositions temporaryPositions READ temporaryPositions NOTIFY temporaryPositionsChanged)
    Q_PROPERTY(QSizeF dragOffset READ dragOffset WRITE setDragOffset NOTIFY dragOffsetChanged)
    Q_PROPERTY(quorbi::OptionalText hoveredShortcutName READ hoveredShortcutName WRITE setHoveredShortcutName NOTIFY
                   hoveredShortcutNameChanged)
    Q_PROPERTY(bool isMenuAnimationComplete READ isMenuAnimationComplete NOTIFY isMenuAnimationCompleteChanged)

public:
    // The PNG icon of an installed application by identifier; nothing when none can be made.
    using IconLookup = std::function<std::optional<QByteArray>(const QString& bundleIdentifier)>;

    // The category of every entry the model writes itself.
    static inline const QString logCategory = QStringLiteral("RadialMenuViewModel");

    // Running applications per ring when the filter asks for rings, and the delays of a filter
    // switch and of the entrance.
    static constexpr std::int64_t runningAppsPerRing = 10;
    static constexpr int launchMarkDelayMs = 300;
    static constexpr int launchMarkDurationMs = 2000;
    static constexpr int filterResizeDelayMs = 50;
    static constexpr int filterSettleDelayMs = 50;
    static constexpr int animationStartDelayMs = 50;
    static constexpr int animationCompleteDelayMs = 600;

    // Subscribes to the program's four change notifications and to the running applications,
    // removes auto-created rings an earlier run left behind, then refreshes the running
    // applications and loads the active menu. `menuRepository` and `runningApps` may be null
    // (no menus: every ring and shortcut is shown; no running applications). Without an icon
    // lookup the shared icon cache serves. The repositories, the launcher, the scheduler and the
    // running-apps source must outlive the model.
    RadialMenuViewModel(ShortcutRepositoryProtocol& shortcutRepository, RingRepositoryProtocol& ringRepository,
                        SettingsRepositoryProtocol& settingsRepository, AppLaunchServiceProtocol& appLaunchService,
                        MenuRepositoryProtocol* menuRepository, base::Scheduler& scheduler,
                        x11::RunningAppsSource* runningApps, IconLookup iconLookup = {}, QObject* parent = nullptr);
    ~RadialMenuViewModel() override;

    // Set by the window right after construction; each may be null.
    void setWindowHost(RingWindowHost* host);
    void setHotkeyManager(triggers::HotkeyManaging* hotkeyManager);
    // The monitor the presentation asks for badge checks. The window also makes the model the
    // monitor's delegate, and takes that back before it destroys the model.
    void setBadgeMonitor(BadgeMonitoring* badgeMonitor);
    // Hides the ring; called before anything is launched.
    void setOnCloseMenu(std::function<void()> onCloseMenu);
    // Runs the close callback, when one is set: the views close the ring only through this.
    void closeMenu();

    RingWindowHost* windowHost() const { return m_host; }
    triggers::HotkeyManaging* hotkeyManager() const { return m_hotkeyManager; }
    BadgeMonitoring* badgeMonitor() const { return m_badgeMonitor; }
    MenuRepositoryProtocol* menuRepository() const { return m_menuRepository; }
    const log::Logger& logger() const { return m_logger; }

    // Published state.
    const ShortcutList& shortcuts() const { return m_shortcuts; }
    const RingList& rings() const { return m_rings; }
    const SettingsPointer& settings() const { return m_settings; }
    bool isAnimating() const { return m_isAnimating; }
    std::int64_t activeIndex() const { return m_activeIndex; }
    std::int64_t activeRingIndex() const { return m_activeRingIndex; }
    bool isDataLoaded() const { return m_isDataLoaded; }
    bool showOnlyRunningApps() const { return m_showOnlyRunningApps; }
    // Whether drops, clearing, reordering and slot drags are taken: not while the running-apps
    // filter is on, since its slots show running applications rather than the stored ones.
    bool acceptsSlotEdits() const { return !m_showOnlyRunningApps; }
    const ShortcutList& cachedVisibleShortcuts() const { return m_cachedVisibleShortcuts; }
    const QSet<QString>& runningAppBundleIds() const { return m_runningAppBundleIds; }
    bool isTogglingFilter() const { return m_isTogglingFilter; }
    const BadgeMap& badges() const { return m_badges; }
    const RunningAppList& runningAppsWithBadges() const { return m_runningAppsWithBadges; }
    const OptionalUuid& launchingShortcutId() const { return m_launchingShortcutId; }
    bool isEditMode() const { return m_isEditMode; }
    double longPressProgress() const { return m_longPressProgress; }
    const OptionalUuid& longPressShortcutId() const { return m_longPressShortcutId; }
    const ShortcutPointer& draggedShortcut() const { return m_draggedShortcut; }
    const OptionalSlotAddress& dragHoverPosition() const { return m_dragHoverPosition; }
    const TemporaryPositions& temporaryPositions() const { return m_temporaryPositions; }
    QSizeF dragOffset() const { return m_dragOffset; }
    const OptionalText& hoveredShortcutName() const { return m_hoveredShortcutName; }
    bool isMenuAnimationComplete() const { return m_isMenuAnimationComplete; }

    // Written by the views.
    void setLongPressProgress(double progress);
    void setLongPressShortcutId(const OptionalUuid& id);
    void setDragOffset(const QSizeF& offset);
    void setHoveredShortcutName(const OptionalText& name);

    // The last launched slot, kept for the next opening (memory only).
    const OptionalText& lastSelectedBundleId() const { return m_lastSelectedBundleId; }
    std::optional<std::int64_t> lastSelectedRingIndex() const { return m_lastSelectedRingIndex; }
    std::optional<std::int64_t> lastSelectedPositionInRing() const { return m_lastSelectedPositionInRing; }

    // Reads the active menu's rings, shortcuts and the settings, then recomputes the shown
    // shortcuts. Writes nothing.
    void loadData();
    // The identifiers of the running regular applications, read now.
    void refreshRunningApps();
    // The same on a later turn of the event loop.
    void refreshRunningAppsInBackground();
    // Badged running applications that no shortcut of the active menu shows, by name.
    void updateVisibleBadges();

    // Remembers the slot, starts the launch marker, hides the ring, then launches by kind.
    void launchShortcut(const Shortcut& shortcut);
    // Launches the selected slot of the active ring.
    void launchActiveShortcut();

    // The next ring after (or, reversed, before) `currentRingIndex` that shows anything, going
    // round; never the current ring. The first visible ring when the current one is not visible.
    std::optional<std::int64_t> nextRingWithShortcuts(std::int64_t currentRingIndex, bool reverse) const;
    // One step per event, whatever its size; a delta of 0 (or not a number) does nothing.
    void navigateWithScroll(double delta);
    void navigateWithArrowKey(ArrowKeyDirection direction);

    // Called with the new visibility each time the ring is shown or hidden.
    void prepareForPresentation(bool isShown);
    // The starting selection of a freshly shown ring: 6 for exactly eight slots, else 0.
    void applyShortcuts(const ShortcutList& shortcuts);

    // Recomputes the shown shortcuts: the active menu's own with the filter off, the running
    // applications with it on (adding rings to the store when they need them).
    void applyRunningAppsFilter();
    // The running regular applications no shortcut names, by name.
    QList<x11::RunningApplication> sortRunningApps() const;
    // The shown shortcuts of the ring with this `index`, by position.
    ShortcutList visibleShortcuts(std::int64_t ringIndex) const;
    // Switches the running-apps filter; switching it off deletes the auto-created rings.
    void toggleRunningAppsFilter();

    // Fill the slot (ringIndex, position) with a dragged item: its stored occupant is
    // overwritten in place, else a new shortcut of the active menu is made.
    void handleAppDrop(const DraggableApp& app, std::int64_t ringIndex, std::int64_t position);
    void handleFolderDrop(const DraggableFolder& folder, std::int64_t ringIndex, std::int64_t position);
    void handleWebsiteDrop(const DraggableWebsite& website, std::int64_t ringIndex, std::int64_t position);
    void handleFileDrop(const DraggableFile& file, std::int64_t ringIndex, std::int64_t position);
    void handleTerminalCommandDrop(const DraggableTerminalCommand& command, std::int64_t ringIndex,
                                   std::int64_t position);
    // Gives the slot's occupant the launch key; ignored on an empty slot or placeholder.
    void handleLaunchKeyDrop(const DraggableKey& key, std::int64_t ringIndex, std::int64_t position);
    // Takes the launch key from the slot's occupant, also while the filter is on.
    void removeLaunchKey(std::int64_t ringIndex, std::int64_t position);
    void enterEditMode();
    // Leaves edit mode, abandoning a slot drag under way.
    void exitEditMode();
    // Clears the slot of this shortcut, leaving an empty placeholder there.
    void removeShortcut(ShortcutPointer shortcut);

    // Swaps the dragged shortcut with the target slot's occupant, or moves it there leaving a
    // placeholder behind.
    void reorderShortcut(const DraggableShortcut& payload, std::int64_t targetRingIndex, std::int64_t targetPosition);
    // Edit-mode drag: start, follow the pointer (in the ring view's coordinates, with the view's
    // size; the target is the nearest drawn place), release, abandon.
    void startDrag(ShortcutPointer shortcut);
    void updateDragHover(QPointF location, QSizeF viewSize);
    void endDrag();
    void cancelDrag();
    // The temporary positions for the dragged shortcut moved from one slot to another, its
    // neighbours sliding aside, computed from the stored positions. False, changing nothing,
    // when the slide would push a shortcut to or past its ring's capacity.
    bool calculateSlidingPositions(const QUuid& draggedId, SlotAddress from, SlotAddress to);
    void resetDragState();

    void didReceiveBadgeUpdate(const QHash<QString, BadgeInfo>& badges) override;

signals:
    void shortcutsChanged();
    void ringsChanged();
    void settingsChanged();
    void isAnimatingChanged();
    void activeIndexChanged();
    void activeRingIndexChanged();
    void isDataLoadedChanged();
    void showOnlyRunningAppsChanged();
    void cachedVisibleShortcutsChanged();
    void runningAppBundleIdsChanged();
    void isTogglingFilterChanged();
    void badgesChanged();
    void runningAppsWithBadgesChanged();
    void launchingShortcutIdChanged();
    void isEditModeChanged();
    void longPressProgressChanged();
    void longPressShortcutIdChanged();
    void draggedShortcutChanged();
    void dragHoverPositionChanged();
    void temporaryPositionsChanged();
    void dragOffsetChanged();
    void hoveredShortcutNameChanged();
    void isMenuAnimationCompleteChanged();

private:
    struct IconRequest {
        QUuid entryId;
        QString bundleIdentifier;
    };

    // The target attributes an item drop writes; every one it leaves empty is cleared.
    struct DropTargets {
        std::optional<QString> bundleIdentifier;
        std::optional<QString> appPath;
        std::optional<QString> folderPath;
        std::optional<QString> filePath;
        std::optional<QString> websiteURL;
        std::optional<QString> preferredBrowser;
        std::optional<QString> terminalCommand;
        std::optional<QString> terminalApp;
    };
    // Folder and web-site drops trace their target through the save and the reload.
    enum class DropTrace { none, folder, website };
    struct ItemDrop {
        const char* handlingMessage;
        const char* updatingMessage;
        const char* creatingMessage;
        const char* completedMessage;
        DropTrace trace;
        QString name;
        std::optional<QByteArray> iconData;
        DropTargets targets;
    };

    void setShortcuts(ShortcutList shortcuts);
    void setRings(RingList rings);
    void setSettings(SettingsPointer settings);
    void setIsAnimating(bool value);
    void setActiveIndex(std::int64_t value);
    void setActiveRingIndex(std::int64_t value);
    void setIsDataLoaded(bool value);
    void setShowOnlyRunningApps(bool value);
    void setCachedVisibleShortcuts(ShortcutList shortcuts);
    void setRunningAppBundleIds(QSet<QString> ids);
    void setIsTogglingFilter(bool value);
    void setBadges(BadgeMap badges);
    void setRunningAppsWithBadges(RunningAppList apps);
    void setLaunchingShortcutId(const OptionalUuid& id);
    void setIsEditMode(bool value);
    void setDraggedShortcut(ShortcutPointer shortcut);
    void setDragHoverPosition(const OptionalSlotAddress& position);
    void setTemporaryPositions(TemporaryPositions positions);
    void setIsMenuAnimationComplete(bool value);

    QSet<QString> readRunningAppBundleIds() const;
    void removeLeftoverAutoCreatedRings();
    void restoreBaseMenu();
    void loadRunningAppIcons(QList<IconRequest> requests, qsizetype next);
    void cancelLaunchMarker();
    void step(bool forward);
    // Only an explicit false in the settings turns navigation (and Return) off.
    bool navigationEnabled() const;
    void dropItem(const ItemDrop& drop, std::int64_t ringIndex, std::int64_t position);
    static void applyTargets(Shortcut& shortcut, const DropTargets& targets);
    // The slot of the drawn place nearest to `location`, if one is near enough.
    std::optional<SlotAddress> nearestDrawnSlot(QPointF location, QPointF centre) const;
    // The stored shortcuts of a ring other than the dragged one, by position.
    ShortcutList ringNeighbours(std::int64_t ringIndex, const QUuid& draggedId) const;
    // False, after saying why in the log, while the running-apps filter is on.
    bool slotEditsAllowed() const;
    ShortcutPointer occupant(std::int64_t ringIndex, std::int64_t position) const;
    std::optional<QUuid> ringMenuId(std::int64_t ringIndex) const;
    ShortcutPointer makePlaceholder(SlotAddress slot) const;
    void applySlide(TemporaryPositions& positions, std::int64_t ringIndex, const QUuid& draggedId, std::int64_t from,
                    std::int64_t to) const;
    void closeGap(TemporaryPositions& positions, std::int64_t ringIndex, std::int64_t position,
                  const QUuid& draggedId) const;
    void makeGap(TemporaryPositions& positions, std::int64_t ringIndex, std::int64_t position,
                 const QUuid& draggedId) const;
    void postLaunchKeyChange();

    ShortcutRepositoryProtocol& m_shortcutRepository;
    RingRepositoryProtocol& m_ringRepository;
    SettingsRepositoryProtocol& m_settingsRepository;
    AppLaunchServiceProtocol& m_appLaunchService;
    MenuRepositoryProtocol* m_menuRepository;
    base::Scheduler& m_scheduler;
    QPointer<x11::RunningAppsSource> m_runningApps;
    IconLookup m_iconLookup;
    log::Logger m_logger;

    RingWindowHost* m_host = nullptr;
    triggers::HotkeyManaging* m_hotkeyManager = nullptr;
    BadgeMonitoring* m_badgeMonitor = nullptr;
    std::function<void()> m_onCloseMenu;

    ShortcutList m_shortcuts;
    RingList m_rings;
    SettingsPointer m_settings;
    bool m_isAnimating = false;
    std::int64_t m_activeIndex = 0;
    std::int64_t m_activeRingIndex = 0;
    bool m_isDataLoaded = false;
    bool m_showOnlyRunningApps = false;
    ShortcutList m_cachedVisibleShortcuts;
    QSet<QString> m_runningAppBundleIds;
    bool m_isTogglingFilter = false;
    BadgeMap m_badges;
    RunningAppList m_runningAppsWithBadges;
    OptionalUuid m_launchingShortcutId;
    // A launch or a hide moves it on, so a pending marker step finds it is no longer current.
    std::uint64_t m_launchGeneration = 0;
    bool m_isEditMode = false;
    double m_longPressProgress = 0.0;
    OptionalUuid m_longPressShortcutId;
    ShortcutPointer m_draggedShortcut;
    OptionalSlotAddress m_dragHoverPosition;
    TemporaryPositions m_temporaryPositions;
    QSizeF m_dragOffset;
    std::optional<SlotAddress> m_dragOriginalPosition;
    OptionalText m_hoveredShortcutName;
    bool m_isMenuAnimationComplete = false;
    OptionalText m_lastSelectedBundleId;
    std::optional<std::int64_t> m_lastSelectedRingIndex;
    std::optional<std::int64_t> m_lastSelectedPositionInRing;
};

} // namespace quorbi
