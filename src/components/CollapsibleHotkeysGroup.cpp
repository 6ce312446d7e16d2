/*
 * Shows a checkable header and, below it, a body with one line per shortcut. Beyond the button's
 * own toggle, a click only runs the callback given at construction; the body follows when the
 * owner calls setExpanded, which brings the header's checked state and the body into step.
 */
#include "components/CollapsibleHotkeysGroup.h"

#include "components/CollapsibleHeader.h"
#include "components/CollapsibleScalarGroup.h"
#include "components/DisclosureSpring.h"
#include "components/NamedColors.h"
#include "components/Theme.h"

#include <QVBoxLayout>

namespace quorbi {

CollapsibleHotkeysGroup::CollapsibleHotkeysGroup(const QList<HotkeyAssignment>& assignments, bool expanded,
                                                 std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent)
    , m_assignments(assignments)
    , m_onToggle(std::move(onToggle))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(4));
    m_header = new CollapsibleHeader(QStringLiteral("hotkeys"), assignments.size(),
                                     CollapsibleHeader::TitleWeight::semibold, this);
    column->addWidget(m_header);
    connect(m_header, &QAbstractButton::clicked, this, [this] {
        if (m_onToggle)
            m_onToggle();
    });
    // Comes last because it needs both m_header and the column layout.
    setExpanded(expanded);
}

bool CollapsibleHotkeysGroup::isExpanded() const
{
    return m_header->isChecked();
}

void CollapsibleHotkeysGroup::setAnimationEngine(AnimationEngine* engine)
{
    // The old spring goes first, as the group holds at most one; a null engine leaves m_spring
    // null.
    delete m_spring;
    m_spring = engine ? new DisclosureSpring(*engine, this) : nullptr;
}

// The body is built on the first opening and kept afterwards, so closing a group that was never
// opened changes just the header.
void CollapsibleHotkeysGroup::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
    if (expanded && !m_body)
        buildBody();
    if (!m_body)
        return;
    DisclosureSpring::showOrHide(m_spring, m_body, expanded, isVisible());
}

void CollapsibleHotkeysGroup::buildBody()
{
    m_body = CollapsibleScalarGroup::makeBodyFrame(this);
    for (const HotkeyAssignment& assignment : m_assignments)
        m_body->layout()->addWidget(CollapsibleScalarGroup::makeLine(
            assignment.name, assignment.key, NamedColors::color(NamedColors::Name::purple, palette()), m_body));
    layout()->addWidget(m_body);
}

} // namespace quorbi
