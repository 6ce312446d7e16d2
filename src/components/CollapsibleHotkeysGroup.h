#pragma once

#include "components/ParsedConfigData.h"

#include <QWidget>

#include <functional>

namespace quorbi {

class CollapsibleHeader;

// The launch keys of the configuration viewer: a header titled "hotkeys" with the number of
// assignments and, while open, one line per shortcut, "name:" in the secondary colour and its
// key in purple. Two shortcuts of one name are both listed, each on its own line.
class CollapsibleHotkeysGroup : public QWidget {
    Q_OBJECT
public:
    CollapsibleHotkeysGroup(const QList<HotkeyAssignment>& assignments, bool expanded, std::function<void()> onToggle,
                            QWidget* parent = nullptr);

    CollapsibleHeader* header() const { return m_header; }
    QWidget* body() const { return m_body; }
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    void buildBody();

    QList<HotkeyAssignment> m_assignments;
    std::function<void()> m_onToggle;
    CollapsibleHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
};

} // namespace quorbi
