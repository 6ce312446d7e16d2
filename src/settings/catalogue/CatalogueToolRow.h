#pragma once

#include "viewmodels/SortOption.h"

#include <QWidget>

class QHBoxLayout;

namespace quorbi {

class HoverPicker;
class SwitchToggle;
class TileSearchField;

// The row of filters above a catalogue grid: the search box, the "Hide used" switch and the
// "Sort:" menu ("Name", "Name (Z-A)"), 12 pt apart; the owner may append a button. The row only
// reports the user's changes (`searchTextChanged`, `hideUsedChanged`, `sortOptionChanged`); the
// setters show a value without reporting it.
class CatalogueToolRow : public QWidget {
    Q_OBJECT
public:
    explicit CatalogueToolRow(QWidget* parent = nullptr);

    void setSearchText(const QString& text);
    void setHideUsed(bool hideUsed);
    void setSortOption(SortOption option);
    void addTrailingWidget(QWidget* widget);

    TileSearchField* searchField() const { return m_search; }
    SwitchToggle* hideUsedSwitch() const { return m_hideUsed; }
    HoverPicker* sortPicker() const { return m_sort; }

signals:
    void searchTextChanged(const QString& text);
    void hideUsedChanged(bool hideUsed);
    void sortOptionChanged(quorbi::SortOption option);

private:
    QHBoxLayout* m_row = nullptr;
    TileSearchField* m_search = nullptr;
    SwitchToggle* m_hideUsed = nullptr;
    HoverPicker* m_sort = nullptr;
};

} // namespace quorbi
