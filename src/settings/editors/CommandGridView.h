#pragma once

#include "model/SavedTerminalCommand.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QStackedWidget;

namespace quorbi {

class CommandTileModel;
class ConfigViewModel;
class IconCache;
class TileEmptyState;
class TileGridView;

// The saved terminal commands below the command editor: a search field (names only), then the
// tiles, or the empty state ("No saved commands yet" / "No matching commands"). A tile's click
// runs `onSelectCommand`; its delete button deletes the command through the catalogue model at
// once. The grid keeps no copy of the list: it follows the model's `savedTerminalCommands`.
class CommandGridView : public QWidget {
    Q_OBJECT
public:
    CommandGridView(ConfigViewModel& catalogue, IconCache* icons, QWidget* parent = nullptr);

    std::function<void(const std::shared_ptr<SavedTerminalCommand>&)> onSelectCommand;

    QLineEdit* searchField() const { return m_search; }
    TileGridView* tiles() const { return m_tiles; }
    CommandTileModel* model() const { return m_model; }
    TileEmptyState* emptyState() const { return m_empty; }
    bool isShowingEmptyState() const;

private:
    void refresh();

    ConfigViewModel& m_catalogue;
    CommandTileModel* m_model = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_stack = nullptr;
    TileGridView* m_tiles = nullptr;
    TileEmptyState* m_empty = nullptr;
};

} // namespace quorbi
