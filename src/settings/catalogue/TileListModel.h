#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QUuid>

#include <optional>

namespace quorbi {

// The base of every catalogue grid's model: one row per tile, dragged as a drag payload. A drag
// asks `mimeData`, which builds the payload of the dragged row at that moment and hands it over
// under DragPayload::mimeType and no other type. The icon bytes are decoded on first use and the
// image kept by the row's id, so a filter or a sort (a model reset) decodes nothing again.
//
// Roles every subclass answers: Qt::DisplayRole and Qt::AccessibleTextRole (the item's name),
// Qt::DecorationRole (the decoded QImage; none when the bytes are absent or no image),
// idRole (the QUuid identity), iconDataRole (the raw bytes, or none). selectedRole (bool) is
// answered by grids with a selected look. GUI thread.
class TileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        idRole = Qt::UserRole + 1,
        iconDataRole,
        selectedRole,
    };

    explicit TileListModel(QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // The payload of the first valid index (a tile grid drags one tile at a time); null when
    // there is none or the payload cannot be written.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

    // The row whose id is `id`; -1 when none.
    int rowOfId(const QUuid& id) const;

protected:
    // The JSON of the payload of `row` (a valid row); nothing when it cannot be built.
    virtual std::optional<QByteArray> payloadJson(int row) const = 0;

    // The decoded picture of an item, cached by its id; a null image when `iconData` is absent
    // or not an image.
    QImage decodedIcon(const QUuid& id, const std::optional<QByteArray>& iconData) const;
    // Forgets every decoded picture (when the items' icons may have changed under their ids).
    void clearDecodedIcons();

private:
    mutable QHash<QUuid, QImage> m_decoded;
};

} // namespace quorbi
