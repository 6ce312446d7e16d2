/*
 * Shows the saved commands as searchable tiles and switches to a message when no tile is left. The
 * catalogue owns the list: its change signal hands the commands to the tile model, the search text
 * narrows them there, and refresh() reads the resulting row count to pick the stack page. Clicks
 * and deletes go the other way, from a tile's row to a command and on to the callback or the
 * catalogue. refresh() has to follow a change of list or text, as the stack does not watch the
 * model.
 */
#include "settings/editors/CommandGridView.h"

#include "components/Theme.h"
#include "settings/catalogue/TileEmptyState.h"
#include "settings/catalogue/TileGridView.h"
#include "settings/catalogue/TileSearchField.h"
#include "settings/editors/CommandTileModel.h"
#include "settings/editors/EditorTileStyle.h"
#include "viewmodels/ConfigViewModel.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorbi {

CommandGridView::CommandGridView(ConfigViewModel& catalogue, IconCache* icons, QWidget* parent)
    : QWidget(parent)
    , m_catalogue(catalogue)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(12));

    m_search = new TileSearchField(this);
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(Theme::px(12), 0, Theme::px(12), 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    m_stack = new QStackedWidget(this);
    m_model = new CommandTileModel(icons, this);
    m_tiles = new TileGridView(TileGridKind::editor,
                               new TileDelegate(EditorTileStyle::make(QStringLiteral("terminal"), false)), m_stack);
    m_tiles->setAccessibleName(QStringLiteral("Saved Commands"));
    m_tiles->setModel(m_model);
    m_stack->addWidget(m_tiles);

    m_empty = new TileEmptyState(QStringLiteral("terminal"), 40, m_stack);
    m_empty->setSpacing(8);
    m_empty->setSymbolOpacity(0.5);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->setSearchText(text);
        refresh();
    });
    connect(&m_catalogue, &ConfigViewModel::savedTerminalCommandsChanged, this, [this] {
        m_model->setCommands(m_catalogue.savedTerminalCommands());
        refresh();
    });
    connect(&m_catalogue, &ConfigViewModel::terminalCommandIconScaleChanged, this,
            [this] { m_tiles->setIconScale(m_catalogue.terminalCommandIconScale()); });
    connect(m_tiles, &TileGridView::tileActivated, this, [this](const QModelIndex& index) {
        // The callback is tested at click time, since it is a public member that the owner sets
        // after construction. A row out of range gives a null command and is ignored.
        if (const auto command = m_model->command(index.row()); command && onSelectCommand)
            onSelectCommand(command);
    });
    connect(m_tiles, &TileGridView::deleteRequested, this, [this](const QModelIndex& index) {
        // No row is removed here; the tile goes once savedTerminalCommandsChanged brings the new
        // list.
        if (const auto command = m_model->command(index.row()))
            m_catalogue.deleteSavedTerminalCommand(command);
    });

    // The signals above report later changes only, so the first state is read by hand.
    m_tiles->setIconScale(catalogue.terminalCommandIconScale());
    m_model->setCommands(catalogue.savedTerminalCommands());
    refresh();
}

bool CommandGridView::isShowingEmptyState() const
{
    return m_stack->currentWidget() == m_empty;
}

void CommandGridView::refresh()
{
    // Typed text counts as a search even with nothing saved: 0 commands and "git" give "No
    // matching commands" and no caption.
    const bool searching = !m_model->searchText().isEmpty();
    m_empty->setText(searching ? QStringLiteral("No matching commands") : QStringLiteral("No saved commands yet"));
    m_empty->setCaption(searching ? QString() : QStringLiteral("Add a command above to get started"));
    // The cast gives both branches the common type QWidget*; the two view classes do not convert
    // to each other.
    m_stack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget*>(m_empty) : m_tiles);
}

} // namespace quorbi
