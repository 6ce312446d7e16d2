/*
 * Lays out the filter controls in one row and turns their signals into the row's own. Changes by
 * the user flow outwards through the three signals, while an owner pushes values in through the
 * setters. The row keeps no copy of the filter values; they live in the controls.
 */
#include "settings/catalogue/CatalogueToolRow.h"

#include "components/HoverPicker.h"
#include "components/SwitchToggle.h"
#include "components/Theme.h"
#include "settings/catalogue/TileSearchField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace quorbi {

namespace {

// The label takes its font and its dimmed text colour from the parent, so the parent must not be
// null.
QLabel* secondaryLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(parent, 13));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(parent->palette()));
    label->setPalette(palette);
    return label;
}

} // namespace

CatalogueToolRow::CatalogueToolRow(QWidget* parent)
    : QWidget(parent)
{
    m_search = new TileSearchField(this);
    m_search->setMinimumWidth(Theme::px(120));

    m_hideUsed = new SwitchToggle(this);
    m_hideUsed->setAccessibleName(QStringLiteral("Hide used"));
    auto* hideUsedLabel = new QLabel(QStringLiteral("Hide used"), this);
    hideUsedLabel->setFont(Theme::font(this, 13));
    hideUsedLabel->setBuddy(m_hideUsed);

    m_sort = new HoverPicker(this);
    // Each entry shows the option's raw value as text and carries the enumerator as an int. The
    // handler for currentDataChanged casts that int back, and setSortOption selects by it, so all
    // three must use the same conversion.
    for (SortOption option : allSortOptions())
        m_sort->addItem(rawValue(option), static_cast<int>(option));
    m_sort->setAccessibleName(QStringLiteral("Sort"));
    auto* sortLabel = secondaryLabel(QStringLiteral("Sort:"), this);
    sortLabel->setBuddy(m_sort);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(Theme::px(16), 0, Theme::px(16), 0);
    m_row->setSpacing(Theme::px(12));
    // The search box alone has a stretch factor, so it absorbs the spare width while the switch
    // and the menu keep their natural size.
    m_row->addWidget(m_search, 1);
    // Each label sits in a nested layout with its control, which keeps the pair closer together
    // than the gap between groups.
    auto* hideUsed = new QHBoxLayout;
    hideUsed->setSpacing(Theme::px(6));
    hideUsed->addWidget(m_hideUsed);
    hideUsed->addWidget(hideUsedLabel);
    m_row->addLayout(hideUsed);
    auto* sort = new QHBoxLayout;
    sort->setSpacing(Theme::px(8));
    sort->addWidget(sortLabel);
    sort->addWidget(m_sort);
    m_row->addLayout(sort);

    connect(m_search, &QLineEdit::textChanged, this, &CatalogueToolRow::searchTextChanged);
    connect(m_hideUsed, &QAbstractButton::toggled, this, &CatalogueToolRow::hideUsedChanged);
    connect(m_sort, &HoverPicker::currentDataChanged, this,
            [this](const QVariant& value) { emit sortOptionChanged(static_cast<SortOption>(value.toInt())); });
    // The tab order follows the visual order: search box, switch, menu.
    setTabOrder(m_search, m_hideUsed);
    setTabOrder(m_hideUsed, m_sort);
}

void CatalogueToolRow::setSearchText(const QString& text)
{
    // Setting a line edit's text moves the cursor to the end and clears the undo history.
    // Returning early keeps both intact when an owner echoes back what the user has just typed.
    if (m_search->text() == text)
        return;
    // Blocking the field silences textChanged for all its listeners, not just this row, until the
    // function returns.
    const QSignalBlocker blocker(m_search);
    m_search->setText(text);
    // The clear button follows the text even when the change is not reported.
    m_search->clearAction()->setVisible(!text.isEmpty());
}

void CatalogueToolRow::setHideUsed(bool hideUsed)
{
    const QSignalBlocker blocker(m_hideUsed);
    m_hideUsed->setChecked(hideUsed);
}

void CatalogueToolRow::setSortOption(SortOption option)
{
    m_sort->setCurrentData(static_cast<int>(option));
}

void CatalogueToolRow::addTrailingWidget(QWidget* widget)
{
    // The widget lands to the right of the sort menu, and further calls append after it.
    m_row->addWidget(widget);
}

} // namespace quorbi
