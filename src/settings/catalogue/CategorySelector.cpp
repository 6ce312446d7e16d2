/*
 * Connects category values to buttons through the group's ids: each id is the enumerator cast to
 * int, so the group is the only record of the selection. A click travels from the segment through
 * the group to categoryChosen, and setCategory checks a button directly. The widget paints only
 * the shared background, and the segments draw themselves on top.
 */
#include "settings/catalogue/CategorySelector.h"

#include "settings/catalogue/CategorySegment.h"

#include "components/ContinuousCorners.h"
#include "components/SoftShadow.h"
#include "components/Theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

#include <array>

namespace quorbi {

namespace {

// The order here is the order on screen, and the last entry is the one without a divider.
constexpr std::array<AppCategory, 3> categories{AppCategory::all, AppCategory::external, AppCategory::system};

} // namespace

CategorySelector::CategorySelector(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto* row = new QHBoxLayout(this);
    const int inset = Theme::px(4);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(0);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // With three categories the test holds only for i = 2, since 2 + 1 equals 3.
        auto* segment = new CategorySegment(label(categories[i]), i + 1 == categories.size(), this);
        // The ids must not be negative: -1 asks the group to assign an id itself, and category()
        // reads a negative id as no selection.
        m_group->addButton(segment, static_cast<int>(categories[i]));
        row->addWidget(segment, 1);
    }
    setCategory(AppCategory::all);
    // idClicked fires on a click but not on setChecked, which is why setCategory needs no signal
    // blocker.
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { emit categoryChosen(static_cast<AppCategory>(id)); });
    setAccessibleName(QStringLiteral("Category"));
}

QString CategorySelector::label(AppCategory category)
{
    switch (category) {
    case AppCategory::all:
        return QStringLiteral("All");
    case AppCategory::external:
        return QStringLiteral("External");
    case AppCategory::system:
        return QStringLiteral("System");
    }
    // Reached only by a value outside the enumerators above, which gets an empty label.
    return {};
}

void CategorySelector::setCategory(AppCategory category)
{
    // A category without a button leaves the current selection as it is.
    if (QAbstractButton* chosen = button(category))
        chosen->setChecked(true);
}

AppCategory CategorySelector::category() const
{
    const int id = m_group->checkedId();
    return id < 0 ? AppCategory::all : static_cast<AppCategory>(id);
}

QAbstractButton* CategorySelector::button(AppCategory category) const
{
    return m_group->button(static_cast<int>(category));
}

void CategorySelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the shadow inside the widget, where it would otherwise be clipped. The
    // bottom gets 3 against 1 at the top because the shadow is shifted down by 1.
    const QRectF area = QRectF(rect()).adjusted(2, 1, -2, -3);
    const QPainterPath shape = continuousRoundedRect(area, Theme::px(7));
    paintSoftShadow(painter, shape, 3, QColor(0, 0, 0, 15), QPointF(0, 1));
    painter.fillPath(shape, Theme::cardFill(palette()));
    painter.strokePath(shape, QPen(Theme::withOpacity(Theme::primary(palette()), 0.08), 0.5));
}

} // namespace quorbi
