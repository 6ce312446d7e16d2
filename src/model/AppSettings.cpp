/*
 * Creates settings records and translates the custom folder and file lists to and from the bytes a
 * record stores. Both create() and creationValues() expand QUORBI_SETTINGS_ATTRIBUTES, so a new
 * table row reaches them without an edit here, while the record's own five attributes are handled
 * by hand.
 */
#include "model/AppSettings.h"

#include "model/CurrentSchema.h"

namespace quorbi {

AppSettings::AppSettings()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& AppSettings::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("AppSettings"));
}

std::shared_ptr<AppSettings> AppSettings::create(const Values& values)
{
    auto record = std::make_shared<AppSettings>();
    // One clock reading serves both dates, so a new record starts with `createdAt` equal to
    // `updatedAt`.
    const store::StoreDate now = store::StoreDate::now();
    record->setId(values.id);
// The ellipsis swallows the table columns that assignment does not need.
#define QUORBI_ASSIGN_VALUE(name, setter, ...) record->setter(values.name);
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_ASSIGN_VALUE)
#undef QUORBI_ASSIGN_VALUE
    record->setCustomFoldersData(values.customFoldersData);
    record->setCustomFilesData(values.customFilesData);
    record->setCreatedAt(now);
    record->setUpdatedAt(now);
    return record;
}

AppSettings::Values AppSettings::creationValues()
{
    Values values;
    values.id = QUuid::createUuid();
#define QUORBI_CREATION_VALUE(name, setter, Type, key, creationValue) values.name = creationValue;
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_CREATION_VALUE)
#undef QUORBI_CREATION_VALUE
    values.customFoldersData = std::nullopt;
    values.customFilesData = std::nullopt;
    return values;
}

std::vector<CustomFolderData> AppSettings::customFolders() const
{
    const std::optional<QByteArray> stored = customFoldersData();
    if (!stored)
        return {};
    // Missing bytes and undecodable bytes end in the same empty list; a caller that must tell them
    // apart has to read customFoldersData().
    return CustomFolderData::decodeList(*stored).value_or(std::vector<CustomFolderData>());
}

void AppSettings::setCustomFolders(const std::vector<CustomFolderData>& folders)
{
    setCustomFoldersData(CustomFolderData::encodeList(folders));
}

std::vector<CustomFileData> AppSettings::customFiles() const
{
    const std::optional<QByteArray> stored = customFilesData();
    if (!stored)
        return {};
    return CustomFileData::decodeList(*stored).value_or(std::vector<CustomFileData>());
}

void AppSettings::setCustomFiles(const std::vector<CustomFileData>& files)
{
    setCustomFilesData(CustomFileData::encodeList(files));
}

} // namespace quorbi
