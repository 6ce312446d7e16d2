#pragma once

#include "settings/catalogue/TileListModel.h"
#include "viewmodels/ConfigViewModel.h"

#include <QHash>
#include <QImage>

namespace quorbi {

class IconCache;

// The saved terminal commands a grid shows: the catalogue model's list, narrowed to the names
// that contain the search text (case-insensitive, as typed). A row's picture is its icon data,
// else its terminal's icon (the Terminal's for none or one not installed), else none, and the
// tile draws the terminal symbol. A drag carries the command.
class CommandTileModel : public TileListModel {
    Q_OBJECT
public:
    explicit CommandTileModel(IconCache* icons, QObject* parent = nullptr);

    void setCommands(SavedTerminalCommandList commands);
    void setSearchText(const QString& text);
    const QString& searchText() const { return m_searchText; }
    std::shared_ptr<SavedTerminalCommand> command(int row) const;

    // The commands whose name holds `text`, in their order; all of them for an empty text.
    static SavedTerminalCommandList filtered(const SavedTerminalCommandList& commands, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    std::optional<QByteArray> payloadJson(int row) const override;

private:
    void refilter();
    QImage terminalIcon(const std::optional<QString>& terminalApp) const;

    IconCache* m_icons = nullptr;
    SavedTerminalCommandList m_all;
    SavedTerminalCommandList m_shown;
    QString m_searchText;
    mutable QHash<QString, QImage> m_terminalIcons;
};

} // namespace quorbi
