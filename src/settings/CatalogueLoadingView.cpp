/*
 * Fills a widget with one loading indicator, whose stretch factor gives it the free height of the
 * column.
 */
#include "settings/CatalogueLoadingView.h"

#include "components/LoadingIndicator.h"

#include <QVBoxLayout>

namespace quorbi {

CatalogueLoadingView::CatalogueLoadingView(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(new LoadingIndicator(QStringLiteral("Loading configuration..."), this), 1);
}

} // namespace quorbi
