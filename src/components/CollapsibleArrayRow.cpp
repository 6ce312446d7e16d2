/*
 * Shows a header and makes the body beneath it only when it is first needed. A click is reported
 * through the toggle callback; setExpanded() then builds, reveals or removes the body, at once or
 * on the spring. The body stays alive during an animated close and is deleted when that ends.
 */
#include "components/CollapsibleArrayRow.h"

#include "components/CollapsibleHeader.h"
#include "components/CollapsibleJSONContent.h"
#include "components/CollapsibleScalarGroup.h"
#include "components/DisclosureSpring.h"
#include "components/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorbi {

CollapsibleArrayRow::CollapsibleArrayRow(const ArrayField& field, bool expanded, std::function<void()> onToggle,
                                         std::function<bool(const QString&)> isIconExpanded,
                                         std::function<void(const QString&)> toggleIcon, QWidget* parent)
    : QWidget(parent)
    , m_field(field)
    , m_onToggle(std::move(onToggle))
    , m_isIconExpanded(std::move(isIconExpanded))
    , m_toggleIcon(std::move(toggleIcon))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(4));
    m_header = new CollapsibleHeader(field.key, field.count, CollapsibleHeader::TitleWeight::regular, this);
    m_header->setPreview(field.preview);
    column->addWidget(m_header);
    // The checkable header has already flipped its own state by now, but the body follows only
    // through setExpanded().
    connect(m_header, &QAbstractButton::clicked, this, [this] {
        if (m_onToggle)
            m_onToggle();
    });
    // No spring exists yet, so the initial state applies without motion.
    setExpanded(expanded);
}

bool CollapsibleArrayRow::isExpanded() const
{
    return m_header->isChecked();
}

void CollapsibleArrayRow::setAnimationEngine(AnimationEngine* engine)
{
    // Also covers a change of engine; passing null returns the row to immediate changes.
    delete m_spring;
    m_spring = engine ? new DisclosureSpring(*engine, this) : nullptr;
}

void CollapsibleArrayRow::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
    // A body that is still closing is reused when the row opens again.
    if (expanded && !m_body)
        buildBody();
    // Closing a row that has no body needs no further work.
    if (!m_body)
        return;
    if (!m_spring || !isVisible()) {
        if (m_spring)
            m_spring->stop();
        // Lifts a height limit that an interrupted motion may have left on the body.
        if (expanded)
            m_body->setMaximumHeight(QWIDGETSIZE_MAX);
        else
            dropBody();
        return;
    }
    if (expanded)
        m_spring->open(m_body);
    else
        m_spring->close(m_body, [this] { dropBody(); });
}

void CollapsibleArrayRow::dropBody()
{
    // The icon lines are read from the viewer each time the body is made, so a line left open
    // while the collection was closed comes back open.
    delete m_body;
    // m_content may point to the same widget, so both pointers are cleared together.
    m_body = nullptr;
    m_content = nullptr;
}

void CollapsibleArrayRow::buildBody()
{
    // Only this branch sets m_content; for a plain block it stays null.
    if (m_field.collapsedJson) {
        m_content = new CollapsibleJSONContent(m_field.json, *m_field.collapsedJson, m_field.key, m_isIconExpanded,
                                               m_toggleIcon, this);
        m_body = m_content;
    } else {
        m_body = CollapsibleScalarGroup::makeBodyFrame(this);
        m_body->layout()->addWidget(CollapsibleScalarGroup::makeMonospacedLabel(m_field.json, m_body));
    }
    layout()->addWidget(m_body);
}

} // namespace quorbi
