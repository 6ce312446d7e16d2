#pragma once

#include "model/AppSettings.h"
#include "model/Menu.h"
#include "model/Ring.h"
#include "model/SavedFile.h"
#include "model/SavedTerminalCommand.h"
#include "model/SavedWebsite.h"
#include "model/Shortcut.h"
#include "shared/config/ConfigData.h"
#include "shared/workspace/WorkspaceIconProvider.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace quorbi {

// Connects the configuration document with the store: builds a document from the settings
// record and the stored records, and applies a decoded document's settings to the settings
// record. The collections of a decoded document are applied by the configuration service,
// record by record, with ExportRecordConversion.
class ConfigDataBuilder {
public:
    // The document of the given records, in the order given (the repositories' order). Every
    // settings key takes its attribute's value; an optional attribute without one is left out.
    // The custom folders and files are carried by path only, and an empty list or collection
    // is left out. The metadata says `now`, the build's version texts ("unknown" when the build
    // has none) and `exportSource`. The version is "2.0" when there is a ring, shortcut, saved
    // web site or menu, else "1.0"; terminal commands, saved files and custom entries do not
    // count. Reads only; never fails.
    static ConfigData build(const AppSettings& settings, const std::vector<std::shared_ptr<Ring>>& rings,
                            const std::vector<std::shared_ptr<Shortcut>>& shortcuts,
                            const std::vector<std::shared_ptr<SavedWebsite>>& savedWebsites,
                            const std::vector<std::shared_ptr<Menu>>& menus,
                            const std::vector<std::shared_ptr<SavedTerminalCommand>>& savedTerminalCommands,
                            const std::vector<std::shared_ptr<SavedFile>>& savedFiles, const QString& exportSource,
                            const QDateTime& now = QDateTime::currentDateTimeUtc());

    // Writes the document's settings onto the record through its setters: every required key,
    // and every optional key that has a value (a missing key never clears an attribute). The
    // custom folder and file lists are replaced by the document's (empty when it has none),
    // each entry with the desktop's icon of its path in place of any icon the document holds.
    // Refreshes `updatedAt`. Does not save; never fails.
    static void apply(const ConfigData& config, AppSettings& settings, const WorkspaceIconProvider& icons);
};

} // namespace quorbi
