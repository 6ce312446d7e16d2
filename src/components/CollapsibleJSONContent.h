#pragma once

#include "components/RenderableLine.h"

#include <QWidget>

#include <functional>

namespace quorbi {

class IconDataRow;

// The body of an opened web-site list: its folded JSON line by line, each icon line an
// IconDataRow that opens to the full line of the unfolded JSON. Whether an icon line is open is
// the viewer's to say (`isIconExpanded`), so it survives closing the list and new parses; a
// click asks the viewer to flip it (`toggleIcon`) and then shows what the viewer says.
// Consecutive plain lines share one selectable text, which lays out like separate lines.
class CollapsibleJSONContent : public QWidget {
    Q_OBJECT
public:
    CollapsibleJSONContent(const QString& json, const QString& collapsedJson, const QString& arrayKey,
                           std::function<bool(const QString&)> isIconExpanded,
                           std::function<void(const QString&)> toggleIcon, QWidget* parent = nullptr);

    const QList<RenderableLine>& lines() const { return m_lines; }
    QList<IconDataRow*> iconRows() const { return m_iconRows; }

private:
    QList<RenderableLine> m_lines;
    QList<IconDataRow*> m_iconRows;
};

} // namespace quorbi
