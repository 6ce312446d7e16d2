/*
 * Gives the custom file entry its JSON form by passing path and icon to the functions the folder
 * entry uses too, so nothing in the output tells a file from a folder.
 */
#include "shared/custom/CustomFileData.h"

#include "shared/custom/CustomEntryJson.h"

namespace quorbi {

QByteArray CustomFileData::toJson() const
{
    return CustomEntryJson::encode({m_path, m_iconData});
}

std::optional<CustomFileData> CustomFileData::fromJson(const QJsonValue& value)
{
    std::optional<CustomEntryJson::Entry> entry = CustomEntryJson::decode(value);
    if (!entry)
        return std::nullopt;
    // The decoded entry is a local, so its contents can be moved out.
    return CustomFileData(std::move(entry->path), std::move(entry->iconData));
}

QByteArray CustomFileData::encodeList(const std::vector<CustomFileData>& entries)
{
    return CustomEntryJson::encodeList(entries);
}

std::optional<std::vector<CustomFileData>> CustomFileData::decodeList(const QByteArray& json)
{
    return CustomEntryJson::decodeList<CustomFileData>(json);
}

} // namespace quorbi
