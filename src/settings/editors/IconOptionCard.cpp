/*
 * Builds a checkable card from a layout of labels and paints the background and border beneath
 * them. The toggled signal shows or hides the extra rows, redraws the mark and asks for a repaint.
 * Painting reads the palette each time, while the mark is a ready-made pixmap that must be made
 * again when the palette changes.
 */
#include "settings/editors/IconOptionCard.h"

#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorbi {

IconOptionCard::IconOptionCard(const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    // One choice among its sibling cards: announced as a radio button, arrow keys move the choice.
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setText(title);

    m_column = new QVBoxLayout(this);
    const int inset = Theme::px(10);
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(Theme::px(10));

    auto* row = new QHBoxLayout;
    row->setSpacing(Theme::px(10));
    m_mark = new QLabel(this);
    m_mark->setFixedSize(Theme::px(16), Theme::px(16));
    row->addWidget(m_mark);
    m_leading = new QLabel(this);
    m_leading->setFixedSize(Theme::px(24), Theme::px(24));
    m_leading->setAlignment(Qt::AlignCenter);
    // Hidden, it takes no room in the row until setLeadingImage shows it.
    m_leading->hide();
    row->addWidget(m_leading);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Theme::px(2));
    m_title = new QLabel(title, this);
    m_title->setFont(Theme::font(this, 12));
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setFont(Theme::font(this, 10));
    QPalette secondary = m_subtitle->palette();
    secondary.setColor(QPalette::WindowText, Theme::secondary(palette()));
    m_subtitle->setPalette(secondary);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts);
    row->addStretch(1);
    m_column->addLayout(row);

    m_extras = new QWidget(this);
    m_extraColumn = new QVBoxLayout(m_extras);
    // 26 is the mark's 16 plus the row spacing of 10, so extra rows start under the texts when
    // there is no leading picture.
    m_extraColumn->setContentsMargins(Theme::px(26), 0, 0, 0);
    m_extraColumn->setSpacing(Theme::px(10));
    m_extras->hide();
    m_column->addWidget(m_extras);

    // Runs for clicks, setChecked and a sibling's choice alike. An empty extras box stays hidden,
    // or it would add column spacing below the row.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        m_extras->setVisible(checked && m_extraColumn->count() > 0);
        updateMark();
        update();
    });
    // No toggled signal comes for the initial state, so the mark is set once here.
    updateMark();
}

void IconOptionCard::setLeadingImage(const QImage& image, const QString& fallbackSymbol)
{
    const int side = Theme::px(24);
    const qreal ratio = devicePixelRatioF();
    if (!image.isNull()) {
        // Scaled in device pixels, then marked with the ratio to keep its size on screen: with a
        // side of 24 and ratio 2, a 100 x 50 picture becomes 48 x 24 pixels, shown as 24 x 12.
        QImage scaled = image.scaled(QSize(side, side) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        m_leading->setPixmap(QPixmap::fromImage(scaled));
    } else {
        m_leading->setPixmap(
            QPixmap::fromImage(Symbols::tinted(fallbackSymbol, 16, Theme::secondary(palette()), ratio)));
    }
    m_leading->show();
}

void IconOptionCard::addExtraRow(QWidget* row)
{
    m_extraColumn->addWidget(row);
    // A card that is already chosen sends no further toggled signal, so the box is shown here.
    m_extras->setVisible(isChecked());
}

QSize IconOptionCard::sizeHint() const
{
    // Hidden extras count for nothing in the layout, so the hint grows when a card with extra rows
    // is chosen.
    return m_column->sizeHint();
}

QSize IconOptionCard::minimumSizeHint() const
{
    return m_column->minimumSize();
}

void IconOptionCard::updateMark()
{
    const bool chosen = isChecked();
    const QColor color = chosen ? Theme::accent(palette()) : Theme::withOpacity(Theme::secondary(palette()), 0.5);
    m_mark->setPixmap(QPixmap::fromImage(Symbols::tinted(
        chosen ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), 16, color, devicePixelRatioF())));
}

void IconOptionCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        updateMark();
    QAbstractButton::changeEvent(event);
}

void IconOptionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, Theme::px(6), Theme::px(6));
    const QColor accent = Theme::accent(palette());
    if (isChecked()) {
        painter.fillPath(shape, Theme::withOpacity(accent, 0.08));
        painter.setPen(QPen(Theme::withOpacity(accent, 0.3), 1));
        painter.drawPath(shape);
    }
    // The focus ring goes over the chosen border and does not depend on it, so a focused card
    // shows it even when not chosen.
    if (hasFocus()) {
        painter.setPen(QPen(Theme::withOpacity(accent, 0.8), 2));
        painter.drawPath(shape);
    }
}

} // namespace quorbi
