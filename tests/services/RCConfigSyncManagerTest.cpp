// The sync manager holds its parts and does nothing with them: building it schedules nothing,
// and running whatever is due leaves ~/.quorbirc as it was.
#include "ConfigServiceFixture.h"

#include "QtPrinters.h"

#include "services/RCConfigSyncManager.h"
#include "support/ManualScheduler.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QSignalSpy>

using namespace quorbi;

TEST_F(ConfigServiceTest, TheSyncManagerHoldsItsPartsAndChangesNothing)
{
    ASSERT_TRUE(service().exportConfig(*settings()).ok());
    const QByteArray before = readFile(configPath());
    QFileSystemWatcher watcher({configPath(), home()});
    QSignalSpy fileChanges(&watcher, &QFileSystemWatcher::fileChanged);
    QSignalSpy folderChanges(&watcher, &QFileSystemWatcher::directoryChanged);
    const bool pendingBefore = context().hasChanges();
    ManualScheduler scheduler;

    {
        RCConfigSyncManager manager(service(), *settingsRepository, scheduler);
        EXPECT_EQ(&manager.configService(), &service());
        EXPECT_EQ(&manager.settingsRepository(), settingsRepository.get());
        EXPECT_EQ(&manager.scheduler(), &scheduler);
        EXPECT_EQ(manager.lastSyncTime(), std::nullopt);
        EXPECT_FALSE(manager.syncTask().isRunning());
        EXPECT_EQ(RCConfigSyncManager::debounceInterval, 0.5);
        EXPECT_EQ(scheduler.pendingCount(), 0);
        scheduler.runAll();
    }
    scheduler.runAll();
    QCoreApplication::processEvents();

    EXPECT_EQ(fileChanges.count(), 0);
    EXPECT_EQ(folderChanges.count(), 0);
    EXPECT_EQ(readFile(configPath()), before);
    EXPECT_EQ(context().hasChanges(), pendingBefore);
}
