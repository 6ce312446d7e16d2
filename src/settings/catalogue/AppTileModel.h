#pragma once

#include "settings/catalogue/TileListModel.h"
#include "shared/workspace/DiscoveredApp.h"

#include <vector>

namespace quorbi {

// The tiles of the applications; a drag carries the application (its location as a path). The owner replaces the whole
// list after every filter change.
class AppTileModel : public TileListModel {
    Q_OBJECT
public:
    explicit AppTileModel(QObject* parent = nullptr);

    void setItems(std::vector<DiscoveredApp> items);
    const std::vector<DiscoveredApp>& items() const { return m_items; }
    // The item of a valid row.
    const DiscoveredApp& item(int row) const { return m_items.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    std::optional<QByteArray> payloadJson(int row) const override;

private:
    std::vector<DiscoveredApp> m_items;
};

} // namespace quorbi
