/*
 * Fills a page's vertical layout from top to bottom, in the order the methods are called. The page
 * owns the layout and the widgets added here, so the helper itself can be a short-lived local: the
 * connections capture the bar and the model, not the helper.
 */
#include "settings/catalogue/CatalogueTabColumn.h"

#include "components/Theme.h"
#include "settings/catalogue/CatalogueHeaderCard.h"
#include "settings/catalogue/IconSizeBar.h"
#include "settings/window/LoadingConfigurationView.h"
#include "viewmodels/ConfigViewModel.h"

#include <QVBoxLayout>

namespace quorbi {

CatalogueTabColumn::CatalogueTabColumn(QWidget* page)
    : m_page(page)
    , m_column(new QVBoxLayout(page))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Theme::px(12));
}

void CatalogueTabColumn::addPlaceholder()
{
    m_column->addWidget(new LoadingConfigurationView(m_page));
}

void CatalogueTabColumn::addHeader(const QString& title, const QString& text)
{
    auto* header = new CatalogueHeaderCard(title, text, m_page);
    // The nested layout gives the card its outer margins, because the column itself has none and
    // other rows may run edge to edge.
    auto* headerRow = new QVBoxLayout;
    headerRow->setContentsMargins(Theme::px(12), Theme::px(8), Theme::px(12), 0);
    headerRow->addWidget(header);
    m_column->addLayout(headerRow);
}

IconSizeBar* CatalogueTabColumn::addIconSizeBar(ConfigViewModel& catalogue, double (ConfigViewModel::*scale)() const,
                                                void (ConfigViewModel::*updateScale)(double),
                                                void (ConfigViewModel::*scaleChanged)())
{
    auto* bar = new IconSizeBar(m_page);
    // The bar takes the model's scale before anything is connected, so this first value is not
    // written back to the model.
    bar->setScale((catalogue.*scale)());
    m_column->addWidget(bar);
    ConfigViewModel* model = &catalogue;
    // With the model as context, the connection ends when either the bar or the model is
    // destroyed.
    QObject::connect(bar, &IconSizeBar::scaleChanged, model,
                     [model, updateScale](double value) { (model->*updateScale)(value); });
    QObject::connect(model, scaleChanged, bar, [bar, model, scale] { bar->setScale((model->*scale)()); });
    return bar;
}

} // namespace quorbi
