#pragma once

#include "settings/catalogue/TileListModel.h"
#include "settings/editors/WebsiteItem.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quorbi {

// The saved web sites as tiles: a row's picture is its icon data (none: the tile draws the
// globe), the row of the site under edit is selected, and a drag carries the site.
class WebsiteTileModel : public TileListModel {
    Q_OBJECT
public:
    explicit WebsiteTileModel(QObject* parent = nullptr);

    void setWebsites(std::vector<WebsiteItem> websites);
    void setSelectedId(const std::optional<QUuid>& id);
    const WebsiteItem* website(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    std::optional<QByteArray> payloadJson(int row) const override;

private:
    std::vector<WebsiteItem> m_websites;
    std::optional<QUuid> m_selectedId;
};

} // namespace quorbi
