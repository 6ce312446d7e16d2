/*
 * Keeps the discovered folders in a vector and answers a view's queries from it, row by row. A new
 * list comes in whole through setItems, and a drag turns one row into JSON by way of
 * DraggableFolder. Both data and payloadJson read rows through item, which throws on a row out of
 * range.
 */
#include "settings/catalogue/FolderTileModel.h"

#include "shared/AppLogger.h"
#include "shared/drag/DraggableFolder.h"

namespace quorbi {

FolderTileModel::FolderTileModel(QObject* parent)
    : TileListModel(parent)
{
}

void FolderTileModel::setItems(std::vector<DiscoveredFolder> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int FolderTileModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant FolderTileModel::data(const QModelIndex& index, int role) const
{
    // Unknown rows give an empty variant here, because item would throw on them.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const DiscoveredFolder& folder = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return folder.name();
    case Qt::DecorationRole:
        return decodedIcon(folder.id(), folder.iconData());
    case idRole:
        return folder.id();
    case iconDataRole:
        return folder.iconData() ? QVariant(*folder.iconData()) : QVariant();
    default:
        return {};
    }
}

std::optional<QByteArray> FolderTileModel::payloadJson(int row) const
{
    const DiscoveredFolder& folder = item(row);
    const DraggableFolder payload = DraggableFolder::fromDiscoveredFolder(folder);
    AppLogger::drag().debug("🖱️ Starting drag for folder: %s", folder.name());
    return payload.toJson();
}

} // namespace quorbi
