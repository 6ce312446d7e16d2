// The sync manager holds its parts and does nothing with them: building it and running the
// event loop leave ~/.quorbirc as it was.
#include "ConfigServiceFixture.h"

#include "QtPrinters.h"

#include "services/RCConfigSyncManager.h"

#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTest>

using namespace quorbi;

TEST_F(ConfigServiceTest, TheSyncManagerHoldsItsPartsAndChangesNothing)
{
    ASSERT_TRUE(service().exportConfig(*settings()).ok());
    const QByteArray before = readFile(configPath());
    QFileSystemWatcher watcher({configPath(), home()});
    QSignalSpy fileChanges(&watcher, &QFileSystemWatcher::fileChanged);
    QSignalSpy folderChanges(&watcher, &QFileSystemWatcher::directoryChanged);
    const bool pendingBefore = context().hasChanges();

    {
        RCConfigSyncManager manager(service(), *settingsRepository);
        EXPECT_EQ(&manager.configService(), &service());
        EXPECT_EQ(&manager.settingsRepository(), settingsRepository.get());
        EXPECT_EQ(manager.lastSyncTime(), std::nullopt);
        EXPECT_FALSE(manager.syncTask().isRunning());
        EXPECT_EQ(RCConfigSyncManager::debounceInterval, 0.5);
        QTest::qWait(300);
    }
    QTest::qWait(100);

    EXPECT_EQ(fileChanges.count(), 0);
    EXPECT_EQ(folderChanges.count(), 0);
    EXPECT_EQ(readFile(configPath()), before);
    EXPECT_EQ(context().hasChanges(), pendingBefore);
}
