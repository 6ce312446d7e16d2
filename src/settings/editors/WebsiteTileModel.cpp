/*
 * Serves copies of the saved sites to a tile grid as a flat list and turns a row into its drag
 * payload. New sites replace all rows in one reset, while a change of selection only announces a
 * changed role. Reading and dragging both look rows up through website(), which gives null outside
 * the list.
 */
#include "settings/editors/WebsiteTileModel.h"

#include "model/SavedWebsite.h"
#include "shared/drag/DraggableWebsite.h"

namespace quorbi {

WebsiteItem WebsiteItem::of(const SavedWebsite& website)
{
    return {website.id(), website.name(), website.url(), website.preferredBrowser(), website.iconData()};
}

WebsiteTileModel::WebsiteTileModel(QObject* parent)
    : TileListModel(parent)
{
}

void WebsiteTileModel::setWebsites(std::vector<WebsiteItem> websites)
{
    beginResetModel();
    m_websites = std::move(websites);
    // An edit keeps a site's id and may change its icon.
    clearDecodedIcons();
    endResetModel();
}

void WebsiteTileModel::setSelectedId(const std::optional<QUuid>& id)
{
    if (m_selectedId == id)
        return;
    m_selectedId = id;
    // Both the old and the new selected row change, so the whole range is announced. An empty list
    // is skipped, as its last row would be -1.
    if (!m_websites.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {selectedRole});
}

const WebsiteItem* WebsiteTileModel::website(int row) const
{
    // The returned pointer lasts only until the next setWebsites(), which replaces the vector.
    if (row < 0 || row >= int(m_websites.size()))
        return nullptr;
    return &m_websites.at(std::size_t(row));
}

int WebsiteTileModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : int(m_websites.size());
}

QVariant WebsiteTileModel::data(const QModelIndex& index, int role) const
{
    const WebsiteItem* item = index.isValid() ? website(index.row()) : nullptr;
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item->name;
    case Qt::ToolTipRole:
        return item->url;
    case Qt::DecorationRole:
        return decodedIcon(item->id, item->iconData);
    case idRole:
        return item->id;
    case iconDataRole:
        return item->iconData ? QVariant(*item->iconData) : QVariant();
    case selectedRole:
        return m_selectedId && *m_selectedId == item->id;
    default:
        return {};
    }
}

std::optional<QByteArray> WebsiteTileModel::payloadJson(int row) const
{
    const WebsiteItem* item = website(row);
    if (!item)
        return std::nullopt;
    return DraggableWebsite(item->name, item->url, item->preferredBrowser, item->iconData).toJson();
}

} // namespace quorbi
