/*
 * Draws a rounded search field with a search symbol and a clear button. The button sets an empty
 * text, the resulting textChanged hides the button, and typing shows it again. Each paint lays the
 * fill first and lets QLineEdit draw over it, and a palette or style change renders both icons
 * anew.
 */
#include "settings/catalogue/TileSearchField.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace quorbi {

namespace {

QIcon symbolIcon(const QString& name, const QColor& color, qreal ratio)
{
    const QImage glyph = Symbols::tinted(name, 14, color, ratio);
    return glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph));
}

} // namespace

TileSearchField::TileSearchField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setPlaceholderText(QStringLiteral("Search..."));
    setAccessibleName(QStringLiteral("Search"));
    const int inset = Theme::px(8);
    setTextMargins(inset / 2, inset, inset / 2, inset);
    m_search = addAction(QIcon(), QLineEdit::LeadingPosition);
    m_clear = addAction(QIcon(), QLineEdit::TrailingPosition);
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setText(QStringLiteral("Clear"));
    // textChanged does not fire for the initial empty text, so the button has to start hidden
    // here.
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, [this] { setText(QString()); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    // The field's own panel stays clear; the rounded fill is painted under it.
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    // This can send a palette change at once, and changeEvent then reaches refreshIcons, so both
    // actions have to exist by now.
    setPalette(transparent);
    refreshIcons();
}

void TileSearchField::refreshIcons()
{
    const QColor secondary = Theme::secondary(palette());
    m_search->setIcon(symbolIcon(QStringLiteral("magnifyingglass"), secondary, devicePixelRatioF()));
    m_clear->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), secondary, devicePixelRatioF()));
}

void TileSearchField::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before QLineEdit opens its own, since a widget can
        // have one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(QRectF(rect()), Theme::px(6)), Theme::cardFill(palette()));
    }
    QLineEdit::paintEvent(event);
}

void TileSearchField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        refreshIcons();
}

} // namespace quorbi
