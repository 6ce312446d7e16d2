/*
 * Shows a group of settings under a clickable header and creates the lines below it only when the
 * group is first opened. A click does no opening here: it runs the owner's callback, and the owner
 * answers through setExpanded, which updates the header and then shows or hides the body. The
 * header's checked state is the only record of whether the group is open. The static builders keep
 * no state, so other rows can use them too.
 */
#include "components/CollapsibleScalarGroup.h"

#include "components/CollapsibleHeader.h"
#include "components/DisclosureSpring.h"
#include "components/NamedColors.h"
#include "components/RoundedFillFrame.h"
#include "components/Theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorbi {

CollapsibleScalarGroup::CollapsibleScalarGroup(const QString& groupKey, const QList<ScalarField>& fields, bool expanded,
                                               std::function<void()> onToggle, ColorForType colorForType,
                                               QWidget* parent)
    : QWidget(parent)
    , m_groupKey(groupKey)
    , m_fields(fields)
    , m_onToggle(std::move(onToggle))
    , m_colorForType(std::move(colorForType))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(4));
    m_header = new CollapsibleHeader(groupKey, fields.size(), CollapsibleHeader::TitleWeight::semibold, this);
    column->addWidget(m_header);
    connect(m_header, &QAbstractButton::clicked, this, [this] {
        if (m_onToggle)
            m_onToggle();
    });
    // Comes last because opening may build the body, which needs the layout, the header and the
    // stored fields. A group that starts closed gets no body yet.
    setExpanded(expanded);
}

bool CollapsibleScalarGroup::isExpanded() const
{
    return m_header->isChecked();
}

void CollapsibleScalarGroup::setAnimationEngine(AnimationEngine* engine)
{
    // The old spring goes before its replacement is made; deleting null does nothing. A null
    // engine leaves no spring.
    delete m_spring;
    m_spring = engine ? new DisclosureSpring(*engine, this) : nullptr;
}

void CollapsibleScalarGroup::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
    if (expanded && !m_body)
        buildBody();
    // A group that was never opened has nothing to hide. Once built, the body is kept through
    // later closings.
    if (!m_body)
        return;
    DisclosureSpring::showOrHide(m_spring, m_body, expanded, isVisible());
}

void CollapsibleScalarGroup::buildBody()
{
    m_body = makeBodyFrame(this);
    for (const ScalarField& field : m_fields) {
        // Colours are worked out here, from the palette at the first opening. Without a colour
        // callback, values take the primary colour.
        const QColor color = m_colorForType ? m_colorForType(field.type, palette()) : Theme::primary(palette());
        m_body->layout()->addWidget(makeLine(field.key, field.value, color, m_body));
    }
    layout()->addWidget(m_body);
}

QWidget* CollapsibleScalarGroup::makeBodyFrame(QWidget* parent)
{
    // The fill is given as a function of the palette, not as a fixed colour.
    auto* frame = new RoundedFillFrame(
        [](const QPalette& colors) { return Theme::withOpacity(colors.color(QPalette::Base), 0.3); }, 4, parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(Theme::px(16), Theme::px(4), Theme::px(8), Theme::px(4));
    column->setSpacing(Theme::px(2));
    return frame;
}

QLabel* CollapsibleScalarGroup::makeMonospacedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(Theme::px(12));
    label->setFont(font);
    // Set before the text so that a value such as "<b>x</b>" shows literally; a label's default
    // format would render it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget* CollapsibleScalarGroup::makeLine(const QString& name, const QString& value, const QColor& valueColor,
                                          QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(Theme::px(4), 0, 0, 0);
    row->setSpacing(Theme::px(4));
    QLabel* key = makeMonospacedLabel(name + QLatin1Char(':'), line);
    QPalette keyColors = key->palette();
    keyColors.setColor(QPalette::WindowText, Theme::secondary(keyColors));
    key->setPalette(keyColors);
    QLabel* shown = makeMonospacedLabel(value, line);
    // Only the value wraps, in the width its stretch of 1 gives it; the top alignment below keeps
    // the key level with the value's first line.
    shown->setWordWrap(true);
    QPalette valueColors = shown->palette();
    valueColors.setColor(QPalette::WindowText, valueColor);
    shown->setPalette(valueColors);
    row->addWidget(key, 0, Qt::AlignTop);
    row->addWidget(shown, 1, Qt::AlignTop);
    return line;
}

} // namespace quorbi
