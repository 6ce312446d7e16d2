/*
 * Builds one row of the log list from a diagnostic entry, which the row keeps as its own copy. The
 * constructor lays out the symbol, badge, time, message and copy button once, and afterwards only
 * the button's icon changes. Copying puts the entry on the clipboard, sets the copied flag and
 * redraws the icon, and a scheduled callback later clears the flag and redraws it again. The card
 * and badge backgrounds are not widgets: paintEvent draws them from the current geometry, under
 * the child labels.
 */
#include "settings/logs/LogEntryRow.h"

#include "base/Scheduler.h"
#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "platform/text/LocaleDateText.h"
#include "shared/symbols/Symbols.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorbi {

namespace {

constexpr auto kFeedback = std::chrono::milliseconds(1500);

// Every row draws the same few glyphs: render each once.
QPixmap symbolPixmap(const QString& name, qreal size, const QColor& color, qreal ratio)
{
    static QHash<QString, QPixmap> cache;
    // The key holds everything that changes the rendered pixels, so a row on a screen with another
    // pixel ratio gets its own entry. The green checkmark at ratio 2 gives
    // "checkmark|11|#ff34c759|2".
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(name).arg(size).arg(color.name(QColor::HexArgb)).arg(ratio);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    const QImage image = Symbols::tinted(name, size, color, ratio);
    // A symbol that can't be rendered is stored as a null pixmap, so later rows find that entry
    // instead of trying to render it again.
    const QPixmap pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    cache.insert(key, pixmap);
    return pixmap;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    // Works on a copy of the widget's palette and replaces one role, which leaves its other
    // colours as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

// The entry is moved into m_entry, so the body has to read m_entry and not the emptied parameter.
LogEntryRow::LogEntryRow(DiagnosticEntry entry, base::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_scheduler(scheduler)
{
    const QColor secondary = Theme::secondary(palette());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);

    auto* icon = new QLabel(this);
    // The fixed width keeps the text columns of all rows in line, though the two level symbols may
    // differ in width.
    icon->setFixedWidth(16);
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setPixmap(symbolPixmap(symbolName(m_entry.level()), 12, levelColor(m_entry.level()), devicePixelRatioF()));
    icon->setAccessibleName(m_entry.level() == DiagnosticLevel::fault ? QStringLiteral("Critical")
                                                                      : QStringLiteral("Error"));
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    m_badge = new QLabel(capitalized(m_entry.category()), this);
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setFont(Theme::font(this, 10, QFont::DemiBold));
    m_badge->setContentsMargins(6, 2, 6, 2);
    setTextColor(m_badge, secondary); // its rounded fill is painted by the row
    m_time = new QLabel(text::LocaleDateText::abbreviatedDateTime(m_entry.timestamp()), this);
    m_time->setTextFormat(Qt::PlainText);
    m_time->setFont(Theme::font(this, 10));
    setTextColor(m_time, secondary);
    header->addWidget(m_badge);
    header->addWidget(m_time);
    header->addStretch(1);
    column->addLayout(header);

    // Trimming affects only what is shown; copyLine still works from the stored message.
    m_message = new QLabel(m_entry.message().trimmed(), this);
    // A message is data: never read as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    m_message->setFont(mono);
    column->addWidget(m_message);
    row->addLayout(column, 1);

    m_copyButton = new QToolButton(this);
    m_copyButton->setAutoRaise(true);
    m_copyButton->setToolTip(QStringLiteral("Copy entry"));
    m_copyButton->setAccessibleName(QStringLiteral("Copy entry"));
    m_copyButton->setCursor(Qt::PointingHandCursor);
    connect(m_copyButton, &QToolButton::clicked, this, &LogEntryRow::copyToClipboard);
    row->addWidget(m_copyButton, 0, Qt::AlignTop);
    updateCopyButton();
}

// A fault in category "network" with the message "Timed out" ends in "] CRITICAL [network] Timed
// out". Any level other than fault is written as ERROR.
QString LogEntryRow::copyLine(const DiagnosticEntry& entry)
{
    const QString time = QLocale::c().toString(entry.timestamp().toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString level =
        entry.level() == DiagnosticLevel::fault ? QStringLiteral("CRITICAL") : QStringLiteral("ERROR");
    return QStringLiteral("[") + time + QStringLiteral("] ") + level + QStringLiteral(" [") + entry.category()
        + QStringLiteral("] ") + entry.message();
}

QString LogEntryRow::capitalized(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    // Goes by code points, not QChars, so a character outside the basic plane is tested and
    // converted whole instead of as two surrogates. "disk-io 2nd" becomes "Disk-Io 2nd": the
    // hyphen starts a new word, while the digit 2 uses up the word start and the n stays lower
    // case.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        const bool inWord = QChar::isLetterOrNumber(codePoint);
        if (inWord) {
            result += wordStart ? character.toUpper() : character.toLower();
        } else {
            result += character;
        }
        wordStart = !inWord;
    }
    return result;
}

QString LogEntryRow::symbolName(DiagnosticLevel level)
{
    return level == DiagnosticLevel::fault ? QStringLiteral("xmark.octagon.fill")
                                           : QStringLiteral("exclamationmark.triangle.fill");
}

QColor LogEntryRow::levelColor(DiagnosticLevel level)
{
    return level == DiagnosticLevel::fault ? QColor(255, 59, 48) : QColor(255, 149, 0);
}

void LogEntryRow::copyToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(copyLine(m_entry));
    m_copied = true;
    updateCopyButton();
    // Never cancelled: a second click within the time ends with the first one's reset.
    m_scheduler.schedule(kFeedback, this, [this] {
        m_copied = false;
        updateCopyButton();
    });
}

// Derives the icon from m_copied alone, so each change of the flag has to be followed by a call.
// The constructor's call gives the button its first icon.
void LogEntryRow::updateCopyButton()
{
    const QString symbol = m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
    const QColor color = m_copied ? QColor(52, 199, 89) : Theme::secondary(palette());
    m_copyButton->setIcon(QIcon(symbolPixmap(symbol, 11, color, devicePixelRatioF())));
    m_copyButton->setIconSize(QSize(11, 11));
}

void LogEntryRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card goes first because the badge's translucent fill lies on top of it. The badge is a
    // direct child of the row, so its geometry is already in the coordinates this painter uses.
    painter.fillPath(continuousRoundedRect(QRectF(rect()), 8), Theme::cardFill(palette()));
    painter.fillPath(continuousRoundedRect(QRectF(m_badge->geometry()), 4),
                     Theme::withOpacity(Theme::secondary(palette()), 0.15));
}

} // namespace quorbi
