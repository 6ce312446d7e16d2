#include "services/CatalogueOrder.h"

namespace quorbi {

QCollator CatalogueOrder::collator()
{
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    return order;
}

bool CatalogueOrder::nameMatches(const QString& name, const QString& search)
{
    if (search.isEmpty() || name.contains(search, Qt::CaseInsensitive))
        return true;
    // Spellings the collator treats as equal (other forms of one letter): every stretch of the
    // search text's length is compared.
    const QCollator order = collator();
    const qsizetype length = search.size();
    for (qsizetype start = 0; start + length <= name.size(); ++start) {
        if (order.compare(QStringView(name).mid(start, length), search) == 0)
            return true;
    }
    return false;
}

} // namespace quorbi
