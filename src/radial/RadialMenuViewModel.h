#pragma once

#include "model/AppSettings.h"
#include "model/Ring.h"
#include "model/Shortcut.h"
#include "platform/log/Logger.h"
#include "platform/x11/RunningApplication.h"
#include "radial/AppIconLookup.h"
#include "radial/ArrowKeyDirection.h"
#include "radial/MenuContentSelection.h"
#include "radial/RingContent.h"
#include "radial/RingPresentation.h"
#include "radial/RingSelection.h"
#include "radial/RunningAppBadges.h"
#include "radial/RunningAppsFilter.h"
#include "radial/SlotAddress.h"
#include "radial/SlotDragSession.h"
#include "radial/SlotEditing.h"
#include "shared/workspace/BadgeInfo.h"
#include "shared/workspace/RunningApp.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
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
class SettingsRepositoryProtocol;
class ShortcutRepositoryProtocol;

using BadgeMap = QHash<QString, BadgeInfo>;
using RunningAppList = QList<RunningApp>;
using OptionalUuid = std::optional<QUuid>;
using OptionalSlotAddress = std::optional<SlotAddress>;
using OptionalText = std::optional<QString>;
using SettingsPointer = std::shared_ptr<AppSettings>;
using ShortcutPointer = std::shared_ptr<Shortcut>;

// The state behind the ring, as the views see it: one object with every property they bind to
// and every operation they call. The work is done by its parts, each a class of its own:
//   RingContent        the active menu's rings, shortcuts and settings, and the shown shortcuts;
//   RingSelection      the selected slot, its navigation and the last launched slot;
//   RunningAppsFilter  the running-apps filter, which writes rings;
//   RunningAppBadges   the badges of the running applications;
//   RingPresentation   the entrance, the launch marker and the hovered name;
//   SlotEditing        edit mode, drops, launch keys, clearing and moving a slot;
//   SlotDragSession    an edit-mode slot drag and its sliding arithmetic.
// This class joins them: it loads, shows and hides the ring, launches, and passes each part's
// change signals on as its own (each emitted on the GUI thread, after the value changed). Every
// edit is written through the repositories at once and followed by a full loadData.
//
// The model never calls the window that owns it: it announces (ringsForPanelChanged,
// panelFitRequested, isEditModeChanged, launchKeysChanged) and the window listens.
//
// Everything runs on the GUI thread. Every delay goes through the injected scheduler.
class RadialMenuViewModel : public QObject {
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
    using IconLookup = AppIconLookup;

    // The category of every entry the model and its parts write themselves.
    static inline const QString logCategory = QStringLiteral("RadialMenuViewModel");

    // Running applications per ring when the filter asks for rings, and the delays of a filter
    // switch and of the entrance.
    static constexpr std::int64_t runningAppsPerRing = RunningAppsFilter::runningAppsPerRing;
    static constexpr int launchMarkDelayMs = RingPresentation::launchMarkDelayMs;
    static constexpr int launchMarkDurationMs = RingPresentation::launchMarkDurationMs;
    static constexpr int filterResizeDelayMs = RunningAppsFilter::filterResizeDelayMs;
    static constexpr int filterSettleDelayMs = RunningAppsFilter::filterSettleDelayMs;
    static constexpr int animationStartDelayMs = RingPresentation::animationStartDelayMs;
    static constexpr int animationCompleteDelayMs = RingPresentation::animationCompleteDelayMs;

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
    void setHotkeyManager(triggers::HotkeyManaging* hotkeyManager);
    // The monitor the presentation asks for badge checks. The window also connects the monitor's
    // badge updates to didReceiveBadgeUpdate.
    void setBadgeMonitor(BadgeMonitoring* badgeMonitor);
    // Hides the ring; called before anything is launched.
    void setOnCloseMenu(std::function<void()> onCloseMenu);
    // Runs the close callback, when one is set: the views close the ring only through this.
    void closeMenu();

    triggers::HotkeyManaging* hotkeyManager() const { return m_hotkeyManager; }
    BadgeMonitoring* badgeMonitor() const { return m_badgeMonitor; }
    MenuRepositoryProtocol* menuRepository() const { return m_menuRepository; }
    const log::Logger& logger() const { return m_logger; }

