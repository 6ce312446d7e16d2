#pragma once

#include "components/Alert.h"
#include "platform/desktop/Autostart.h"
#include "services/DiagnosticsLogService.h"
#include "triggers/PermissionEnvironment.h"
#include "triggers/TrackpadGestureManager.h"

#include <QDBusConnection>

#include <memory>

namespace quorbi::base {
class MonotonicClock;
class Scheduler;
} // namespace quorbi::base

namespace quorbi::desktop {
class LauncherEntryBadges;
}

namespace quorbi::x11 {
class DesktopPlacing;
class KeyGrabbing;
class RawInputSource;
class RunningAppsSource;
class XConnection;
} // namespace quorbi::x11

namespace quorbi {

class AlertPresenting;
class FileDialogs;

// What the program reaches outside its own process, in one place: the X connection with the
// key grabs, raw input, window list and desktop placement over it, the touchpads, the launcher-entry badges on the
// session bus, the login item, alerts, notices and file dialogs, besides the scheduler and clock every delay runs on.
// The real set talks to the desktop; the idle set reaches nothing (alerts, notices and dialogs go unseen), so the whole
// program can be built and driven without an X server or a session bus. Tests start from the
// idle set and put their fakes in place of single parts. Every part must outlive whatever is
// built from it.
class PlatformServices {
public:
    // Tells the user something that needs no answer, blocking nothing.
    using NoticePresenter = std::function<void(const Alert& alert)>;

    // The desktop's own. Without an X server the X parts are those of the idle set.
    static std::unique_ptr<PlatformServices> system();
    // No X connection (every hot key fails to register), no raw input, no running
    // applications, no launcher-entry badges, no touchpads, alerts answered as declined and file dialogs as cancelled
    // without showing, no background drain of the diagnostics log. The login item is the
    // user's autostart entry as ever.
    static std::unique_ptr<PlatformServices> idle();

    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Null without an X server.
    x11::XConnection* xConnection() const { return m_xConnection.get(); }
    x11::KeyGrabbing& keyGrabber() const { return *m_keyGrabber; }
    x11::RawInputSource& rawInput() const { return *m_rawInput; }
    // The running applications for the ring's filter; null: none are seen.
    x11::RunningAppsSource* runningApps() const { return m_runningApps; }
    // The launcher-entry counts on the session bus, not yet listening; null: no badges are seen.
    desktop::LauncherEntryBadges* launcherEntryBadges() const { return m_launcherEntryBadges; }
    const triggers::TrackpadGestureManager::SupportLoader& touchpadLoader() const { return m_touchpadLoader; }
    const desktop::Autostart& autostart() const { return m_autostart; }
    const triggers::PermissionEnvironment& permissionEnvironment() const { return m_permissionEnvironment; }
    // Moves a window of ours to the desktop the user looks at; does nothing in the idle set.
    x11::DesktopPlacing& desktopPlacing() const { return *m_desktopPlacing; }
    AlertPresenting& alerts() const { return *m_alerts; }
    FileDialogs& fileDialogs() const { return *m_fileDialogs; }
    const NoticePresenter& notices() const { return m_notices; }
    base::Scheduler& scheduler() const { return *m_scheduler; }
    const std::shared_ptr<const base::MonotonicClock>& clock() const { return m_clock; }
    const DiagnosticsLogService::Options& diagnosticsOptions() const { return m_diagnosticsOptions; }
    // The session bus for notifications and our launcher badge; not connected in the idle set.
    const QDBusConnection& sessionBus() const { return m_sessionBus; }

    // Test fakes in place of the parts. Not owned.
    void useKeyGrabber(x11::KeyGrabbing& grabber) { m_keyGrabber = &grabber; }
    void useRawInput(x11::RawInputSource& input) { m_rawInput = &input; }
    void useRunningApps(x11::RunningAppsSource* runningApps) { m_runningApps = runningApps; }
    void useLauncherEntryBadges(desktop::LauncherEntryBadges* badges) { m_launcherEntryBadges = badges; }
    void useTouchpadLoader(triggers::TrackpadGestureManager::SupportLoader loader)
    {
        m_touchpadLoader = std::move(loader);
    }
    void useAutostart(desktop::Autostart autostart) { m_autostart = std::move(autostart); }
    void usePermissionEnvironment(triggers::PermissionEnvironment environment)
    {
        m_permissionEnvironment = std::move(environment);
    }
    void useDesktopPlacing(x11::DesktopPlacing& placing) { m_desktopPlacing = &placing; }
    void useAlerts(AlertPresenting& alerts) { m_alerts = &alerts; }
    void useFileDialogs(FileDialogs& dialogs) { m_fileDialogs = &dialogs; }
    void useNotices(NoticePresenter notices) { m_notices = std::move(notices); }
    void useScheduler(base::Scheduler& scheduler) { m_scheduler = &scheduler; }
    void useClock(std::shared_ptr<const base::MonotonicClock> clock) { m_clock = std::move(clock); }
    void useDiagnosticsOptions(DiagnosticsLogService::Options options) { m_diagnosticsOptions = std::move(options); }
    void useSessionBus(QDBusConnection bus) { m_sessionBus = std::move(bus); }

private:
    PlatformServices();

    // Owned parts; the pointers below start at these and may be pointed elsewhere.
    std::unique_ptr<x11::XConnection> m_xConnection;
    std::unique_ptr<x11::KeyGrabbing> m_ownKeyGrabber;
    std::unique_ptr<x11::RawInputSource> m_ownRawInput;
    std::unique_ptr<x11::RunningAppsSource> m_ownRunningApps;
    std::unique_ptr<desktop::LauncherEntryBadges> m_ownLauncherEntryBadges;
    std::unique_ptr<x11::DesktopPlacing> m_ownDesktopPlacing;
    std::unique_ptr<AlertPresenting> m_ownAlerts;
    std::unique_ptr<FileDialogs> m_ownFileDialogs;
    std::unique_ptr<base::Scheduler> m_ownScheduler;

    x11::KeyGrabbing* m_keyGrabber = nullptr;
    x11::RawInputSource* m_rawInput = nullptr;
    x11::RunningAppsSource* m_runningApps = nullptr;
    desktop::LauncherEntryBadges* m_launcherEntryBadges = nullptr;
    x11::DesktopPlacing* m_desktopPlacing = nullptr;
    AlertPresenting* m_alerts = nullptr;
    FileDialogs* m_fileDialogs = nullptr;
    base::Scheduler* m_scheduler = nullptr;
    std::shared_ptr<const base::MonotonicClock> m_clock;
    triggers::TrackpadGestureManager::SupportLoader m_touchpadLoader;
    desktop::Autostart m_autostart;
    triggers::PermissionEnvironment m_permissionEnvironment;
    NoticePresenter m_notices;
    DiagnosticsLogService::Options m_diagnosticsOptions;
    QDBusConnection m_sessionBus{QStringLiteral("quorbi-no-session-bus")};
};

} // namespace quorbi
