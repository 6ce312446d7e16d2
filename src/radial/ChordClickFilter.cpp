#include "radial/ChordClickFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace quorbi {

ChordClickFilter::ChordClickFilter(std::function<std::optional<triggers::MouseClickPattern>()> pattern, QObject* parent)
    : QObject(parent)
    , m_pattern(std::move(pattern))
{
}

void ChordClickFilter::install()
{
}
void ChordClickFilter::uninstall()
{
}

bool ChordClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}

} // namespace quorbi