    // Published state, read from the parts.
    const ShortcutList& shortcuts() const { return m_content.shortcuts(); }
    const RingList& rings() const { return m_content.rings(); }
    const SettingsPointer& settings() const { return m_content.settings(); }
    bool isAnimating() const { return m_presentation.isAnimating(); }
    std::int64_t activeIndex() const { return m_selection.activeIndex(); }
    std::int64_t activeRingIndex() const { return m_selection.activeRingIndex(); }
    bool isDataLoaded() const { return m_content.isDataLoaded(); }
    bool showOnlyRunningApps() const { return m_filter.showOnlyRunningApps(); }
    // Whether drops, clearing, reordering and slot drags are taken: not while the running-apps
    // filter is on, since its slots show running applications rather than the stored ones.
    bool acceptsSlotEdits() const { return !m_filter.showOnlyRunningApps(); }
    const ShortcutList& cachedVisibleShortcuts() const { return m_content.cachedVisibleShortcuts(); }
    const QSet<QString>& runningAppBundleIds() const { return m_filter.runningAppBundleIds(); }
    bool isTogglingFilter() const { return m_filter.isTogglingFilter(); }
    const BadgeMap& badges() const { return m_badges.badges(); }
    const RunningAppList& runningAppsWithBadges() const { return m_badges.runningAppsWithBadges(); }
    const OptionalUuid& launchingShortcutId() const { return m_presentation.launchingShortcutId(); }
    bool isEditMode() const { return m_editing.isEditMode(); }
    double longPressProgress() const { return m_editing.longPressProgress(); }
    const OptionalUuid& longPressShortcutId() const { return m_editing.longPressShortcutId(); }
    const ShortcutPointer& draggedShortcut() const { return m_drag.draggedShortcut(); }
    const OptionalSlotAddress& dragHoverPosition() const { return m_drag.dragHoverPosition(); }
    const TemporaryPositions& temporaryPositions() const { return m_drag.temporaryPositions(); }
    QSizeF dragOffset() const { return m_drag.dragOffset(); }
    const OptionalText& hoveredShortcutName() const { return m_presentation.hoveredShortcutName(); }
    bool isMenuAnimationComplete() const { return m_presentation.isMenuAnimationComplete(); }

    // Written by the views.
    void setLongPressProgress(double progress) { m_editing.setLongPressProgress(progress); }
    void setLongPressShortcutId(const OptionalUuid& id) { m_editing.setLongPressShortcutId(id); }
    void setDragOffset(const QSizeF& offset) { m_drag.setDragOffset(offset); }
    void setHoveredShortcutName(const OptionalText& name) { m_presentation.setHoveredShortcutName(name); }

    // The last launched slot, kept for the next opening (memory only).
    const OptionalText& lastSelectedBundleId() const { return m_selection.lastSelectedBundleId(); }
    std::optional<std::int64_t> lastSelectedRingIndex() const { return m_selection.lastSelectedRingIndex(); }
    std::optional<std::int64_t> lastSelectedPositionInRing() const { return m_selection.lastSelectedPositionInRing(); }

    // Reads the active menu's rings, shortcuts and the settings, then recomputes the shown
    // shortcuts. Writes nothing.
    void loadData();
    // Called with the new visibility each time the ring is shown or hidden.
    void prepareForPresentation(bool isShown);

    // Remembers the slot, starts the launch marker, hides the ring, then launches by kind.
    void launchShortcut(const Shortcut& shortcut);
    // Launches the selected slot of the active ring.
    void launchActiveShortcut();

    // Selection and navigation (RingSelection).
    std::optional<std::int64_t> nextRingWithShortcuts(std::int64_t currentRingIndex, bool reverse) const
    {
        return m_selection.nextRingWithShortcuts(currentRingIndex, reverse);
    }
    void navigateWithScroll(double delta) { m_selection.navigateWithScroll(delta); }
    void navigateWithArrowKey(ArrowKeyDirection direction) { m_selection.navigateWithArrowKey(direction); }
    void applyShortcuts(const ShortcutList& shortcuts) { m_selection.applyShortcuts(shortcuts); }
    // The shown shortcuts of the ring with this `index`, by position (RingContent).
    ShortcutList visibleShortcuts(std::int64_t ringIndex) const { return m_content.visibleShortcuts(ringIndex); }

