/*
 * Lays plain text out in a QTextDocument and paints it from there, which allows extra distance
 * between lines. Size queries and painting share that one mutable document, so each sets the text
 * width it needs before measuring or drawing.
 */
#include "settings/logs/SpacedTextLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace quorbi {

namespace {
// The widest the text asks for before wrapping; the layout narrows it to what is offered.
constexpr int kPreferredWidth = 560;
} // namespace

SpacedTextLabel::SpacedTextLabel(const QString& text, qreal extraLineSpacing, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_extraLineSpacing(extraLineSpacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_document.setDocumentMargin(0);
    m_document.setPlainText(m_text);
    m_document.setDefaultFont(font());
    QTextCursor cursor(&m_document);
    // The text has to be in the document by now: the selection, and so the line distance, covers
    // only blocks that exist.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(m_extraLineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(format);
    setAccessibleName(text);
}

void SpacedTextLabel::setTextColor(const QColor& color)
{
    m_color = color;
    update();
}

void SpacedTextLabel::layoutFor(qreal width) const
{
    // A width the document already has is skipped, which spares a new layout.
    if (m_document.textWidth() != width) {
        m_document.setTextWidth(width);
    }
}

int SpacedTextLabel::heightForWidth(int width) const
{
    layoutFor(std::max(1, width));
    return static_cast<int>(std::ceil(m_document.size().height()));
}

QSize SpacedTextLabel::sizeHint() const
{
    // Width -1 turns wrapping off, so idealWidth() measures the longest line. A line of 900 is cut
    // to 560, and the height is then taken at 560, wrapped.
    m_document.setTextWidth(-1);
    const int natural = static_cast<int>(std::ceil(m_document.idealWidth()));
    const int width = std::min(natural, kPreferredWidth);
    return {width, heightForWidth(width)};
}

QSize SpacedTextLabel::minimumSizeHint() const
{
    return {60, heightForWidth(60) > 0 ? QFontMetrics(font()).height() : 0};
}

void SpacedTextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    layoutFor(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // Until setTextColor() is called the colour is invalid, and the widget's own text colour is
    // used.
    context.palette.setColor(QPalette::Text, m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    m_document.documentLayout()->draw(&painter, context);
}

void SpacedTextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_document.setDefaultFont(font());
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace quorbi
