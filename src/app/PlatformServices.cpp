/*
 * Assembles the parts through which the program reaches the desktop, in a live and an idle
 * variant. Both factories start from the private constructor, which supplies scheduler, clock and
 * login item, then fill the owned slots and aim the plain pointers at them. Accessors read those
 * pointers, so replacing a part leaves the owned one alive in its slot. The X parts borrow the
 * connection as a raw pointer, which dictates the order of building and of teardown.
 */
#include "app/PlatformServices.h"

#include "app/NoticeBox.h"
#include "base/SteadyClock.h"
#include "base/TimerScheduler.h"
#include "components/AlertPresenter.h"
#include "components/AlertPresenting.h"
#include "components/FileDialogs.h"
#include "components/QtFileDialogs.h"
#include "platform/desktop/LauncherEntryBadges.h"
#include "platform/touch/TouchpadSupport.h"
#include "platform/workspace/AppResolver.h"
#include "platform/x11/EwmhDesktopPlacing.h"
#include "platform/x11/KeyGrabber.h"
#include "platform/x11/RawInput.h"
#include "platform/x11/RunningApps.h"
#include "platform/x11/XConnection.h"
#include "services/LaunchAtLoginService.h"

#include <QDBusConnection>
#include <QMetaObject>
#include <QObject>

namespace quorbi {

namespace {

// Alerts nobody sees: each is answered as declined, the blocking one at once and the others on
// the next turn, as a window would answer.
class DecliningAlerts final : public QObject, public AlertPresenting {
public:
    int runModal(const Alert& /*alert*/) override { return declined; }
    void open(const Alert& /*alert*/, QWidget* /*parent*/, std::function<void(int)> answered) override
    {
        // An empty callback is skipped. Queuing lets open() return before the answer arrives, so
        // callers see the same order as with a real window; the answer needs a running event loop
        // and is dropped if this object is destroyed first.
        if (answered)
            QMetaObject::invokeMethod(
                this, [answered = std::move(answered)] { answered(declined); }, Qt::QueuedConnection);
    }
    void promptText(const TextPrompt& /*prompt*/, QWidget* /*parent*/,
                    std::function<void(std::optional<QString>)> answered) override
    {
        if (answered)
            QMetaObject::invokeMethod(
                this, [answered = std::move(answered)] { answered(std::nullopt); }, Qt::QueuedConnection);
    }
    // No alert ever stays open here, and answers already queued are declines anyway.
    void declineAll() override { }
};

// File dialogs nobody sees: each is cancelled on the next turn.
class CancellingFileDialogs final : public QObject, public FileDialogs {
public:
    void show(const FileDialogRequest& /*request*/, std::function<void(std::optional<QString>)> done) override
    {
        if (done)
            QMetaObject::invokeMethod(
                this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
    }
};

// A machine without touchpads.
class NoTouchpads final : public touch::TouchpadSupport {
public:
    std::optional<std::vector<std::shared_ptr<touch::TouchpadDevice>>> createList(QStringList* /*problems*/) override
    {
        // The optional is engaged, so the caller receives a list of zero devices rather than
        // nullopt.
        return std::vector<std::shared_ptr<touch::TouchpadDevice>>{};
    }
};

triggers::PermissionEnvironment unanswerablePermissions()
{
    // Input is reported as not trusted and the alert returns without showing; members not set here
    // keep their defaults.
    triggers::PermissionEnvironment environment;
    environment.isInputTrusted = [] { return false; };
    environment.runAlert = [](const triggers::PermissionAlert&) { return -1; };
    environment.openSettings = [](const QString&) {};
    return environment;
}

} // namespace

// The raw scheduler pointer can be taken here because m_ownScheduler is declared, and so
// initialized, before m_scheduler.
PlatformServices::PlatformServices()
    : m_ownScheduler(std::make_unique<base::TimerScheduler>())
    , m_scheduler(m_ownScheduler.get())
    , m_clock(std::make_shared<base::SteadyClock>())
    , m_autostart(LaunchAtLoginService::defaultAutostart())
{
}

PlatformServices::~PlatformServices()
{
    // The grabber, raw input, window list and placement use the connection: they go first.
    m_ownDesktopPlacing.reset();
    // Resetting in the body matters for the scheduler too: it is declared after the window list,
    // so automatic destruction would remove it first, while the list was built with a reference to
    // it.
    m_ownRunningApps.reset();
    m_ownRawInput.reset();
    m_ownKeyGrabber.reset();
    m_xConnection.reset();
}

std::unique_ptr<PlatformServices> PlatformServices::idle()
{
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<PlatformServices> services(new PlatformServices);
    // Built over a null connection rather than left out, because keyGrabber(), rawInput() and
    // desktopPlacing() dereference their pointers. The window list and badges stay null, which
    // their accessors allow.
    services->m_ownKeyGrabber = std::make_unique<x11::KeyGrabber>(nullptr);
    services->m_ownRawInput = std::make_unique<x11::RawInput>(nullptr);
    services->m_keyGrabber = services->m_ownKeyGrabber.get();
    services->m_rawInput = services->m_ownRawInput.get();
    services->m_ownDesktopPlacing = std::make_unique<x11::EwmhDesktopPlacing>(nullptr);
    services->m_desktopPlacing = services->m_ownDesktopPlacing.get();
    // Has to be a real function: an empty loader would make the trackpad manager read the
    // machine's touchpads.
    services->m_touchpadLoader = [](QString*) { return std::make_unique<NoTouchpads>(); };
    services->m_permissionEnvironment = unanswerablePermissions();
    services->m_ownAlerts = std::make_unique<DecliningAlerts>();
    services->m_ownFileDialogs = std::make_unique<CancellingFileDialogs>();
    services->m_alerts = services->m_ownAlerts.get();
    services->m_fileDialogs = services->m_ownFileDialogs.get();
    services->m_notices = [](const Alert&) {};
    services->m_diagnosticsOptions.startDrainLoop = false;
    return services;
}

std::unique_ptr<PlatformServices> PlatformServices::system()
{
    std::unique_ptr<PlatformServices> services(new PlatformServices);
    // Opened before the parts below, which take its raw pointer. If it comes back null, they are
    // built exactly as in the idle set.
    services->m_xConnection = x11::XConnection::open();
    services->m_ownKeyGrabber = std::make_unique<x11::KeyGrabber>(services->m_xConnection.get());
    services->m_ownRawInput = std::make_unique<x11::RawInput>(services->m_xConnection.get());
    services->m_keyGrabber = services->m_ownKeyGrabber.get();
    services->m_rawInput = services->m_ownRawInput.get();
    services->m_ownDesktopPlacing = std::make_unique<x11::EwmhDesktopPlacing>(services->m_xConnection.get());
    services->m_desktopPlacing = services->m_ownDesktopPlacing.get();
    // The window list is the one X part not built without a connection; runningApps() then returns
    // null.
    if (services->m_xConnection) {
        services->m_ownRunningApps = std::make_unique<x11::RunningApps>(
            services->m_xConnection.get(), workspace::AppResolver(), *services->m_scheduler);
        services->m_runningApps = services->m_ownRunningApps.get();
    }
    // Without a session bus the connection is not connected and the badge service says so.
    services->m_ownLauncherEntryBadges = std::make_unique<desktop::LauncherEntryBadges>(QDBusConnection::sessionBus());
    services->m_launcherEntryBadges = services->m_ownLauncherEntryBadges.get();
    // Empty: the trackpad manager reads the machine's touchpads.
    services->m_touchpadLoader = {};
    services->m_permissionEnvironment = triggers::PermissionEnvironment::system();
    services->m_ownAlerts = std::make_unique<AlertPresenter>();
    services->m_ownFileDialogs = std::make_unique<QtFileDialogs>();
    services->m_alerts = services->m_ownAlerts.get();
    services->m_fileDialogs = services->m_ownFileDialogs.get();
    // Notices bypass m_alerts, so useAlerts() does not redirect them; useNotices() does.
    services->m_notices = [](const Alert& alert) { NoticeBox::show(alert); };
    // Replaces the unconnected bus the member starts with. Qt shares one session connection per
    // process, so this is the same one the badges received.
    services->m_sessionBus = QDBusConnection::sessionBus();
    return services;
}

} // namespace quorbi
