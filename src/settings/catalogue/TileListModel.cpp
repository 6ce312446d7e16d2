/*
 * Supplies what tile models share: item flags, one-tile copy drags, lookup by id and a cache of
 * decoded icons. A subclass provides the rows and payloadJson; mimeData asks it for the dragged
 * row's JSON and wraps that. decodedIcon fills the cache from const calls, which is why m_decoded
 * is mutable.
 */
#include "settings/catalogue/TileListModel.h"

#include "shared/drag/DragPayload.h"

#include <QMimeData>

namespace quorbi {

namespace {

// Decoded pictures kept before the cache starts over; far above any catalogue's size.
constexpr qsizetype decodedLimit = 5000;

} // namespace

TileListModel::TileListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

Qt::ItemFlags TileListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList TileListModel::mimeTypes() const
{
    return {DragPayload::mimeType};
}

QMimeData* TileListModel::mimeData(const QModelIndexList& indexes) const
{
    for (const QModelIndex& index : indexes) {
        if (!index.isValid() || index.model() != this || index.row() >= rowCount())
            continue;
        const std::optional<QByteArray> json = payloadJson(index.row());
        // The first usable index decides: if its payload fails, no later index is tried and no
        // drag data comes back.
        if (!json || json->isEmpty())
            return nullptr;
        return DragPayload::makeMimeData(*json).release();
    }
    return nullptr;
}

Qt::DropActions TileListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions TileListModel::supportedDropActions() const
{
    return Qt::IgnoreAction;
}

int TileListModel::rowOfId(const QUuid& id) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (data(index(row), idRole).toUuid() == id)
            return row;
    }
    return -1;
}

QImage TileListModel::decodedIcon(const QUuid& id, const std::optional<QByteArray>& iconData) const
{
    // Checked before the cache, so an item whose bytes are gone gets no icon even while its old
    // picture is still kept.
    if (!iconData || iconData->isEmpty())
        return {};
    // The key is the id alone, so new bytes under the same id go unseen until the cache is
    // cleared.
    if (const auto found = m_decoded.constFind(id); found != m_decoded.constEnd())
        return *found;
    if (m_decoded.size() >= decodedLimit)
        m_decoded.clear();
    const QImage image = QImage::fromData(*iconData);
    // An undecodable picture is kept too (as a null image), so it is not decoded again each paint.
    m_decoded.insert(id, image);
    return image;
}

void TileListModel::clearDecodedIcons()
{
    m_decoded.clear();
}

} // namespace quorbi
