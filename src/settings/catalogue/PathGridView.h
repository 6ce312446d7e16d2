#pragma once

#include "components/FileDialogs.h"
#include "services/CatalogueOrder.h"
#include "settings/catalogue/CatalogueGridView.h"
#include "viewmodels/SortOption.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace quorbi {

class GeneralButtonStyle;

// The Files and Folders grids' common part: a choose button above the count that opens the
// chooser window-modal on the settings window (with no window it does nothing), and search,
// "Hide used" and sort kept by this view only, from their defaults each time it is made. Every
// change of them refreshes the list.
class PathGridView : public CatalogueGridView {
    Q_OBJECT
public:
    GeneralButtonStyle* chooseButton() const { return m_choose; }

    // The tiles' look, the same for files and folders but for the symbol shown without an icon.
    static TileDelegate::Style tileStyle(const QString& placeholderSymbol);

protected:
    // `tiles` has no parent yet; the view takes it.
    PathGridView(ConfigViewModel& viewModel, FileDialogs& fileDialogs, std::function<QWidget*()> settingsWindow,
                 const Parts& parts, TileListModel* tiles, const QString& chooseLabel, const QString& chooseSymbol,
                 QWidget* parent);

    virtual void refresh() = 0;
    virtual void choose() = 0;

    // Shows the chooser; `chosen` gets a non-empty path, and nothing when the user cancels.
    void askForPath(FileDialogRequest request, std::function<void(const QString&)> chosen);

    // Sorts by name, reversed when the sort option asks for it.
    template <typename T> void sortShown(std::vector<T>& shown) const
    {
        if (m_sortOption != SortOption::nameReversed) {
            CatalogueOrder::sortByName(shown);
            return;
        }
        const QCollator order = CatalogueOrder::collator();
        std::stable_sort(shown.begin(), shown.end(),
                         [&](const T& a, const T& b) { return order.compare(a.name(), b.name()) > 0; });
    }

    QString m_searchText;
    bool m_hideUsed = false;

private:
    FileDialogs& m_fileDialogs;
    std::function<QWidget*()> m_settingsWindow;
    SortOption m_sortOption = SortOption::name;
    GeneralButtonStyle* m_choose = nullptr;
};

} // namespace quorbi
