/*
 * Holds the application list behind the tiles and answers the view's requests by role, giving a
 * dragged tile its JSON payload.
 */
#include "settings/catalogue/AppTileModel.h"

#include "shared/drag/DraggableApp.h"

namespace quorbi {

AppTileModel::AppTileModel(QObject* parent)
    : TileListModel(parent)
{
}

void AppTileModel::setItems(std::vector<DiscoveredApp> items)
{
    // The reset calls must enclose the swap, so that views drop their old indexes and read the
    // rows afresh.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int AppTileModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which would be a tile, has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant AppTileModel::data(const QModelIndex& index, int role) const
{
    // Rejects stale or foreign rows here, because item() throws when the row is out of range.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const DiscoveredApp& app = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return app.name();
    case Qt::DecorationRole:
        return decodedIcon(app.id(), app.iconData());
    case idRole:
        return app.id();
    case iconDataRole:
        // An application without icon data yields an invalid QVariant, not an empty byte array.
        return app.iconData() ? QVariant(*app.iconData()) : QVariant();
    default:
        return {};
    }
}

std::optional<QByteArray> AppTileModel::payloadJson(int row) const
{
    // Has no range check of its own, so the row must be a valid one.
    const DiscoveredApp& app = item(row);
    return DraggableApp(app.name(), app.bundleIdentifier(), app.appPath().toLocalFile(), app.iconData()).toJson();
}

} // namespace quorbi
