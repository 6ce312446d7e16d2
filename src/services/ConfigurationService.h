#pragma once

#include "base/Result.h"
#include "model/AppSettings.h"
#include "platform/store/StoreError.h"
#include "services/ConfigurationError.h"
#include "shared/config/ConfigData.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorbi {

// The configuration file (~/.quorbirc by default): export of the store to it, import of a
// document from it, applying a document to the store, the hot-keys-only patch and the rotating
// backups of the file. Every operation runs to its end on the GUI thread and returns its result;
// only readConfigFileText reads off the GUI thread.
class ConfigurationService {
public:
    virtual ~ConfigurationService() = default;

    // Writes the store's configuration to `destination` (else the default file) after backing
    // up the file it replaces; the path written.
    virtual base::Result<QString, ConfigurationError>
    exportConfig(const AppSettings& settings, const std::optional<QString>& destination = std::nullopt) = 0;
    // Reads a document from `source` (else the default file). Changes nothing in the store.
    virtual base::Result<ConfigData, ConfigurationError>
    importConfig(const std::optional<QString>& source = std::nullopt) = 0;
    // Makes the store follow the document, all or nothing: the store's error when it cannot.
    virtual base::Result<void, store::StoreError> applyConfig(const ConfigData& config, AppSettings& settings) = 0;
    // Patches the hot keys of `settings`, the shortcuts and the menus into the default file.
    virtual base::Result<QString, ConfigurationError> exportHotkeysOnly(const AppSettings& settings) = 0;

    virtual QStringList validateConfig(const ConfigData& config) const = 0;
    virtual bool configFileExists() const = 0;
    // Reads the default file's text on a worker thread and hands it to `done` on the calling
    // thread, to which `context` belongs; nothing when there is no file or it is not UTF-8 text.
    // `done` is not called once `context` is gone.
    virtual void readConfigFileText(QObject* context, std::function<void(std::optional<QString>)> done) const = 0;
};

} // namespace quorbi
