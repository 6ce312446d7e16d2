/*
 * Paints a checkable button by hand: chevron, title and count badge on one line, with an optional
 * preview below while unchecked. Size and painting share the same fonts, paddings and
 * firstLineHeight(), so a change to one layout must be made in the other. Whatever alters the
 * preview's visibility calls updateGeometry() as well as update(), because the height changes with
 * it.
 */
#include "components/CollapsibleHeader.h"

#include "components/ContinuousCorners.h"
#include "components/NamedColors.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace quorbi {

namespace {

// Unscaled measures; each goes through Theme::px() before use.
constexpr qreal sidePadding = 8;
constexpr qreal verticalPadding = 6;
constexpr qreal spacing = 6;
constexpr qreal chevronPoints = 9;
constexpr qreal previewSpacing = 2;

// The size is set in pixels through Theme::px(), and the family is the system's fixed-width font;
// the widget has no influence on either.
QFont monospaced(const QWidget* widget, qreal points, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(Theme::px(points));
    font.setWeight(weight);
    Q_UNUSED(widget);
    return font;
}

} // namespace

CollapsibleHeader::CollapsibleHeader(const QString& title, qsizetype count, TitleWeight weight, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_count(count)
    , m_weight(weight)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // The fixed vertical policy makes layouts use the height from sizeHint(), so the row grows and
    // shrinks with the preview.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(title);
    // The text is painted by hand, so title and count are also handed to assistive tools here.
    setAccessibleName(title);
    setAccessibleDescription(QString::number(count));
    // Toggling shows or hides the preview line, so the layout has to ask for the new height.
    connect(this, &QAbstractButton::toggled, this, [this] {
        updateGeometry();
        update();
    });
}

void CollapsibleHeader::setPreview(const QString& preview)
{
    m_preview = preview;
    updateGeometry();
    update();
}

// Shared by sizeHint() and paintEvent(), which keeps the reserved height and the drawn lines in
// step.
bool CollapsibleHeader::showsPreview() const
{
    return !isChecked() && !m_preview.isEmpty();
}

QFont CollapsibleHeader::titleFont() const
{
    return monospaced(this, 12, m_weight == TitleWeight::semibold ? QFont::DemiBold : QFont::Normal);
}

QFont CollapsibleHeader::badgeFont() const
{
    return Theme::font(this, 11, QFont::Medium);
}

QFont CollapsibleHeader::previewFont() const
{
    return monospaced(this, 11, QFont::Normal);
}

QSize CollapsibleHeader::badgeSize() const
{
    const QFontMetrics metrics(badgeFont());
    // The number's width plus 6 on either side and its line height plus 2 above and below, each
    // scaled.
    return {metrics.horizontalAdvance(QString::number(m_count)) + 2 * Theme::px(6),
            metrics.height() + 2 * Theme::px(2)};
}

int CollapsibleHeader::firstLineHeight() const
{
    // The tallest of title, badge and chevron sets the line; all three are then centred on it.
    return std::max({QFontMetrics(titleFont()).height(), badgeSize().height(), Theme::px(chevronPoints)});
}

QSize CollapsibleHeader::sizeHint() const
{
    const int titleWidth = QFontMetrics(titleFont()).horizontalAdvance(m_title);
    // Two gaps are counted: chevron to title and title to badge.
    int width = 2 * Theme::px(sidePadding) + Theme::px(chevronPoints) + 2 * Theme::px(spacing) + titleWidth
        + badgeSize().width();
    int height = firstLineHeight();
    if (showsPreview()) {
        const QFontMetrics preview(previewFont());
        // The preview starts where the title does, so its line needs one gap and no room for the
        // badge.
        width = std::max(width,
                         2 * Theme::px(sidePadding) + Theme::px(chevronPoints) + Theme::px(spacing)
                             + preview.horizontalAdvance(m_preview));
        height += Theme::px(previewSpacing) + preview.height();
    }
    return {width, height + 2 * Theme::px(verticalPadding)};
}

QSize CollapsibleHeader::minimumSizeHint() const
{
    // Lets the row become narrower than its text, which is elided when painted; the height is not
    // given up.
    return {2 * Theme::px(sidePadding) + Theme::px(chevronPoints), sizeHint().height()};
}

void CollapsibleHeader::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const QRectF area = rect();
    if (m_hovered)
        painter.fillPath(continuousRoundedRect(area, 4),
                         Theme::withOpacity(NamedColors::color(NamedColors::Name::gray, colors), 0.15));
    if (hasFocus()) {
        // The inset of 0.75 is half the pen's width, which keeps the focus ring's outer edge
        // inside the widget.
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(colors), 0.8), 1.5));
        painter.drawPath(continuousRoundedRect(area.adjusted(0.75, 0.75, -0.75, -0.75), 4));
    }

    const int left = Theme::px(sidePadding);
    const int top = Theme::px(verticalPadding);
    const int lineHeight = firstLineHeight();
    const int chevron = Theme::px(chevronPoints);
    int x = left;

    // The chevron is centred on the title line; the middle column starts after it.
    const QImage glyph = Symbols::tinted(isChecked() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                         chevron, Theme::secondary(colors), devicePixelRatioF());
    if (!glyph.isNull())
        painter.drawImage(QPointF(x, top + (lineHeight - chevron) / 2.0), glyph);
    x += chevron + Theme::px(spacing);

    const QFont title = titleFont();
    const QFontMetrics titleMetrics(title);
    // The right margin equals the left one, hence the second subtraction.
    const int available = width() - x - left;
    painter.setFont(title);
    painter.setPen(Theme::primary(colors));
    // Clamped to 0 because a narrow widget can make the available width negative.
    const QString shownTitle = titleMetrics.elidedText(m_title, Qt::ElideRight, std::max(0, available));
    painter.drawText(QRect(x, top, std::max(0, available), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, shownTitle);
    // Advances by the elided text's width, so the badge follows what is shown, not the full title.
    x += titleMetrics.horizontalAdvance(shownTitle) + Theme::px(spacing);

    const QSize badge = badgeSize();
    const QRectF badgeRect(x, top + (lineHeight - badge.height()) / 2.0, badge.width(), badge.height());
    // A radius of half the height rounds the ends into a capsule.
    const qreal capsule = badgeRect.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(Theme::accent(colors), 0.8));
    painter.drawRoundedRect(badgeRect, capsule, capsule);
    painter.setFont(badgeFont());
    painter.setPen(Qt::white);
    painter.drawText(badgeRect, Qt::AlignCenter, QString::number(m_count));

    if (showsPreview()) {
        // The same offset as the title's, so both lines share a left edge.
        const int previewX = left + chevron + Theme::px(spacing);
        const QFont font = previewFont();
        const QFontMetrics metrics(font);
        const int previewWidth = std::max(0, width() - previewX - left);
        painter.setFont(font);
        painter.setPen(Theme::secondary(colors));
        painter.drawText(QRect(previewX, top + lineHeight + Theme::px(previewSpacing), previewWidth, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(m_preview, Qt::ElideRight, previewWidth));
    }
}

void CollapsibleHeader::enterEvent(QEnterEvent* event)
{
    // The flag only selects the background in paintEvent(), so a repaint is enough and the
    // geometry stays.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CollapsibleHeader::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CollapsibleHeader::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() takes the route of a mouse click: it flips the checked state and emits clicked,
        // so listeners need no separate handling for the keyboard. The event ends here and does
        // not reach the base class.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CollapsibleHeader::changeEvent(QEvent* event)
{
    // The badge font is derived from this widget, so a new font can change the size hint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

} // namespace quorbi
