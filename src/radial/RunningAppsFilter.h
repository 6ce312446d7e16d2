#pragma once

#include "platform/log/Logger.h"
#include "platform/x11/RunningApplication.h"
#include "radial/AppIconLookup.h"
#include "radial/MenuContentSelection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <cstdint>

namespace quorbi {

namespace base {
class Scheduler;
}
namespace x11 {
class RunningAppsSource;
}

class MenuRepositoryProtocol;
class RingContent;
class RingRepositoryProtocol;
class ShortcutRepositoryProtocol;

// The running-apps filter: while it is on, the ring shows the running regular applications
// instead of the menu's own slots — the shortcuts that name one, then the others by name in the
// free places. It writes rings: it adds auto-created rings to the store when the applications
// need them and deletes them again when it goes off. Edits of the slots are refused meanwhile,
// since the slots show running applications rather than the stored ones.
//
// The window listens for the rings it must size the panel for and for when to fit them.
class RunningAppsFilter : public QObject {
    Q_OBJECT

public:
    // Running applications per ring when the filter asks for rings, and the delays of a switch.
    static constexpr std::int64_t runningAppsPerRing = 10;
    static constexpr int filterResizeDelayMs = 50;
    static constexpr int filterSettleDelayMs = 50;

    // `menuRepository` and `runningApps` may be null. Everything given must outlive the filter.
    RunningAppsFilter(RingContent& content, ShortcutRepositoryProtocol& shortcutRepository,
                      RingRepositoryProtocol& ringRepository, MenuRepositoryProtocol* menuRepository,
                      base::Scheduler& scheduler, x11::RunningAppsSource* runningApps, AppIconLookup iconLookup,
                      log::Logger logger);

    bool showOnlyRunningApps() const { return m_showOnlyRunningApps; }
    bool isTogglingFilter() const { return m_isTogglingFilter; }
    const QSet<QString>& runningAppBundleIds() const { return m_runningAppBundleIds; }
    // True while the filter is off; else false, after saying in the log that the edit is ignored.
    bool admitsSlotEdit() const;

    // The identifiers of the running regular applications, read now.
    void refreshRunningApps();
    // The same on a later turn of the event loop.
    void refreshRunningAppsInBackground();
    // Deletes auto-created rings a filter left in the store; they would show under every menu.
    void removeLeftoverAutoCreatedRings();

    // Recomputes the shown shortcuts: the menu's own with the filter off, the running
    // applications with it on (adding rings to the store when they need them).
    void applyRunningAppsFilter();
    // The running regular applications no shortcut names, by name.
    QList<x11::RunningApplication> sortRunningApps() const;

    // Switches the filter and recomputes; switching it off deletes the auto-created rings.
    void toggle();
    // The end of a switch: the panel fits the new rings a moment later, and a moment after that
    // the switch is over.
    void settleAfterToggle();
    // Before a showing: on when the settings open the ring at the running applications; then
    // recomputes.
    void prepareForShowing();
    // After a hiding: off, and the menu's own rings back.
    void switchOffForHiding();

signals:
    void showOnlyRunningAppsChanged();
    void isTogglingFilterChanged();
    void runningAppBundleIdsChanged();
    // The rings the panel is sized for changed: the filter added its rings or took them away.
    void ringsForPanelChanged(const quorbi::RingList& rings);
    // The panel should fit the rings shown now.
    void panelFitRequested();

private:
    struct IconRequest {
        QUuid entryId;
        QString bundleIdentifier;
    };

    void setShowOnlyRunningApps(bool value);
    void setIsTogglingFilter(bool value);
    void setRunningAppBundleIds(QSet<QString> ids);
    QSet<QString> readRunningAppBundleIds() const;
    void restoreBaseMenu();
    void loadRunningAppIcons(QList<IconRequest> requests, qsizetype next);

    RingContent& m_content;
    ShortcutRepositoryProtocol& m_shortcutRepository;
    RingRepositoryProtocol& m_ringRepository;
    MenuRepositoryProtocol* m_menuRepository;
    base::Scheduler& m_scheduler;
    QPointer<x11::RunningAppsSource> m_runningApps;
    AppIconLookup m_iconLookup;
    log::Logger m_logger;

    bool m_showOnlyRunningApps = false;
    bool m_isTogglingFilter = false;
    QSet<QString> m_runningAppBundleIds;
};

} // namespace quorbi
