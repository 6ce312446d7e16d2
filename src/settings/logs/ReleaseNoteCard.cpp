/*
 * Lays out one release note as a dated card beside a timeline dot, and paints every background
 * itself. The constructor creates just the texts, glyphs and spacing, with margins that leave room
 * for the badge shapes. paintEvent then reads the finished geometry and draws the dot, the line,
 * the card and the badges beneath the child widgets. The note's type supplies one configuration,
 * whose icon and colours are used by both the dot and the kind badge.
 */
#include "settings/logs/ReleaseNoteCard.h"

#include "components/Appearance.h"
#include "components/ContinuousCorners.h"
#include "components/SettingsCard.h"
#include "components/SoftShadow.h"
#include "components/Theme.h"
#include "platform/text/LocaleDateText.h"
#include "settings/logs/SpacedTextLabel.h"
#include "shared/symbols/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorbi {

namespace {

// Also the width of the timeline column, so the dot fills it from edge to edge.
constexpr int kDotSize = 40;
constexpr int kDotTop = 8;
// Used for the card and for both badges.
constexpr qreal kRadius = 12;
const QColor kShadow(0, 0, 0, 8); // black at 3 %

QLabel* plainLabel(const QString& text, qreal points, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Note texts come from the server: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(parent, points, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Shared by the timeline and the card's outline, so the two match.
QColor separatorColor(const QPalette& palette)
{
    return Theme::withOpacity(Theme::primary(palette), 0.15);
}

} // namespace

// The note is moved into m_note, so m_config has to read its type from there. Members are
// initialised in the order of their declaration, which means m_note must stay declared before
// m_config.
ReleaseNoteCard::ReleaseNoteCard(ReleaseNote note, bool showTimeline, QWidget* parent)
    : QWidget(parent)
    , m_note(std::move(note))
    , m_showTimeline(showTimeline)
    , m_config(ReleaseNoteTypeConfig::forType(m_note.type))
{
    const QPalette& pal = palette();
    const QColor label = Theme::primary(pal);
    const QColor secondary = Theme::secondary(pal);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // An empty widget that only reserves room: the dot and the line are painted by the card
    // itself. The minimum height of 48, the dot's offset of 8 plus its size of 40, keeps the dot
    // from being cut off on a short note.
    auto* timeline = new QWidget(this);
    timeline->setFixedWidth(kDotSize);
    timeline->setMinimumHeight(kDotTop + kDotSize);
    row->addWidget(timeline);

    auto* column = new QVBoxLayout;
    // The gap below belongs to this widget, so the painted line can run through it towards the
    // next step. Without a timeline there is nothing to bridge and the gap is dropped.
    column->setContentsMargins(0, 0, 0, m_showTimeline ? 32 : 0);
    column->setSpacing(0);
    auto* date = plainLabel(dateText(), 13, QFont::Medium, secondary, this);
    date->setContentsMargins(0, 8, 0, 8);
    column->addWidget(date);

    m_card = new QWidget(this);
    auto* cardColumn = new QVBoxLayout(m_card);
    cardColumn->setContentsMargins(20, 20, 20, 20);
    cardColumn->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    // A missing version and an empty one are treated alike: no badge is made, and paintEvent
    // checks the pointer before drawing its shape.
    if (m_note.version && !m_note.version->isEmpty()) {
        m_versionBadge = plainLabel(*m_note.version, 11, QFont::DemiBold, label, m_card);
        m_versionBadge->setObjectName(QStringLiteral("releaseVersionBadge"));
        m_versionBadge->setContentsMargins(10, 4, 10, 4);
        header->addWidget(m_versionBadge);
    }
    auto* kind = new QWidget(m_card);
    auto* kindRow = new QHBoxLayout(kind);
    kindRow->setContentsMargins(8, 4, 8, 4);
    kindRow->setSpacing(4);
    auto* kindIcon = new QLabel(kind);
    const QImage glyph = Symbols::tinted(m_config.icon, 10, label, devicePixelRatioF());
    if (!glyph.isNull()) {
        kindIcon->setPixmap(QPixmap::fromImage(glyph));
    }
    auto* kindText = plainLabel(m_config.label, 11, QFont::Medium, label, kind);
    kindRow->addWidget(kindIcon);
    kindRow->addWidget(kindText);
    kind->setAccessibleName(m_config.label);
    m_kindBadge = kind;
    header->addWidget(kind);
    header->addStretch(1);
    cardColumn->addLayout(header);

    auto* title = plainLabel(m_note.title, 18, QFont::DemiBold, label, m_card);
    title->setWordWrap(true);
    cardColumn->addWidget(title);
    auto* text = new SpacedTextLabel(m_note.content, 4, m_card);
    text->setFont(Theme::font(this, 13));
    text->setTextColor(secondary);
    cardColumn->addWidget(text);

    // With no comments the divider is left out too, so the card ends with the note's text.
    if (m_note.commentsCount > 0) {
        cardColumn->addWidget(SettingsCard::makeDivider(m_card));
        auto* comments = new QHBoxLayout;
        comments->setContentsMargins(0, 0, 0, 0);
        comments->setSpacing(6);
        auto* bubble = new QLabel(m_card);
        const QImage bubbleGlyph =
            Symbols::tinted(QStringLiteral("bubble.right.fill"), 12, secondary, devicePixelRatioF());
        if (!bubbleGlyph.isNull()) {
            bubble->setPixmap(QPixmap::fromImage(bubbleGlyph));
        }
        m_comments = plainLabel(QString::number(m_note.commentsCount), 12, QFont::Medium, secondary, m_card);
        comments->addWidget(bubble);
        comments->addWidget(m_comments);
        comments->addStretch(1);
        cardColumn->addLayout(comments);
    }

    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(0, 0, 0, 0);
    // As wide as its widest row needs, up to the width offered.
    cardRow->addWidget(m_card);
    cardRow->addStretch(1);
    column->addLayout(cardRow);
    row->addLayout(column, 1);
}

QString ReleaseNoteCard::dateText() const
{
    return formattedDate(m_note);
}

QString ReleaseNoteCard::formattedDate(const ReleaseNote& note, const QString& locale)
{
    // The release date wins when there is one; otherwise the note is dated by its creation.
    return text::LocaleDateText::mediumDate(note.releaseDate ? *note.releaseDate : note.createdAt, locale);
}

// Runs before the child widgets are painted, so what is drawn here lies under the texts and
// glyphs. Within it the order matters as well: each shadow precedes its fill, and the card
// precedes the badges that sit on it.
void ReleaseNoteCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool dark = isDarkAppearance(pal);

    // The dot with its symbol.
    const QRectF dot(0, kDotTop, kDotSize, kDotSize);
    QPainterPath circle;
    circle.addEllipse(dot);
    paintSoftShadow(painter, circle, 8, kShadow, QPointF(0, 2));
    painter.fillPath(circle, m_config.backgroundColor);
    painter.setPen(QPen(Theme::withOpacity(m_config.textColor, 0.3), 1));
    // Half a pixel inwards on each side, so the outline, one unit wide and centred on its path,
    // stays inside the 40 by 40 dot. The card and the badges are inset for the same reason.
    painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    const qreal iconSize = 16;
    const QImage icon =
        Symbols::tinted(m_config.icon, iconSize, dark ? QColor(Qt::white) : m_config.textColor, devicePixelRatioF());
    if (!icon.isNull()) {
        // Centres the symbol: the dot's centre is (20, 28), so a 16-wide icon starts at (12, 20).
        painter.drawImage(QPointF(dot.center().x() - iconSize / 2, dot.center().y() - iconSize / 2), icon);
    }

    // The line down to the next step, fading towards its end.
    if (m_showTimeline) {
        // Two units wide and centred under the dot, at x from 19 to 21. It begins at 52, four
        // below the dot's bottom edge of 48, and runs to the widget's bottom, so a height of 200
        // gives a line of 148. The lower bound of zero keeps the height from going negative on a
        // widget shorter than 52.
        const QRectF line(kDotSize / 2.0 - 1, dot.bottom() + 4, 2, std::max(0.0, height() - dot.bottom() - 4));
        const QColor separator = separatorColor(pal);
        QLinearGradient gradient(line.topLeft(), line.bottomLeft());
        gradient.setColorAt(0, separator);
        gradient.setColorAt(1, Theme::withOpacity(separator, 0.3));
        painter.fillRect(line, gradient);
    }

    // The card behind its rows.
    const QRectF card = QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(card, kRadius);
    paintSoftShadow(painter, shape, 8, kShadow, QPointF(0, 2));
    painter.fillPath(shape, pal.color(QPalette::Base));
    painter.setPen(QPen(separatorColor(pal), 1));
    painter.drawPath(shape);

    // The badges' fills and outlines, under their texts.
    const auto badgeShape = [this](const QWidget* badge) {
        // The badges are children of m_card, so their positions are relative to it and have to be
        // mapped to this widget before painting.
        const QRectF area(QPointF(badge->mapTo(this, QPoint(0, 0))), QSizeF(badge->size()));
        return continuousRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), kRadius);
    };
    if (m_versionBadge != nullptr) {
        const QPainterPath badge = badgeShape(m_versionBadge);
        const QRectF bounds = badge.boundingRect();
        // Makes the same left-to-right gradient at two strengths, 0.15 for the fill and 0.3 for
        // the outline. It holds `bounds` by reference and so must not be used outside this block.
        const auto gradient = [&bounds](qreal opacity) {
            QLinearGradient made(bounds.topLeft(), bounds.topRight());
            made.setColorAt(0, Theme::withOpacity(QColor::fromRgbF(1, 0, 0.5f), opacity));
            made.setColorAt(1, Theme::withOpacity(QColor::fromRgbF(1, 0.42f, 0.21f), opacity));
            return made;
        };
        painter.fillPath(badge, gradient(0.15));
        // The pen takes a brush instead of a colour, which lets the outline follow the gradient
        // across the badge.
        painter.setPen(QPen(QBrush(gradient(0.3)), 1));
        painter.drawPath(badge);
    }
    // Needs no null check, since the constructor makes the kind badge for every note.
    const QPainterPath kind = badgeShape(m_kindBadge);
    painter.fillPath(kind, m_config.backgroundColor);
    painter.setPen(QPen(Theme::withOpacity(m_config.textColor, 0.3), 1));
    painter.drawPath(kind);
}

} // namespace quorbi
