#pragma once

#include "settings/catalogue/TileListModel.h"
#include "shared/workspace/DiscoveredFolder.h"

#include <vector>

namespace quorbi {

// The tiles of the folders; a drag carries the folder and logs it on the drag category. The owner replaces the whole
// list after every filter change.
class FolderTileModel : public TileListModel {
    Q_OBJECT
public:
    explicit FolderTileModel(QObject* parent = nullptr);

    void setItems(std::vector<DiscoveredFolder> items);
    const std::vector<DiscoveredFolder>& items() const { return m_items; }
    // The item of a valid row.
    const DiscoveredFolder& item(int row) const { return m_items.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    std::optional<QByteArray> payloadJson(int row) const override;

private:
    std::vector<DiscoveredFolder> m_items;
};

} // namespace quorbi
