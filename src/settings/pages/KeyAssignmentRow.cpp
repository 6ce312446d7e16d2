/*
 * Builds one row from a key and a shortcut and draws its pictures by hand. The constructor paints
 * the key badge and the icon into pixmaps once, so neither follows a later change of name, icon or
 * colours. It also records the name, icon bytes and palette it used, and showsCurrently() compares
 * these with the present values to tell whether the row can stay. Only the name text is renewed
 * during the row's life: elideName() cuts it to the label's width again on a resize or a font
 * change.
 */
#include "settings/pages/KeyAssignmentRow.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "model/Shortcut.h"
#include "services/IconCache.h"
#include "shared/symbols/Symbols.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QToolButton>

#include <cmath>

namespace quorbi {

namespace {

constexpr qreal badgeSide = 28;
constexpr qreal iconSide = 20;
constexpr qreal symbolPoints = 14;

// A ratio that is zero, negative or not finite becomes 1.0, since it later multiplies pixel sizes
// and is set on pixmaps.
qreal screenRatio(const QWidget* widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

QPixmap blankPixmap(qreal side, qreal ratio)
{
    // Rounds up so that a fractional ratio never leaves the picture short of its logical size: a
    // scaled side of 28 at ratio 1.3 is 36.4, which gives 37 pixels.
    const int pixels = static_cast<int>(std::ceil(Theme::px(side) * ratio));
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The cap behind a key, the same for every row in the same colours: drawn once and kept in
// the pixmap cache, since filling its antialiased outline costs more than the rest of a row.
QPixmap keyFace(const QWidget* widget, qreal ratio)
{
    const QColor secondary = Theme::secondary(widget->palette());
    const qreal side = Theme::px(badgeSide);
    // The key names everything that alters the drawing: side, ratio and the full 64-bit colour as
    // 16 hex digits. Anything new that affects the face must be added here, or rows would get a
    // stale picture from the cache.
    const QString cacheKey = QStringLiteral("quorbi.keyAssignmentFace:%1:%2:%3")
                                 .arg(side)
                                 .arg(ratio)
                                 .arg(quint64(secondary.rgba64()), 16, 16, QLatin1Char('0'));
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap))
        return pixmap;
    pixmap = blankPixmap(badgeSide, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset keeps the one-unit outline inside the pixmap: with a side of 28 the path
    // runs from 0.5 to 27.5 and its stroke covers 0 to 28.
    const QRectF face(0.5, 0.5, side - 1, side - 1);
    const QPainterPath shape = continuousRoundedRect(face, Theme::px(5));
    painter.fillPath(shape, Theme::withOpacity(secondary, 0.12));
    painter.setPen(QPen(Theme::withOpacity(secondary, 0.3), 1.0));
    painter.drawPath(shape);
    // Painting ends before the pixmap is shared, so the cached copy is finished and no painter is
    // still active on it.
    painter.end();
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

QPixmap keyBadge(const QWidget* widget, const QString& key)
{
    const qreal ratio = screenRatio(widget);
    // This copy shares its data with the cached face. Opening a painter on it detaches it, so the
    // letter lands on this badge only and the cached face stays blank.
    QPixmap pixmap = keyFace(widget, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = Theme::px(badgeSide);
    painter.setFont(Theme::font(widget, 12, QFont::Medium));
    painter.setPen(Theme::primary(widget->palette()));
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, key.toUpper());
    return pixmap;
}

QPixmap iconPicture(const QWidget* widget, const std::optional<QImage>& image, const QString& symbol)
{
    const qreal ratio = screenRatio(widget);
    QPixmap pixmap = blankPixmap(iconSide, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = Theme::px(iconSide);
    if (image) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is stretched to the full square, whatever its proportions, and the clip rounds
        // its corners.
        painter.setClipPath(continuousRoundedRect(QRectF(0, 0, side, side), Theme::px(4)));
        painter.drawImage(QRectF(0, 0, side, side), *image);
        return pixmap;
    }
    const qreal glyph = Theme::px(symbolPoints);
    const QImage tinted = Symbols::tinted(symbol, glyph, Theme::secondary(widget->palette()), ratio);
    // The smaller glyph is centred: with sides of 20 and 14 it starts at (20 - 14) / 2 = 3. A null
    // glyph image leaves the picture transparent.
    if (!tinted.isNull())
        painter.drawImage(QRectF((side - glyph) / 2, (side - glyph) / 2, glyph, glyph), tinted);
    return pixmap;
}

} // namespace

KeyAssignmentRow::KeyAssignmentRow(const QString& key, std::shared_ptr<Shortcut> shortcut, IconCache* iconCache,
                                   std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
    , m_shortcut(std::move(shortcut))
    , m_onRemove(std::move(onRemove))
{
    setObjectName(QStringLiteral("keyAssignment:") + key);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(Theme::px(10));
    row->setContentsMargins(Theme::px(10), Theme::px(7), Theme::px(10), Theme::px(7));

    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("keyBadge"));
    badge->setFixedSize(Theme::px(badgeSide), Theme::px(badgeSide));
    badge->setPixmap(keyBadge(this, m_key));
    badge->setAccessibleName(m_key.toUpper());
    row->addWidget(badge, 0, Qt::AlignVCenter);

    // These snapshots must describe what the pictures below are painted from, because
    // showsCurrently() trusts them. With a null shortcut the name, icon data and symbol stay
    // empty.
    m_shownPalette = palette();
    std::optional<QImage> image;
    if (m_shortcut) {
        m_shownName = m_shortcut->name();
        m_shownIconData = m_shortcut->iconData();
        image = iconImage(*m_shortcut, iconCache);
        if (!image)
            m_iconSymbol = fallbackSymbol(*m_shortcut);
    }
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setFixedSize(Theme::px(iconSide), Theme::px(iconSide));
    icon->setPixmap(iconPicture(this, image, m_iconSymbol));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("name"));
    m_nameLabel->setFont(Theme::font(this, 12));
    // Plain text keeps a name that contains markup from being rendered as rich text.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setWordWrap(false);
    // The name takes the room left over and is cut at its end when that is too little.
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_nameLabel->setMinimumWidth(0);
    // Assistive tools get the full name here, as the visible text may be cut short.
    if (m_shortcut)
        m_nameLabel->setAccessibleName(m_shortcut->name());
    row->addWidget(m_nameLabel, 1, Qt::AlignVCenter);

    m_removeButton = new QToolButton(this);
    m_removeButton->setObjectName(QStringLiteral("remove"));
    m_removeButton->setAutoRaise(true);
    m_removeButton->setFocusPolicy(Qt::StrongFocus);
    m_removeButton->setToolTip(removeHelpText);
    m_removeButton->setAccessibleName(removeHelpText);
    const qreal glyph = Theme::px(symbolPoints);
    m_removeButton->setIconSize(QSize(static_cast<int>(glyph), static_cast<int>(glyph)));
    m_removeButton->setIcon(
        QPixmap::fromImage(Symbols::tinted(QStringLiteral("xmark.circle.fill"), glyph,
                                           Theme::withOpacity(Theme::secondary(palette()), 0.6), screenRatio(this))));
    // An empty callback is allowed and makes the button do nothing; calling an empty std::function
    // would throw.
    connect(m_removeButton, &QToolButton::clicked, this, [this] {
        if (m_onRemove)
            m_onRemove();
    });
    row->addWidget(m_removeButton, 0, Qt::AlignVCenter);
    elideName();
}

std::optional<QImage> KeyAssignmentRow::iconImage(const Shortcut& shortcut, IconCache* iconCache)
{
    const std::optional<QByteArray> data = shortcut.iconData();
    if (!data)
        return std::nullopt;
    // With a cache its answer is final, even when it is nothing; the local decoding below serves
    // only callers without one.
    if (iconCache)
        return iconCache->image(*data);
    QImage decoded;
    if (!decoded.loadFromData(*data))
        return std::nullopt;
    return decoded;
}

bool KeyAssignmentRow::showsCurrently(const QString& key, const std::shared_ptr<Shortcut>& shortcut) const
{
    // Shortcuts are compared by pointer, so another object with equal contents counts as a
    // different one.
    if (key != m_key || shortcut != m_shortcut)
        return false;
    // A row is made before it has a parent, in the application's colours.
    if (QApplication::palette(this) != m_shownPalette)
        return false;
    if (!m_shortcut)
        return true;
    // Without an image the symbol depends on the kind of item.
    return m_shortcut->name() == m_shownName && m_shortcut->iconData() == m_shownIconData
        && (m_iconSymbol.isEmpty() || fallbackSymbol(*m_shortcut) == m_iconSymbol);
}

QString KeyAssignmentRow::fallbackSymbol(const Shortcut& shortcut)
{
    return shortcut.terminalCommand() ? QStringLiteral("terminal") : QStringLiteral("app.fill");
}

void KeyAssignmentRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideName();
}

void KeyAssignmentRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elideName();
}

void KeyAssignmentRow::elideName()
{
    // Resize and font events can reach this before the constructor has made the label.
    if (!m_nameLabel)
        return;
    // Starts from the shortcut's full name and not from the label's text, so a name that was cut
    // grows back when the row widens. A label without width gets the name whole.
    const QString name = m_shortcut ? m_shortcut->name() : QString();
    const int width = m_nameLabel->width();
    m_nameLabel->setText(width > 0 ? m_nameLabel->fontMetrics().elidedText(name, Qt::ElideRight, width) : name);
}

} // namespace quorbi
