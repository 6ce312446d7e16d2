#pragma once

#include "base/Result.h"
#include "base/WallClock.h"
#include "model/IconDataCacheEvicting.h"
#include "platform/store/ModelContext.h"
#include "services/ConfigurationService.h"
#include "shared/workspace/WorkspaceIconProvider.h"

#include <QDir>
#include <QString>

namespace quorbi {

// The configuration service of the program. It reads the store through its main context, so a
// store that cannot be read stops an export or an apply instead of passing for an empty one,
// and it writes every file atomically.
//
// Applying a document changes the settings record and every kind of record the document carries
// in the main context, then saves once. When anything fails the context is rolled back, so the
// store and the records in memory stay as they were; the icon-cache evictions run only after the
// save succeeded.
class DefaultConfigurationService : public ConfigurationService {
public:
    static constexpr int backupsToKeep = 10;
    static inline const QString configFileName = QStringLiteral(".quorbirc");
    static inline const QString backupFolderName = QStringLiteral(".quorbi-backups");
    static inline const QString backupPrefix = QStringLiteral(".quorbirc-backup-");

    // `icons` gives imported shortcuts and custom entries the icons of this machine;
    // `iconCache` forgets the icons of applications that imported shortcuts name. The clock
    // dates exports and backups; `homeDirectory` holds the default file and the backup folder.
    DefaultConfigurationService(store::ModelContext& context, const WorkspaceIconProvider& icons,
                                IconDataCacheEvicting& iconCache,
                                const base::WallClock& clock = base::SystemWallClock::shared(),
                                QString homeDirectory = QDir::homePath());

    base::Result<QString, ConfigurationError>
    exportConfig(const AppSettings& settings, const std::optional<QString>& destination = std::nullopt) override;
    base::Result<ConfigData, ConfigurationError>
    importConfig(const std::optional<QString>& source = std::nullopt) override;
    base::Result<void, store::StoreError> applyConfig(const ConfigData& config, AppSettings& settings) override;
    base::Result<QString, ConfigurationError> exportHotkeysOnly(const AppSettings& settings) override;

    QStringList validateConfig(const ConfigData& config) const override;
    bool configFileExists() const override;
    void readConfigFileText(QObject* context, std::function<void(std::optional<QString>)> done) const override;

    // "1.0" and "2.0", exactly; no version counts as "1.0".
    static bool isSupportedConfigVersion(const std::optional<QString>& version);

    // Copies the file into the backup folder under ".quorbirc-backup-" and the UTC time
    // (yyyyMMdd'T'HH-mm-ss), or that name with "-2", "-3", ... when it is taken, then prunes
    // the folder to the newest ten. Never overwrites; the error text on failure.
    base::Result<void, QString> createConfigBackup(const QString& configPath);
    // Keeps the `keep` newest backups in `folder` (by birth time, else modification time; an
    // undated one counts as the oldest) and deletes the others, newest of them first. Only
    // entries whose name begins with the backup prefix are counted or touched. The first
    // deletion that fails stops the pruning and is reported.
    base::Result<void, QString> pruneConfigBackups(const QString& folder, int keep);

    QString defaultConfigPath() const;
    QString backupFolderPath() const;

private:
    store::ModelContext& m_context;
    const WorkspaceIconProvider& m_icons;
    IconDataCacheEvicting& m_iconCache;
    const base::WallClock& m_clock;
    QString m_homeDirectory;
};

} // namespace quorbi
