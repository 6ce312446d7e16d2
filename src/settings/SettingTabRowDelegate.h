#pragma once

#include <QStyledItemDelegate>

namespace quorbi {

// Paints one sidebar row: the tab's 26 pt tile and its title at 15 pt, padded 5 pt above and
// below and 8 pt at the sides, on a rounded rectangle (radius 6) filled with the accent while
// the row is selected (title in white), else with the text colour at 8 % while the pointer is
// over it (the list's hovered row), else nothing. Rows carry their tab as
// SettingTabRowDelegate::tabRole.
class SettingTabRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int tabRole = Qt::UserRole + 1;
    // The rows lie 2 pt apart.
    static constexpr int rowGap = 2;

    explicit SettingTabRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace quorbi
