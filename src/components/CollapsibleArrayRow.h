#pragma once

#include "components/ParsedConfigData.h"

#include <QWidget>

#include <functional>

namespace quorbi {

class AnimationEngine;
class DisclosureSpring;

class CollapsibleHeader;
class CollapsibleJSONContent;

// One collection of the configuration viewer: a header with the collection's key, its entry
// count and, while closed, a one-line preview; while open, the collection's pretty-printed JSON
// as one selectable block, or, when the collection carries folded icon data, line by line with
// openable icon lines (CollapsibleJSONContent).
class CollapsibleArrayRow : public QWidget {
    Q_OBJECT
public:
    CollapsibleArrayRow(const ArrayField& field, bool expanded, std::function<void()> onToggle,
                        std::function<bool(const QString&)> isIconExpanded,
                        std::function<void(const QString&)> toggleIcon, QWidget* parent = nullptr);

    QString key() const { return m_field.key; }
    CollapsibleHeader* header() const { return m_header; }
    QWidget* body() const { return m_body; }
    // The line-by-line body, while open and when the collection has folded icon data.
    CollapsibleJSONContent* content() const { return m_content; }
    bool isExpanded() const;
    void setExpanded(bool expanded);
    // From now on, opening and closing on screen run on the engine's spring; until then, and
    // off screen, they happen at once.
    void setAnimationEngine(AnimationEngine* engine);
    DisclosureSpring* spring() const { return m_spring; }

private:
    void buildBody();
    void dropBody();

    ArrayField m_field;
    std::function<void()> m_onToggle;
    std::function<bool(const QString&)> m_isIconExpanded;
    std::function<void(const QString&)> m_toggleIcon;
    CollapsibleHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
    DisclosureSpring* m_spring = nullptr;
    CollapsibleJSONContent* m_content = nullptr;
};

} // namespace quorbi
