/*
 * Draws a checkable row with a chevron and monospaced text: one elided line while collapsed, the
 * whole text wrapped while expanded. The button's checked state is the expansion state, and
 * toggling it asks the layout for a new height. Measuring and painting share the same font, text
 * offset and wrapping flags, and these must stay in step or expanded text would be cut off or
 * leave a gap.
 */
#include "components/IconDataRow.h"

#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace quorbi {

namespace {

constexpr qreal chevronPoints = 8;
constexpr qreal spacing = 4;

} // namespace

IconDataRow::IconDataRow(const RenderableLine& line, const QString& arrayKey, bool expanded, QWidget* parent)
    : QAbstractButton(parent)
    , m_line(line)
    , m_arrayKey(arrayKey)
{
    setCheckable(true);
    // Set before the handler below is connected, so the initial state does not run it.
    setChecked(expanded);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts consult this flag before calling heightForWidth(); without it an expanded row would
    // not get its wrapped height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_line.displayText(false));
    connect(this, &QAbstractButton::toggled, this, [this] {
        // Expanding changes the height as well as the picture, so a repaint alone is not enough.
        updateGeometry();
        update();
    });
}

QFont IconDataRow::textFont() const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(Theme::px(12));
    return font;
}

int IconDataRow::textOffset() const
{
    return Theme::px(chevronPoints) + Theme::px(spacing);
}

QRect IconDataRow::wrappedBounds(int textWidth) const
{
    // The height of 1 << 20 pixels leaves wrapping practically unbounded downwards, and the width
    // is at least 1 even when the row is narrower than the chevron column.
    return QFontMetrics(textFont())
        .boundingRect(QRect(0, 0, std::max(1, textWidth), 1 << 20), Qt::TextWrapAnywhere | Qt::AlignLeft, shownText());
}

QSize IconDataRow::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    const int lineHeight = std::max(metrics.height(), Theme::px(chevronPoints));
    // Measures the text unwrapped, so the preferred width fits it on one line in either state.
    return {textOffset() + metrics.horizontalAdvance(shownText()) + 1, lineHeight};
}

QSize IconDataRow::minimumSizeHint() const
{
    // Allows the row to shrink to about one character, so a long text does not force its container
    // wide; painting then elides or wraps.
    return {textOffset() + QFontMetrics(textFont()).averageCharWidth(), sizeHint().height()};
}

bool IconDataRow::hasHeightForWidth() const
{
    return true;
}

int IconDataRow::heightForWidth(int width) const
{
    const int lineHeight = sizeHint().height();
    if (!isChecked())
        return lineHeight;
    // With an offset of 12, a row 200 wide wraps its text at 188. The result never drops below one
    // line, even for empty text.
    return std::max(lineHeight, wrappedBounds(width - textOffset()).height());
}

void IconDataRow::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const QFont font = textFont();
    const QFontMetrics metrics(font);
    const int chevron = Theme::px(chevronPoints);
    // The chevron is centred on the first line rather than the full height, so it stays put when
    // the row expands.
    const int firstLine = std::max(metrics.height(), chevron);

    const QImage glyph = Symbols::tinted(isChecked() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                         chevron, Theme::secondary(colors), devicePixelRatioF());
    if (!glyph.isNull())
        painter.drawImage(QPointF(0, (firstLine - chevron) / 2.0), glyph);

    painter.setFont(font);
    painter.setPen(m_hovered ? Theme::accent(colors) : Theme::primary(colors));
    // Clamped so that a row narrower than the offset gets an empty text area, not a negative one.
    const QRect textRect(textOffset(), 0, std::max(0, width() - textOffset()), height());
    if (isChecked()) {
        painter.drawText(textRect, Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop, shownText());
    } else {
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(shownText(), Qt::ElideRight, textRect.width()));
    }
    if (hasFocus()) {
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(colors), 0.8), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset lets the 1-pixel pen fall on whole pixels inside the row.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void IconDataRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconDataRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void IconDataRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through click() so the checked state flips and the usual signals fire, as with the
        // mouse. Other keys keep the base class behaviour.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace quorbi
