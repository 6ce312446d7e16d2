#pragma once

#include <QStyledItemDelegate>

namespace quorbi {

// Paints one search result: the tab's 22 pt tile, the setting's name at 12 pt and below it the
// tab's title at 10 pt followed, when the entry has one, by a small chevron and the section;
// padded 5 pt above and below and 8 pt at the sides, on a rounded rectangle (radius 6) tinted
// with the accent at 10 % while the pointer is over it or the row is current in a focused list.
// Rows carry the entry's tab as `tabRole` and its section as `sectionRole`.
class SettingsSearchResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int tabRole = Qt::UserRole + 1;
    static constexpr int sectionRole = Qt::UserRole + 2;
    static constexpr int rowGap = 2;

    explicit SettingsSearchResultDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace quorbi
