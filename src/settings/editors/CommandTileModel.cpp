/*
 * Serves a filtered list of saved commands to a tile view. The full list and the search text are
 * kept apart from the shown rows, and a change to either rebuilds those rows in refilter() inside
 * a model reset. Row numbers refer to the shown rows, so data() and payloadJson() both go through
 * command(), which checks the range.
 */
#include "settings/editors/CommandTileModel.h"

#include "services/IconCache.h"
#include "shared/drag/DraggableTerminalCommand.h"

namespace quorbi {

CommandTileModel::CommandTileModel(IconCache* icons, QObject* parent)
    : TileListModel(parent)
    , m_icons(icons)
{
}

SavedTerminalCommandList CommandTileModel::filtered(const SavedTerminalCommandList& commands, const QString& text)
{
    // The unfiltered list is passed on as it is, null entries included, which is why the readers
    // below test the record and not just the row.
    if (text.isEmpty())
        return commands;
    SavedTerminalCommandList kept;
    for (const auto& command : commands) {
        if (command && command->name().contains(text, Qt::CaseInsensitive))
            kept.push_back(command);
    }
    return kept;
}

void CommandTileModel::setCommands(SavedTerminalCommandList commands)
{
    m_all = std::move(commands);
    // An edit keeps a command's id and may change its icon.
    clearDecodedIcons();
    // Runs after the icons are cleared, so that a view reading rows on the reset decodes the new
    // icon data.
    refilter();
}

void CommandTileModel::setSearchText(const QString& text)
{
    m_searchText = text;
    refilter();
}

void CommandTileModel::refilter()
{
    beginResetModel();
    m_shown = filtered(m_all, m_searchText);
    endResetModel();
}

std::shared_ptr<SavedTerminalCommand> CommandTileModel::command(int row) const
{
    // With 3 shown rows, 0 to 2 are valid; -1 and 3 give null.
    if (row < 0 || row >= int(m_shown.size()))
        return nullptr;
    return m_shown.at(std::size_t(row));
}

int CommandTileModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a tile, and tiles have no children in this flat list.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QImage CommandTileModel::terminalIcon(const std::optional<QString>& terminalApp) const
{
    // Commands without a terminal share the empty key, so their icon is looked up once.
    const QString key = terminalApp.value_or(QString());
    const auto found = m_terminalIcons.constFind(key);
    if (found != m_terminalIcons.cend())
        return *found;
    QImage icon;
    if (m_icons)
        icon = m_icons->terminalAppIcon(terminalApp).value_or(QImage());
    // A null image is stored too, so a lookup that found nothing is not repeated for the model's
    // lifetime.
    m_terminalIcons.insert(key, icon);
    return icon;
}

QVariant CommandTileModel::data(const QModelIndex& index, int role) const
{
    const auto record = index.isValid() ? command(index.row()) : nullptr;
    if (!record)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return record->name();
    case Qt::DecorationRole: {
        // The command's own picture wins; the terminal's icon is fetched only when there is none
        // or it cannot be decoded.
        const QImage own = decodedIcon(record->id(), record->iconData());
        return own.isNull() ? terminalIcon(record->terminalApp()) : own;
    }
    case idRole:
        return record->id();
    case iconDataRole:
        return record->iconData() ? QVariant(*record->iconData()) : QVariant();
    default:
        return {};
    }
}

std::optional<QByteArray> CommandTileModel::payloadJson(int row) const
{
    const auto record = command(row);
    if (!record)
        return std::nullopt;
    return DraggableTerminalCommand(record->name(), record->command(), record->terminalApp(), record->iconData())
        .toJson();
}

} // namespace quorbi