    // The running-apps filter (RunningAppsFilter).
    void refreshRunningApps() { m_filter.refreshRunningApps(); }
    void refreshRunningAppsInBackground() { m_filter.refreshRunningAppsInBackground(); }
    void applyRunningAppsFilter() { m_filter.applyRunningAppsFilter(); }
    QList<x11::RunningApplication> sortRunningApps() const { return m_filter.sortRunningApps(); }
    // Switches the running-apps filter; switching it off deletes the auto-created rings. The
    // selection starts again at the first ring.
    void toggleRunningAppsFilter();

    // Badges (RunningAppBadges).
    void updateVisibleBadges() { m_badges.updateVisibleBadges(); }
    void didReceiveBadgeUpdate(const QHash<QString, BadgeInfo>& badges) { m_badges.update(badges); }

    // Edit mode and the edits of single slots (SlotEditing).
    void enterEditMode() { m_editing.enterEditMode(); }
    // Leaves edit mode, abandoning a slot drag under way.
    void exitEditMode();
    void handleAppDrop(const DraggableApp& app, std::int64_t ringIndex, std::int64_t position)
    {
        m_editing.handleAppDrop(app, ringIndex, position);
    }
    void handleFolderDrop(const DraggableFolder& folder, std::int64_t ringIndex, std::int64_t position)
    {
        m_editing.handleFolderDrop(folder, ringIndex, position);
    }
    void handleWebsiteDrop(const DraggableWebsite& website, std::int64_t ringIndex, std::int64_t position)
    {
        m_editing.handleWebsiteDrop(website, ringIndex, position);
    }
    void handleFileDrop(const DraggableFile& file, std::int64_t ringIndex, std::int64_t position)
    {
        m_editing.handleFileDrop(file, ringIndex, position);
    }
    void handleTerminalCommandDrop(const DraggableTerminalCommand& command, std::int64_t ringIndex,
                                   std::int64_t position)
    {
        m_editing.handleTerminalCommandDrop(command, ringIndex, position);
    }
    void handleLaunchKeyDrop(const DraggableKey& key, std::int64_t ringIndex, std::int64_t position)
    {
        m_editing.handleLaunchKeyDrop(key, ringIndex, position);
    }
    void removeLaunchKey(std::int64_t ringIndex, std::int64_t position)
    {
        m_editing.removeLaunchKey(ringIndex, position);
    }
    void removeShortcut(ShortcutPointer shortcut) { m_editing.removeShortcut(std::move(shortcut)); }
    void reorderShortcut(const DraggableShortcut& payload, std::int64_t targetRingIndex, std::int64_t targetPosition)
    {
        m_editing.reorderShortcut(payload, targetRingIndex, targetPosition);
    }

    // The edit-mode slot drag (SlotDragSession).
    void startDrag(ShortcutPointer shortcut) { m_drag.startDrag(std::move(shortcut)); }
    void updateDragHover(QPointF location, QSizeF viewSize) { m_drag.updateDragHover(location, viewSize); }
    void endDrag() { m_drag.endDrag(); }
    void cancelDrag() { m_drag.cancelDrag(); }
    bool calculateSlidingPositions(const QUuid& draggedId, SlotAddress from, SlotAddress to)
    {
        return m_drag.calculateSlidingPositions(draggedId, from, to);
    }
    void resetDragState() { m_drag.resetDragState(); }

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

    // For the window. The running-apps filter changed the rings the panel is sized for.
    void ringsForPanelChanged(const quorbi::RingList& rings);
    // For the window: the panel should fit the rings shown now.
    void panelFitRequested();
    // For the window: a slot's launch key was given or taken, so the keys that launch the shown
    // slots must be registered again.
    void launchKeysChanged();

private:
    // Each part's change signals become the model's own.
    void forwardChanges();
    void launchByKind(const Shortcut& shortcut);

    AppLaunchServiceProtocol& m_appLaunchService;
    MenuRepositoryProtocol* m_menuRepository;
    base::Scheduler& m_scheduler;
    log::Logger m_logger;

    triggers::HotkeyManaging* m_hotkeyManager = nullptr;
    BadgeMonitoring* m_badgeMonitor = nullptr;
    std::function<void()> m_onCloseMenu;

    // In the order they depend on one another.
    RingContent m_content;
    RunningAppsFilter m_filter;
    RunningAppBadges m_badges;
    RingSelection m_selection;
    RingPresentation m_presentation;
    SlotEditing m_editing;
    SlotDragSession m_drag;
};

} // namespace quorbi
