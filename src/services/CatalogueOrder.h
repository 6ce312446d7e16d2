#pragma once

#include <QCollator>
#include <QSet>
#include <QString>

#include <algorithm>
#include <vector>

namespace quorbi {

// How the catalogues sort, search and compare: names by the user's locale without regard to
// letter case (a stable sort, so equal names keep their order), paths as Unicode text
// (canonically equivalent spellings are equal, letter case matters).
class CatalogueOrder {
public:
    static QCollator collator();

    template <typename T> static void sortByName(std::vector<T>& items)
    {
        const QCollator order = collator();
        std::stable_sort(items.begin(), items.end(),
                         [&](const T& a, const T& b) { return order.compare(a.name(), b.name()) < 0; });
    }

    // Whether the name contains the search text under the same comparison.
    static bool nameMatches(const QString& name, const QString& search);

    static QString pathKey(const QString& path) { return path.normalized(QString::NormalizationForm_C); }
    static bool samePath(const QString& a, const QString& b) { return pathKey(a) == pathKey(b); }

    // The entries whose names match the search (all for an empty one), less those whose key is
    // in `used` when `hideUsed` (keys compared by `keyOf`).
    template <typename T, typename KeyOf>
    static std::vector<T> filtered(const std::vector<T>& items, const QString& search, bool hideUsed,
                                   const QSet<QString>& used, KeyOf keyOf)
    {
        std::vector<T> kept;
        for (const T& item : items) {
            if (!search.isEmpty() && !nameMatches(item.name(), search))
                continue;
            if (hideUsed && used.contains(keyOf(item)))
                continue;
            kept.push_back(item);
        }
        return kept;
    }
};

} // namespace quorbi
