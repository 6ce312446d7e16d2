/*
 * Shows a set of search results as list rows, or a painted notice when there are none. setResults
 * stores the entries and fills the model with one row each in the same order, so a row number is
 * also an index into m_results. Clicking or activating a row uses that number to find the full
 * entry and emits it.
 */
#include "settings/window/SettingsSearchResultsView.h"

#include "components/Theme.h"
#include "settings/window/HoverListView.h"
#include "settings/window/SettingsSearchResultDelegate.h"
#include "shared/symbols/Symbols.h"

#include <QPainter>
#include <QStackedLayout>
#include <QStandardItemModel>

namespace quorbi {

namespace {

// "No results" under a faint magnifying glass, 32 pt below the top of the space.
class NoResultsView : public QWidget {
public:
    // The text is painted rather than held in a label, so assistive technology learns it from this
    // name.
    explicit NoResultsView(QWidget* parent)
        : QWidget(parent)
    {
        setAccessibleName(QStringLiteral("No results"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor secondary = Theme::secondary(palette());
        const qreal glyph = 22;
        // Unscaled, the symbol occupies 32 to 54 and the text starts at 54 + 8 = 62. A missing
        // symbol leaves the text at the same height.
        qreal y = Theme::px(32);
        const QImage symbol = Symbols::tinted(QStringLiteral("magnifyingglass"), glyph,
                                              Theme::withOpacity(secondary, 0.5), devicePixelRatioF());
        if (!symbol.isNull())
            painter.drawImage(QRectF((width() - glyph) / 2, y, glyph, glyph), symbol);
        y += glyph + Theme::px(8);
        painter.setFont(Theme::font(this, 12));
        painter.setPen(secondary);
        painter.drawText(QRectF(0, y, width(), painter.fontMetrics().height()), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("No results"));
    }
};

} // namespace

SettingsSearchResultsView::SettingsSearchResultsView(QWidget* parent)
    : QWidget(parent)
    , m_model(new QStandardItemModel(this))
    , m_list(new HoverListView(this))
    , m_empty(new NoResultsView(this))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("settingsSearchResults"));
    m_list->setObjectName(QStringLiteral("settingsSearchResultList"));
    m_list->setAccessibleName(QStringLiteral("Search results"));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setModel(m_model);
    // A view doesn't take ownership of its delegate, so the list is made its parent to have it
    // deleted.
    m_list->setItemDelegate(new SettingsSearchResultDelegate(m_list));
    m_list->setContentsMargins(0, Theme::px(4), 0, Theme::px(4));
    m_stack->setContentsMargins(Theme::px(4), 0, Theme::px(4), 0);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);

    // The range test covers a row without a stored entry. The entry is emitted as a reference into
    // m_results, so a directly connected listener must finish with it before causing another
    // setResults.
    const auto choose = [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < static_cast<int>(m_results.size()))
            emit entryChosen(m_results.at(static_cast<std::size_t>(index.row())));
    };
    connect(m_list, &QAbstractItemView::clicked, this, choose);
    connect(m_list, &QAbstractItemView::activated, this, choose);
    // Starts on the notice page, so showsNoResults agrees with the empty m_results from the
    // beginning.
    setResults({});
}

// Replaces the previous rows entirely. Keep m_results and the model in step here, as the handler
// for clicks relies on equal positions.
void SettingsSearchResultsView::setResults(std::vector<SettingsSearchEntry> results)
{
    m_results = std::move(results);
    m_model->clear();
    for (const SettingsSearchEntry& entry : m_results) {
        auto* item = new QStandardItem(entry.label);
        item->setEditable(false);
        item->setData(static_cast<int>(entry.tab), SettingsSearchResultDelegate::tabRole);
        // A missing section is stored as an empty string, which the delegate takes as the sign to
        // leave out the chevron and section.
        item->setData(entry.section.value_or(QString()), SettingsSearchResultDelegate::sectionRole);
        // Gives for example the tab's title followed by ", Updates", or the title alone for an
        // entry without a section.
        QString where = rawValue(entry.tab);
        if (entry.section)
            where += QStringLiteral(", ") + *entry.section;
        item->setData(where, Qt::AccessibleDescriptionRole);
        m_model->appendRow(item);
    }
    // Making the first row current lets Return pick the top result without an arrow key being
    // pressed first.
    if (!m_results.empty())
        m_list->setCurrentIndex(m_model->index(0, 0));
    m_stack->setCurrentWidget(m_results.empty() ? m_empty : static_cast<QWidget*>(m_list));
}

bool SettingsSearchResultsView::showsNoResults() const
{
    return m_stack->currentWidget() == m_empty;
}

} // namespace quorbi
