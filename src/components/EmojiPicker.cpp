/*
 * Shows a searchable emoji grid in a pop-up. The constructor fills a source model once, and a
 * filter proxy between it and the list narrows the grid as the search text changes. Clicks and
 * keys both end in choose(), which emits the signal. Rows passed around here are rows of the
 * filtered list, not of the source model. The event filter sits on both child widgets, so keys
 * work across the field and the grid.
 */
#include "components/EmojiPicker.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace quorbi {

namespace {

constexpr int nameRole = Qt::UserRole + 1;
constexpr int cellSize = 36;

} // namespace

EmojiPicker::EmojiPicker(std::vector<EmojiCatalogue::Emoji> emoji, QWidget* parent)
    : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("emojiPicker"));
    setAccessibleName(QStringLiteral("Emoji"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setAccessibleName(QStringLiteral("Search emoji"));
    m_search->setClearButtonEnabled(true);
    column->addWidget(m_search);

    m_model = new QStandardItemModel(this);
    for (const auto& one : emoji) {
        auto* item = new QStandardItem(one.text);
        item->setEditable(false);
        item->setToolTip(one.name);
        item->setData(one.name, Qt::AccessibleTextRole);
        // The searched text joins name and group, so "smileys" finds "grinning face Smileys &
        // Emotion" although the name lacks that word.
        item->setData(one.name + QLatin1Char(' ') + one.group, nameRole);
        item->setTextAlignment(Qt::AlignCenter);
        // The model takes ownership of the item.
        m_model->appendRow(item);
    }
    m_filter = new QSortFilterProxyModel(this);
    m_filter->setSourceModel(m_model);
    m_filter->setFilterRole(nameRole);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_list = new QListView(this);
    m_list->setAccessibleName(QStringLiteral("Emoji"));
    m_list->setModel(m_filter);
    m_list->setViewMode(QListView::IconMode);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setWrapping(true);
    m_list->setUniformItemSizes(true);
    m_list->setGridSize(QSize(cellSize, cellSize));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont emojiFont = m_list->font();
    emojiFont.setPixelSize(22);
    m_list->setFont(emojiFont);
    m_list->installEventFilter(this);
    column->addWidget(m_list);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Matches literally, so characters such as '*' have no special meaning; blank text lets
        // everything through.
        m_filter->setFilterFixedString(text.trimmed());
        // Making the first match current lets Return in the search field pick it straight away.
        if (m_filter->rowCount() > 0)
            m_list->setCurrentIndex(m_filter->index(0, 0));
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    // Down from the search field moves into the grid.
    m_search->installEventFilter(this);

    // Gives 400 by 348 pixels; after the two 8-pixel margins, 24 pixels of width remain beside ten
    // cells.
    resize(10 * cellSize + 40, 8 * cellSize + 60);
}

int EmojiPicker::shownCount() const
{
    return m_filter->rowCount();
}

void EmojiPicker::choose(int row)
{
    // A row outside the filtered list, including -1 for no current item, gives an invalid index
    // and emits nothing.
    const QModelIndex index = m_filter->index(row, 0);
    if (index.isValid())
        emit emojiChosen(index.data(Qt::DisplayRole).toString());
}

void EmojiPicker::popUp(QWidget* anchor)
{
    QPoint at;
    if (anchor) {
        at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Shifts by half the picker's size so its middle, not its corner, lands on the screen's
        // centre: 200 left and 174 up at the initial size.
        at = screen->availableGeometry().center() - QPoint(width() / 2, height() / 2);
    }
    move(at);
    show();
    m_search->setFocus(Qt::PopupFocusReason);
}

bool EmojiPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Handled before the list sees the key; returning true keeps the list from acting on it as
        // well.
        if (watched == m_list
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            choose(m_list->currentIndex().row());
            return true;
        }
        if (watched == m_search && key->key() == Qt::Key_Down && m_filter->rowCount() > 0) {
            m_list->setFocus(Qt::TabFocusReason);
            // Keeps an item that is already current, so moving into the grid does not lose the
            // place.
            if (!m_list->currentIndex().isValid())
                m_list->setCurrentIndex(m_filter->index(0, 0));
            return true;
        }
        if (watched == m_search && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Space is absent here because it must remain typeable in the search. Without a
            // current item the first row is tried, and choose() ignores it if the list is empty.
            choose(m_list->currentIndex().isValid() ? m_list->currentIndex().row() : 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorbi
