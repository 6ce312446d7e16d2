#pragma once

#include "components/ParsedConfigData.h"

#include <QWidget>

#include <functional>

namespace quorbi {

class AnimationEngine;
class DisclosureSpring;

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
    // From now on, opening and closing on screen run on the engine's spring; until then, and
    // off screen, they happen at once.
    void setAnimationEngine(AnimationEngine* engine);
    DisclosureSpring* spring() const { return m_spring; }

private:
    void buildBody();

    QList<HotkeyAssignment> m_assignments;
    std::function<void()> m_onToggle;
    CollapsibleHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
    DisclosureSpring* m_spring = nullptr;
};

} // namespace quorbi
