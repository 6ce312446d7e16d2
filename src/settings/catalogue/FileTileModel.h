#pragma once

#include "settings/catalogue/TileListModel.h"
#include "shared/workspace/DiscoveredFile.h"

#include <vector>

namespace quorbi {

// The tiles of the saved files; a drag carries the file. The owner replaces the whole list after every filter change.
class FileTileModel : public TileListModel {
    Q_OBJECT
public:
    explicit FileTileModel(QObject* parent = nullptr);

    void setItems(std::vector<DiscoveredFile> items);
    const std::vector<DiscoveredFile>& items() const { return m_items; }
    // The item of a valid row.
    const DiscoveredFile& item(int row) const { return m_items.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    std::optional<QByteArray> payloadJson(int row) const override;

private:
    std::vector<DiscoveredFile> m_items;
};

} // namespace quorbi
