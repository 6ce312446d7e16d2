/*
 * Makes the small widgets and label styles from which the editor forms are put together. The
 * functions are static and keep no state; what they create is handed to the given parent, so Qt
 * deletes it with the form. Rows whose content changes later also return their inner label through
 * a reference, which the caller keeps to fill in. Sizes go through Theme::px or Theme::font, and
 * label colours are set through the palette.
 */
#include "settings/editors/EditorFormParts.h"

#include "components/LoadingIndicator.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorbi {

QLabel* EditorFormParts::fieldLabel(const QString& text, QWidget* parent, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    // Ties the label to its field for assistive technology; a null buddy simply leaves the label
    // on its own.
    label->setBuddy(buddy);
    label->setFont(Theme::font(parent, 11, QFont::Medium));
    setTextColor(label, Theme::secondary(parent->palette()));
    return label;
}

QToolButton* EditorFormParts::closeButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolTip(QStringLiteral("Close"));
    button->setAccessibleName(QStringLiteral("Close"));
    const QImage glyph =
        Symbols::tinted(QStringLiteral("xmark.circle.fill"), 16, Theme::secondary(parent->palette()), 2.0);
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
    button->setIconSize(QSize(Theme::px(16), Theme::px(16)));
    return button;
}

QWidget* EditorFormParts::previewRow(QLabel*& image, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::px(6));
    // Overwrites the caller's pointer. The label belongs to the row, so the pointer is valid as
    // long as the row lives.
    image = new QLabel(row);
    image->setFixedSize(Theme::px(32), Theme::px(32));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    auto* ready = new QLabel(QStringLiteral("Ready"), row);
    ready->setFont(Theme::font(row, 10));
    setTextColor(ready, QColor(0x28, 0xa7, 0x45));
    layout->addWidget(ready);
    return row;
}

QWidget* EditorFormParts::messageRow(QLabel*& message, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::px(6));
    const QColor red(0xe0, 0x3a, 0x3e);
    auto* symbol = new QLabel(row);
    setSymbol(symbol, QStringLiteral("exclamationmark.triangle.fill"), 10, red);
    layout->addWidget(symbol);
    message = new QLabel(row);
    message->setFont(Theme::font(row, 10));
    // Long messages wrap within the row; the stretch below gives the text all the width the symbol
    // leaves.
    message->setWordWrap(true);
    setTextColor(message, red);
    layout->addWidget(message, 1);
    return row;
}

QWidget* EditorFormParts::placeholder(QWidget* parent)
{
    return new LoadingIndicator(QStringLiteral("Loading..."), parent);
}

void EditorFormParts::setSymbol(QLabel* label, const QString& symbol, qreal points, const QColor& color)
{
    // Drawn with the label's current pixel ratio, so it has to be set again to stay sharp if the
    // label moves to a screen with another ratio.
    label->setPixmap(QPixmap::fromImage(Symbols::tinted(symbol, Theme::px(points), color, label->devicePixelRatioF())));
}

QPixmap EditorFormParts::iconPixmap(const std::optional<QByteArray>& data, qreal points, qreal devicePixelRatio)
{
    if (!data)
        return {};
    QImage image;
    // Bytes that Qt cannot read as a picture give a null pixmap, the same result as no data, so
    // callers need one test.
    if (!image.loadFromData(*data))
        return {};
    const int side = Theme::px(points);
    if (side <= 0)
        return {};
    // Scales in device pixels and then marks the ratio. With a side of 32 and a ratio of 2, the
    // box is 64 x 64: a 100 x 50 picture becomes 64 x 32 pixels and is shown as 32 x 16.
    QImage scaled = image.scaled(QSize(side, side) * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(scaled);
}

void EditorFormParts::setTextColor(QLabel* label, const QColor& color)
{
    // Changes a copy of the palette and sets it back, which keeps the other colours. WindowText is
    // the role a QLabel draws its text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace quorbi
