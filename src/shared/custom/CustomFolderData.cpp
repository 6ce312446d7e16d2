/*
 * Maps the custom folder entry to and from JSON through CustomEntryJson, which handles the keys
 * and the checks.
 */
#include "shared/custom/CustomFolderData.h"

#include "shared/custom/CustomEntryJson.h"

namespace quorbi {

QByteArray CustomFolderData::toJson() const
{
    return CustomEntryJson::encode({m_path, m_iconData});
}

std::optional<CustomFolderData> CustomFolderData::fromJson(const QJsonValue& value)
{
    std::optional<CustomEntryJson::Entry> entry = CustomEntryJson::decode(value);
    if (!entry)
        return std::nullopt;
    return CustomFolderData(std::move(entry->path), std::move(entry->iconData));
}

QByteArray CustomFolderData::encodeList(const std::vector<CustomFolderData>& entries)
{
    return CustomEntryJson::encodeList(entries);
}

std::optional<std::vector<CustomFolderData>> CustomFolderData::decodeList(const QByteArray& json)
{
    // The type must be named, since it cannot be deduced from the bytes. Each element is built
    // from a path and an icon, so the constructor has to keep taking those two in that order.
    return CustomEntryJson::decodeList<CustomFolderData>(json);
}

} // namespace quorbi
