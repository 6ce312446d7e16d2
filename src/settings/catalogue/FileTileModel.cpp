/*
 * Holds the files as a flat list and answers the view's role queries from it. The list changes
 * only as a whole, through setItems, and payloadJson builds the drag data from the same entries.
 */
#include "settings/catalogue/FileTileModel.h"

#include "shared/drag/DraggableFile.h"

namespace quorbi {

FileTileModel::FileTileModel(QObject* parent)
    : TileListModel(parent)
{
}

void FileTileModel::setItems(std::vector<DiscoveredFile> items)
{
    // A full reset invalidates existing indexes, and views drop their selection and current item.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int FileTileModel::rowCount(const QModelIndex& parent) const
{
    // Rows exist only under the invalid root index; a tile has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant FileTileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const DiscoveredFile& file = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return file.name();
    case Qt::DecorationRole:
        return decodedIcon(file.id(), file.iconData());
    case idRole:
        return file.id();
    case iconDataRole:
        // A file without icon data yields an invalid variant rather than an empty byte array.
        return file.iconData() ? QVariant(*file.iconData()) : QVariant();
    default:
        return {};
    }
}

std::optional<QByteArray> FileTileModel::payloadJson(int row) const
{
    // The row must be valid, since item() throws std::out_of_range otherwise.
    const DiscoveredFile& file = item(row);
    return DraggableFile(file.name(), file.path(), file.iconData()).toJson();
}

} // namespace quorbi
