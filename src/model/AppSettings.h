#pragma once

#include "model/ModelRecord.h"

#include "shared/config/SettingsAttributes.h"
#include "shared/custom/CustomFileData.h"
#include "shared/custom/CustomFolderData.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

// The single settings record: triggers, behaviour, appearance, a copy of ring 1's geometry,
// the catalogue tile sizes, the launch-key badge and the user's own folder and file lists.
// The store does not enforce that only one exists; the settings repository does.
//
// Its attributes are the rows of QUORBI_SETTINGS_ATTRIBUTES (shared/config/SettingsAttributes.h,
// the ones the configuration document carries too) plus five of its own: `id`,
// `customFoldersData`, `customFilesData`, `createdAt` and `updatedAt`. Each has a getter named
// like the attribute and a setter (`globalHotkey()`, `setGlobalHotkey(…)`) of the table's type.
class AppSettings : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies; the dates are set by create().
    struct Values {
        QUuid id;
        QUORBI_SETTINGS_ATTRIBUTES(QUORBI_RECORD_VALUE)
        std::optional<QByteArray> customFoldersData;
        std::optional<QByteArray> customFilesData;
    };

    // An empty record, as the store makes one before filling it from a row.
    AppSettings();

    // A new record, not yet in any context: every attribute assigned, `createdAt` and
    // `updatedAt` set to the current time.
    static std::shared_ptr<AppSettings> create(const Values& values);

    // The values of a new settings record: the same wherever one is made (first use of a store,
    // first-run seeding, the fallback when the store cannot be read). `id` is a new random UUID;
    // the rest is the table's creation values, and no custom lists.
    static Values creationValues();

    static const store::EntityDescription& entityDescription();

    QUORBI_RECORD_ACCESSORS(id, setId, QUuid)
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_RECORD_ACCESSORS)
    QUORBI_RECORD_ACCESSORS(customFoldersData, setCustomFoldersData, std::optional<QByteArray>)
    QUORBI_RECORD_ACCESSORS(customFilesData, setCustomFilesData, std::optional<QByteArray>)
    QUORBI_RECORD_ACCESSORS(createdAt, setCreatedAt, store::StoreDate)
    QUORBI_RECORD_ACCESSORS(updatedAt, setUpdatedAt, store::StoreDate)

    // The custom folder and file lists over `customFoldersData` and `customFilesData`. No stored
    // value, or bytes that are not a JSON array of entries, read as an empty list (the bytes
    // stay as they are until the list is next written). Writing stores the list in the order
    // given, duplicates included; an empty list is stored as "[]", not as no value.
    std::vector<CustomFolderData> customFolders() const;
    void setCustomFolders(const std::vector<CustomFolderData>& folders);
    std::vector<CustomFileData> customFiles() const;
    void setCustomFiles(const std::vector<CustomFileData>& files);
};

} // namespace quorbi
