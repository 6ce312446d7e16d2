/*
 * Builds a centred column of symbol, text and caption labels and keeps their colours in step with
 * the widget's palette. The constructor creates the labels and then calls refresh, which renders
 * the symbol and recolours both text labels. A change of opacity or palette runs refresh again,
 * while the text, caption and spacing setters touch just their own label or layout.
 */
#include "settings/catalogue/TileEmptyState.h"

#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace quorbi {

TileEmptyState::TileEmptyState(const QString& symbolName, qreal symbolPoints, QWidget* parent)
    : QWidget(parent)
    , m_symbolName(symbolName)
    , m_symbolPoints(symbolPoints)
{
    m_symbol = new QLabel(this);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(this);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(Theme::font(this, 12));
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    m_caption->setFont(Theme::font(this, 10));
    // Hidden until setCaption brings text, so an unused caption adds no gap to the column.
    m_caption->hide();
    auto* column = new QVBoxLayout(this);
    column->setSpacing(Theme::px(12));
    column->addStretch(1);
    column->addWidget(m_symbol);
    column->addWidget(m_text);
    column->addWidget(m_caption);
    column->addStretch(1);
    refresh();
}

void TileEmptyState::setText(const QString& text)
{
    m_text->setText(text);
}

void TileEmptyState::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

void TileEmptyState::setSpacing(qreal points)
{
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->setSpacing(Theme::px(points));
}

void TileEmptyState::setSymbolOpacity(qreal opacity)
{
    m_symbolOpacity = opacity;
    refresh();
}

void TileEmptyState::refresh()
{
    const QColor secondary = Theme::secondary(palette());
    // The colour is baked into the image, so a new palette or opacity needs a new rendering, not
    // just a palette set on the label.
    const QImage glyph = Symbols::tinted(m_symbolName, m_symbolPoints, Theme::withOpacity(secondary, m_symbolOpacity),
                                         devicePixelRatioF());
    m_symbol->setPixmap(glyph.isNull() ? QPixmap() : QPixmap::fromImage(glyph));
    for (QLabel* label : {m_text, m_caption}) {
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, secondary);
        label->setPalette(labelPalette);
    }
}

void TileEmptyState::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // refresh sets palettes on the child labels alone, so it does not bring this event back to
    // this widget.
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

} // namespace quorbi
