#pragma once

#include "components/ParsedConfigData.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorbi {

class AnimationEngine;
class DisclosureSpring;

class CollapsibleHeader;

// A group of settings in the configuration viewer ("general", "appearance", "shortcuts"): a
// header with the group's name and the number of settings and, while open, a body with one line
// per setting, "key:" in the secondary colour and the value in its kind's colour, both
// selectable and monospaced. The owner decides what a click means through `onToggle` and then
// says whether the group is open.
class CollapsibleScalarGroup : public QWidget {
    Q_OBJECT
public:
    using ColorForType = std::function<QColor(ValueType, const QPalette&)>;

    CollapsibleScalarGroup(const QString& groupKey, const QList<ScalarField>& fields, bool expanded,
                           std::function<void()> onToggle, ColorForType colorForType, QWidget* parent = nullptr);

    QString groupKey() const { return m_groupKey; }
    CollapsibleHeader* header() const { return m_header; }
    QWidget* body() const { return m_body; }
    bool isExpanded() const;
    void setExpanded(bool expanded);
    // From now on, opening and closing on screen run on the engine's spring; until then, and
    // off screen, they happen at once.
    void setAnimationEngine(AnimationEngine* engine);
    DisclosureSpring* spring() const { return m_spring; }

    // The framed body the viewer's open rows share, and one "name: value" line of it.
    static QWidget* makeBodyFrame(QWidget* parent);
    static QWidget* makeLine(const QString& name, const QString& value, const QColor& valueColor, QWidget* parent);
    static QLabel* makeMonospacedLabel(const QString& text, QWidget* parent);

private:
    void buildBody();

    QString m_groupKey;
    QList<ScalarField> m_fields;
    std::function<void()> m_onToggle;
    ColorForType m_colorForType;
    CollapsibleHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
    DisclosureSpring* m_spring = nullptr;
};

} // namespace quorbi
