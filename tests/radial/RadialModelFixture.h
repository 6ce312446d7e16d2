#pragma once

// The ring's model over a real store file in a temporary folder with the program's
// repositories, running programs set by the test, a manual scheduler, and recording stand-ins
// for the launcher, the badge monitor, the window and the trigger coordinator.
#include "model/Menu.h"
#include "model/MenuRepository.h"
#include "model/Ring.h"
#include "model/RingRepository.h"
#include "model/SettingsRepository.h"
#include "model/Shortcut.h"
#include "model/ShortcutRepository.h"
#include "platform/store/ModelContainer.h"
#include "radial/RadialMenuViewModel.h"
#include "services/IconCache.h"

#include "support/FakeAppCoordinator.h"
#include "support/FakeAppLauncher.h"
#include "support/FakeBadgeMonitor.h"
#include "support/FakeRingWindow.h"
#include "support/FakeRunningApps.h"
#include "support/ManualScheduler.h"
#include "support/RingStore.h"

#include "QtPrinters.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The name of a table row, for parameterised tests whose cases carry a `name`.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

class RadialModelTest : public ::testing::Test, public RingStore {
protected:
    RadialModelTest();
    ~RadialModelTest() override;

    // An application shortcut of the given slot.
    std::shared_ptr<quorbi::Shortcut> addApp(const QString& bundleIdentifier, std::int64_t ring, std::int64_t position,
                                             std::optional<QUuid> menuId = std::nullopt);

    // Makes the model (once) and hands it the window, monitor and close callback.
    quorbi::RadialMenuViewModel& makeModel(bool withMenuRepository = true);
    quorbi::RadialMenuViewModel& model() { return *m_model; }

    // What the file holds, read beside the store: "name@ring/position" by ring and position,
    // with " key=<hotkey>" when the shortcut has a launch key.
    QStringList storedShortcuts() const;
    // The stored rings as "index[:auto]" by index.
    QStringList storedRings() const;
    // Messages of the model's own log category, and of another category, since the test began.
    QStringList modelLog() const;
    // Forgets what was logged so far.
    static void clearLog();
    QStringList logged(const QString& category) const;
    // "name@ring/position" of each shown shortcut of the ring, by position.
    QStringList shown(std::int64_t ringIndex) const;
    static QStringList names(const quorbi::ShortcutList& shortcuts);

    quorbi::FakeRunningApps runningApps;
    quorbi::ManualScheduler scheduler;
    quorbi::FakeAppLauncher launcher;
    quorbi::FakeBadgeMonitor badgeMonitor;
    quorbi::FakeRingWindow host;
    quorbi::FakeAppCoordinator coordinator;
    int closeCount = 0;
    // Icons the lookup answers with, by identifier, and the identifiers it was asked for.
    QHash<QString, QByteArray> icons;
    QStringList iconLookups;

private:
    // Connects the recording window to what the model announces, as the window manager does.
    void listenAsTheWindow(quorbi::RadialMenuViewModel& model);

    std::unique_ptr<quorbi::RadialMenuViewModel> m_model;
};
