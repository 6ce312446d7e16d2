#pragma once

#include "components/EmojiCatalogue.h"

#include <QWidget>

#include <vector>

class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QStandardItemModel;

namespace quorbi {

// The in-app emoji picker, standing in for a system character palette: a small pop-up with a
// search field above a grid of emoji. A click, Return or Space on an emoji reports it with
// `emojiChosen` and the picker stays open for more; Escape or a click outside closes it. Each
// emoji is named for assistive technology and in its tooltip by its Unicode name. GUI thread.
class EmojiPicker : public QWidget {
    Q_OBJECT
public:
    explicit EmojiPicker(std::vector<EmojiCatalogue::Emoji> emoji, QWidget* parent = nullptr);

    // Shows the picker below `anchor` (or centred on the screen without one), search focused.
    void popUp(QWidget* anchor);

    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    // How many emoji the search lets through.
    int shownCount() const;
    // Reports the emoji at this row of the shown list, as a click does.
    void choose(int row);

signals:
    void emojiChosen(const QString& emoji);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_search = nullptr;
    QListView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    QSortFilterProxyModel* m_filter = nullptr;
};

} // namespace quorbi
