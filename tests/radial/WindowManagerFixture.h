#pragma once

// The ring's window manager over a real store file in a temporary folder with the program's
// repositories, a manual scheduler and clock, recording stand-ins for the launcher, the badge
// monitor and the trigger coordinator, and a pointer the test moves. The X parts are the test's
// to give: none offscreen, the real ones under Xvfb.
#include "model/Menu.h"
#include "model/MenuRepository.h"
#include "model/Ring.h"
#include "model/RingRepository.h"
#include "model/SettingsRepository.h"
#include "model/Shortcut.h"
#include "model/ShortcutRepository.h"
#include "platform/store/ModelContainer.h"
#include "radial/RingWindowPlatform.h"
#include "radial/WindowManager.h"
#include "services/IconCache.h"
#include "viewmodels/SettingsNavigationContext.h"

#include "support/FakeAppCoordinator.h"
#include "support/FakeAppLauncher.h"
#include "support/FakeBadgeMonitor.h"
#include "support/FakeClock.h"
#include "support/FakeRunningApps.h"
#include "support/ManualScheduler.h"
#include "support/RingStore.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << rect.width() << "x" << rect.height() << "+" << rect.x() << "+" << rect.y();
}

inline void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << "(" << point.x() << ", " << point.y() << ")";
}

inline void PrintTo(const QSize& size, std::ostream* os)
{
    *os << size.width() << "x" << size.height();
}

class WindowManagerFixture : public RingStore {
public:
    WindowManagerFixture();
    ~WindowManagerFixture();

    // A ring of the given menu and an application shortcut named after its identifier.
    std::shared_ptr<quorbi::Ring> addRing(std::int64_t index, std::int64_t capacity,
                                          std::optional<QUuid> menuId = std::nullopt,
                                          std::optional<double> spacing = 1.0);
    std::shared_ptr<quorbi::Shortcut> addShortcut(const QString& name, std::int64_t ring, std::int64_t position);

    // Makes the window manager (once) with these X parts; the coordinator listens to it.
    quorbi::WindowManager& makeWindowManager(quorbi::x11::XConnection* connection = nullptr,
                                             quorbi::x11::RawInputSource* rawInput = nullptr);
    quorbi::WindowManager& windowManager() { return *m_windowManager; }

    quorbi::FakeRunningApps runningApps;
    quorbi::FakeClock clock;
    quorbi::ManualScheduler scheduler{&clock};
    quorbi::FakeAppLauncher launcher;
    quorbi::FakeBadgeMonitor badgeMonitor;
    quorbi::FakeAppCoordinator coordinator;
    quorbi::SettingsNavigationContext navigation;
    // Where the pointer is; empty: the real one.
    std::optional<QPoint> pointer = QPoint(400, 300);

private:
    std::unique_ptr<quorbi::WindowManager> m_windowManager;
};
