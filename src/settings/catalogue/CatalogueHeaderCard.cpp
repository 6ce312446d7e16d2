/*
 * Stacks two wrapping labels in a padded column and paints the rounded background behind them. The
 * help label carries a palette of its own, so its colour is set once at construction and again
 * whenever the card's palette changes.
 */
#include "settings/catalogue/CatalogueHeaderCard.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorbi {

CatalogueHeaderCard::CatalogueHeaderCard(const QString& title, const QString& help, QWidget* parent)
    : QWidget(parent)
{
    m_title = new QLabel(title, this);
    m_title->setFont(Theme::font(this, 13, QFont::Medium));
    m_title->setWordWrap(true);
    m_help = new QLabel(help, this);
    m_help->setFont(Theme::font(this, 13));
    m_help->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    const int inset = Theme::px(Theme::cardInset);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(Theme::px(8));
    column->addWidget(m_title);
    column->addWidget(m_help);
    // Maximum makes the preferred height the upper limit, so spare height on the page goes
    // elsewhere.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    refreshColors();
}

void CatalogueHeaderCard::refreshColors()
{
    // This changes the label's palette, not the card's, so the card gets no new PaletteChange and
    // changeEvent does not loop.
    QPalette helpPalette = m_help->palette();
    helpPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_help->setPalette(helpPalette);
}

void CatalogueHeaderCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(rect()), Theme::px(6)), Theme::cardFill(palette()));
}

void CatalogueHeaderCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshColors();
}

} // namespace quorbi
