/*
 * Turns a settings record into a JSON object and back. Both directions expand the same attribute
 * list, so a row added there is written and read without an edit here. The id and the two custom
 * lists are handled by hand, so a change to one of them has to be made in both methods.
 */
#include "services/AppSettingsBackup.h"

#include "shared/config/FieldJson.h"

namespace quorbi {

json::JsonValue AppSettingsBackup::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    FieldJson::write(object, QStringLiteral("id"), values.id);
// The key is the row's name turned into text, so renaming a row also changes its key in the
// snapshot.
#define QUORBI_WRITE_SETTING(name, ...) FieldJson::write(object, QStringLiteral(#name), values.name);
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_WRITE_SETTING)
#undef QUORBI_WRITE_SETTING
    FieldJson::write(object, QStringLiteral("customFoldersData"), values.customFoldersData);
    FieldJson::write(object, QStringLiteral("customFilesData"), values.customFilesData);
    return object;
}

AppSettingsBackup AppSettingsBackup::decode(json::JsonObjectReader& reader)
{
    AppSettingsBackup backup;
    FieldJson::read(reader, QStringLiteral("id"), backup.values.id);
#define QUORBI_READ_SETTING(name, ...) FieldJson::read(reader, QStringLiteral(#name), backup.values.name);
    QUORBI_SETTINGS_ATTRIBUTES(QUORBI_READ_SETTING)
#undef QUORBI_READ_SETTING
    FieldJson::read(reader, QStringLiteral("customFoldersData"), backup.values.customFoldersData);
    FieldJson::read(reader, QStringLiteral("customFilesData"), backup.values.customFilesData);
    return backup;
}

} // namespace quorbi
