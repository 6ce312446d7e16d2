/*
 * Shows a fixed line of text with a symbol to its left, on a tinted rounded background that the
 * widget paints itself. The labels are set up once in the constructor. The symbol's colour is
 * taken from the palette at that time, while the background reads the palette at each paint.
 */
#include "settings/catalogue/SlotRequestBanner.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace quorbi {

SlotRequestBanner::SlotRequestBanner(QWidget* parent)
    : QWidget(parent)
{
    auto* symbol = new QLabel(this);
    const QImage glyph =
        Symbols::tinted(QStringLiteral("hand.tap.fill"), 16, Theme::accent(palette()), devicePixelRatioF());
    if (!glyph.isNull())
        symbol->setPixmap(QPixmap::fromImage(glyph));
    auto* text = new QLabel(QStringLiteral("Select an app to add to menu"), this);
    text->setFont(Theme::font(this, 13, QFont::Medium));
    auto* row = new QHBoxLayout(this);
    const int inset = Theme::px(12);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(Theme::px(10));
    row->addWidget(symbol);
    row->addWidget(text);
    row->addStretch(1);
    // The banner is a plain widget, so it takes the label's text as its name for screen readers.
    setAccessibleName(text->text());
}

void SlotRequestBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(rect()), Theme::px(6)),
                     Theme::withOpacity(Theme::accent(palette()), 0.15));
}

} // namespace quorbi
