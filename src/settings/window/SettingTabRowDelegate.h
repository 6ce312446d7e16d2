#pragma once

#include <QStyledItemDelegate>

#include <map>
#include <memory>

namespace quorbi {

class AnimatedValue;
class AnimationEngine;

// Paints one sidebar row: the tab's 26 pt tile and its title at 15 pt, padded 5 pt above and
// below and 8 pt at the sides, on a rounded rectangle (radius 6) filled with the accent while
// the row is selected (title in white), else with the text colour at 8 % while the pointer is
// over it (the list's hovered row), else nothing. While the list has the keyboard focus its
// current row carries a 2 pt ring inside its edge. Rows carry their tab as
// SettingTabRowDelegate::tabRole. With an animation engine each row's selected and hovered
// fills fade in and out ease-in-out over `transitionSeconds`; without one they change at once.
class SettingTabRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int tabRole = Qt::UserRole + 1;
    // The rows lie 2 pt apart.
    static constexpr int rowGap = 2;

    static constexpr double transitionSeconds = 0.1;

    explicit SettingTabRowDelegate(QObject* parent = nullptr);
    ~SettingTabRowDelegate() override;

    // The engine must outlive the delegate; null makes every change instant.
    void setAnimationEngine(AnimationEngine* engine);
    // The list's selected and hovered rows now, -1 for none. Rows whose state changed set off
    // toward it; the first call only places them.
    void setRowStates(int selectedRow, int hoveredRow);
    // How far row `row` shows its selected or hovered fill, 0 to 1.
    double selectionStrength(int row) const;
    double hoverStrength(int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct RowFills {
        std::unique_ptr<AnimatedValue> selection;
        std::unique_ptr<AnimatedValue> hover;
    };
    void moveRow(int row, bool wasSelected, bool wasHovered);

    AnimationEngine* m_engine = nullptr;
    // Only rows that have ever been selected or hovered.
    std::map<int, RowFills> m_rows;
    int m_selectedRow = -1;
    int m_hoveredRow = -1;
    bool m_placed = false;
};

} // namespace quorbi
