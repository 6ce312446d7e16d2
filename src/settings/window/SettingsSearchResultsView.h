#pragma once

#include "settings/window/SettingsSearch.h"

#include <QWidget>

#include <vector>

class QStackedLayout;
class QStandardItemModel;

namespace quorbi {

class HoverListView;

// The sidebar's search results: one painted row per entry in the order given, or, for no
// entries, a magnifying glass above "No results". A click on a row, or Return on the current
// one, picks its entry (`entryChosen`). Rows are named by the setting's name for assistive
// technology, with the tab and section as their description.
class SettingsSearchResultsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSearchResultsView(QWidget* parent = nullptr);

    void setResults(std::vector<SettingsSearchEntry> results);
    const std::vector<SettingsSearchEntry>& results() const { return m_results; }
    // The list of rows (hidden while there are no results).
    HoverListView* list() const { return m_list; }
    bool showsNoResults() const;

signals:
    void entryChosen(const quorbi::SettingsSearchEntry& entry);

private:
    std::vector<SettingsSearchEntry> m_results;
    QStandardItemModel* m_model = nullptr;
    HoverListView* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QStackedLayout* m_stack = nullptr;
};

} // namespace quorbi
